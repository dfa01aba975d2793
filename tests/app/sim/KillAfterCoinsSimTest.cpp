// Money across a kill, played from a fresh start as a player would: pick up
// the twenty starting coins, then the game is killed (SIGKILL, no pause, no
// quit) while the keeper stands still. The restart must find the coins in
// the cash and not on the ground; before, the cash was flushed on every
// coin while the coins' records waited for a pause, so the restart gave the
// 100 and all twenty coins again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/SimRun.h"

extern char** environ;

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

TEST(KillAfterCoinsSimTest, CoinsPickedUpBeforeAKillAreInTheCashAndNotOnTheGround) {
    const fs::path exe = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    if (!fs::exists(exe)) GTEST_SKIP() << "saurpark is not built";
    testsupport::SimRun sim{"kill-after-coins"};
    const fs::path script = sim / "script.jsonl";
    {
        std::ofstream out(script);
        out << sim.Script("tests/game/core/sim/kill_after_coins.jsonl");
    }
    std::vector<std::string> args = {exe.string(), "sim", "--data-dir", sim.Data().string(), "--script",
                                     script.string(), "--seconds", "600", "--clock", "2026-01-01T12:00:00Z"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Killed as soon as the keeper has stood still a second after the coins.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
    while (!fs::exists(sim / "settled.json") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill";
    ASSERT_TRUE(fs::exists(sim / "settled.json")) << "the run never got past the coins";
    json collected = sim.Read("collected.json");
    ASSERT_EQ(collected.at("cash"), 100) << "twenty coins of 5 before the kill";
    ASSERT_EQ(collected.at("coins"), (json{{"world", 0}, {"flying", 0}}));

    // The restart.
    json again = sim.PlayToDump(sim.Options(6.0), "");
    const int cash = again.at("cash").get<int>();
    const int lying = again.at("coins").at("world").get<int>();
    EXPECT_EQ(cash + 5 * lying, 100) << "cash " << cash << " and " << lying << " coins lying: every coin in one place";
    EXPECT_EQ(cash, 100) << "the coins were picked up well before the kill";
    EXPECT_EQ(lying, 0);
    EXPECT_EQ(again.at("ui").at("texts").at("cash"), "100") << "the counter shows what was kept";
    for (const json& line : again.at("log")) ADD_FAILURE() << line;
}

}  // namespace
