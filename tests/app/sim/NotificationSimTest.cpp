// Local notifications from a fresh start, headless: the game asks once and
// is answered yes, leaving it schedules the reminder (leaving again moves
// it), collecting income schedules the next period's, and `saurpark
// notifications` lists what is scheduled, as a later start finds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunCommand.h"
#include "support/SimRun.h"

using nlohmann::json;
using testsupport::At;

namespace {

TEST(NotificationSimTest, LeavingTheGameSchedulesOneReminderAndTheToolListsIt) {
    testsupport::SimRun sim("notification-sim");
    const json end = sim.PlayToDump(sim.Options(12),
                                    R"({"at":5,"do":"app","event":"focus-gained"})" "\n"
                                    R"({"at":6,"do":"app","event":"focus-lost"})" "\n" +
                                        sim.Dump(6.5, "left.json") +
                                        R"({"at":8,"do":"app","event":"focus-gained"})" "\n"
                                        R"({"at":10,"do":"app","event":"focus-lost"})" "\n");
    const json left = sim.Read("left.json");
    EXPECT_EQ(At(left, "notifications/authorization"), 1);
    EXPECT_TRUE(At(left, "notifications/initialized").get<bool>()) << "the channel came with the first focus";
    json reminders = json::array();
    for (const json& n : At(end, "notifications/scheduled"))
        if (n.at("title") == "Your dinosaurs miss you! \xF0\x9F\x8C\x9F") reminders.push_back(n);
    ASSERT_EQ(reminders.size(), 1u) << At(end, "notifications").dump();
    EXPECT_EQ(At(reminders, "0/id"), 100);
    // 23.5 hours after the second leave, at 10 s of a run starting at noon.
    EXPECT_EQ(At(reminders, "0/fireTime").get<std::string>().substr(0, 19), "2026-01-02T11:30:10");

    const std::string tool = (std::filesystem::path(SAURPARK_BINARY_DIR) / "saurpark").string();
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "saurpark is not built";
    auto [code, out] = testsupport::RunCommand("'" + tool + "' notifications --json --data-dir '" + sim.Data().string() + "'");
    ASSERT_EQ(code, 0) << out;
    const json listed = json::parse(out);
    EXPECT_EQ(At(listed, "channels/0/id"), "OfflineRewards");
    bool found = false;
    for (const json& n : At(listed, "scheduled")) found = found || (n.at("id") == 100 && n.at("text") == "There\xE2\x80\x99s more dinosaurs to be tamed!");
    EXPECT_TRUE(found) << out;
}

}  // namespace
