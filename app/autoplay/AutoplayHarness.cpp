#include "app/autoplay/AutoplayHarness.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/FileError.h"
#include "engine/platform/Files.h"
#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfReader.h"

extern char** environ;

namespace app {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Bounds no healthy park comes near; a leak of objects passes them in time.
constexpr size_t MaxObjects = 20000;
constexpr int MaxCoins = 2000;
constexpr int MaxParticles = 20000;
// Resident memory may grow this much after the warm-up of one sitting.
constexpr double WarmUpSeconds = 120.0;
constexpr double RssSlackBytes = 64.0 * 1048576.0;
constexpr double RssSlackShare = 0.3;

std::vector<json> ReadEvents(const fs::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // A kill may cut the last line short; every earlier one is whole.
        json j = json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

// Follows a sitting's events file while it is written: the game time of the
// last whole line read so far.
class EventsFollower {
public:
    explicit EventsFollower(fs::path file) : file_(std::move(file)) {}
    double Reached() {
        std::ifstream in(file_);
        if (!in) return reached_;
        in.seekg(offset_);
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break;  // a line still being written
            offset_ += static_cast<std::streamoff>(line.size() + 1);
            json j = json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.is_object()) reached_ = std::max(reached_, j.value("t", 0.0));
        }
        return reached_;
    }

private:
    fs::path file_;
    std::streamoff offset_ = 0;
    double reached_ = 0.0;
};

std::set<std::string> Names(const json& list) {
    std::set<std::string> out;
    if (list.is_array())
        for (const auto& v : list)
            if (v.is_string()) out.insert(v.get<std::string>());
    return out;
}

// Why the save in `dir` does not read, or "" when it does (or there is none
// yet). The backup stands in for a save cut short, as the game reads it.
std::string SaveProblem(const fs::path& dir) {
    std::string problems;
    bool any = false;
    for (const char* name : {"save.txt", "save.bak"}) {
        const fs::path file = dir / name;
        if (!fs::exists(file)) continue;
        any = true;
        try {
            const std::string content = engine::Files::ReadAll(file, engine::nrbf::NrbfReader::MaxStreamBytes);
            std::vector<uint8_t> bytes(content.begin(), content.end());
            engine::nrbf::NrbfReader::Read(bytes);
            return "";
        } catch (const engine::FileError& e) {
            problems += (problems.empty() ? "" : "; ") + file.string() + ": " + e.what();
        } catch (const engine::nrbf::NrbfError& e) {
            problems += (problems.empty() ? "" : "; ") + file.string() + ": " + e.what();
        }
    }
    return any ? problems : "";
}

// Files the game moved aside because they did not read.
std::vector<std::string> SetAside(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos || name.find(".replaced-") != std::string::npos)
            out.push_back(name);
    }
    return out;
}

fs::path SelfPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("saurpark") : self;
}

fs::path MakeTempFolder(const std::string& what) {
    std::string pattern = (fs::temp_directory_path() / ("saurpark-autoplay-" + what + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for " + what);
    return pattern;
}

}  // namespace

AutoplayHarness::AutoplayHarness(HarnessOptions options) : options_(std::move(options)) {}

int AutoplayHarness::Run() {
    std::mt19937_64 rng(options_.seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const fs::path work = MakeTempFolder("sittings");
    const bool ownData = options_.dataDir.empty();
    const fs::path data = ownData ? MakeTempFolder("data") : fs::path(options_.dataDir);
    fs::create_directories(data);
    const fs::path exe = options_.saurpark.empty() ? SelfPath() : options_.saurpark;

    AutoplayReport report;
    const double total = options_.hours * 3600.0;
    double played = 0.0;
    engine::DateTime clock = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    double realPerGame = 0.0;  // measured after the first sitting
    // What the last sitting left for certain: bought spots, upgrade levels,
    // dinosaurs landed per pen, on its level.
    json kept;
    int sitting = 0;
    int earlyKills = 0;  // kills in a row that came before any play
    int exitCode = 0;

    // A sitting shorter than the game takes to load records nothing, so the
    // last one plays at least this long.
    constexpr double ShortestSitting = 10.0;
    while (played < total - 1.0) {
        ++sitting;
        const double length = std::max(ShortestSitting, std::min(total - played, uniform(options_.minSitting, options_.maxSitting)));
        // The second sitting is always killed, so even a short run meets a kill.
        const bool kill = sitting > 1 && realPerGame > 0.0 && options_.killChance > 0.0 &&
                          (sitting == 2 || uniform(0.0, 1.0) < options_.killChance);
        const fs::path events = work / ("sitting-" + std::to_string(sitting) + ".jsonl");
        const std::string seconds = std::to_string(length), botSeed = std::to_string(rng() % 1000000000 + 1),
                          clockText = clock.ToIso8601(), fps = std::to_string(options_.fps);
        std::vector<std::string> args{exe.string(), "autoplay", "--sitting-seconds", seconds, "--events", events.string(),
                                      "--clock", clockText, "--seed", std::to_string(options_.seed + static_cast<uint64_t>(sitting)),
                                      "--bot-seed", botSeed, "--data-dir", data.string(), "--fps", fps};
        if (!options_.contentDir.empty()) {
            args.push_back("--content");
            args.push_back(options_.contentDir);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The game's own lines stay out of the terminal: its errors reach the
        // events file, and a crash still prints.
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("SAURPARK_LOG=", 0) != 0) envText.emplace_back(*e);
        envText.emplace_back("SAURPARK_LOG=quiet");
        std::vector<char*> env;
        for (auto& e : envText) env.push_back(e.data());
        env.push_back(nullptr);

        const auto began = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), env.data()) != 0)
            throw std::runtime_error("cannot start " + exe.string());
        int status = 0;
        bool killed = false;
        // The kill comes at a game time inside the sitting, whatever the
        // machine's speed and however long the game takes to load, and then
        // up to a few frames' real time later, so it lands anywhere between
        // two writes of the journal.
        const double killAtGame = kill ? uniform(0.1, 0.95) * length : 0.0;
        const double killLag = kill ? uniform(0.0, 4.0) * realPerGame / options_.fps : 0.0;
        EventsFollower follower(events);
        std::optional<std::chrono::steady_clock::time_point> killDue;
        for (;;) {
            const pid_t done = ::waitpid(pid, &status, kill ? WNOHANG : 0);
            if (done == pid) break;
            if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
            if (kill && !killed && !killDue && follower.Reached() >= killAtGame)
                killDue = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                   std::chrono::duration<double>(killLag));
            if (kill && !killed && killDue && std::chrono::steady_clock::now() >= *killDue) {
                ::kill(pid, SIGKILL);
                killed = true;
            }
            if (kill) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

        const std::vector<json> lines = ReadEvents(events);
        double reached = 0.0;
        std::string lastWall;
        const json* first = nullptr;
        const json* last = nullptr;       // the quit's own sample
        std::vector<const json*> samples;
        bool failed = false;
        for (const auto& e : lines) {
            reached = std::max(reached, e.value("t", 0.0));
            if (e.contains("wall") && e.at("wall").is_string()) lastWall = e.at("wall").get<std::string>();
            const std::string kind = e.value("kind", "");
            if (kind == "sample") {
                samples.push_back(&e);
                if (e.value("first", false) && !first) first = &e;
                if (e.value("last", false)) last = &e;
            }
            if (kind == "failure") failed = true;
            json shifted = e;
            shifted["t"] = played + e.value("t", 0.0);
            shifted["sitting"] = sitting;
            report.Add(shifted);
            if (kind == "error") report.AddViolation(played + e.value("t", 0.0), "error line: " + e.value("text", ""));
            if (kind == "failure") report.AddViolation(played, "the sitting failed: " + e.value("text", ""));
        }
        if (reached > 0.0 && !killed) realPerGame = realSeconds / reached;
        const bool endedByKill = killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!endedByKill && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && !failed)
            report.AddViolation(played + reached, "the sitting ended with status " + std::to_string(status));

        // Checks against what the last sitting left.
        auto check = [&](bool ok, const std::string& what) {
            if (!ok) report.AddViolation(played + (first ? first->value("t", 0.0) : 0.0), what);
        };
        if (first && kept.is_object() && kept.value("level", -1) == first->value("level", -2)) {
            const auto had = Names(kept.at("purchased")), now = Names(first->at("purchased"));
            for (const auto& name : had) check(now.count(name) > 0, "bought " + name + " was lost across the restart");
            for (const char* track : {"upgradeHouse", "feederUpgrades"}) {
                const json& a = kept.at(track);
                const json& b = first->contains(track) ? first->at(track) : json::array();
                for (size_t i = 0; a.is_array() && i < a.size(); ++i)
                    check(b.is_array() && i < b.size() && b.at(i).get<int>() >= a.at(i).get<int>(),
                          std::string(track) + " level " + std::to_string(i) + " went back across the restart");
            }
            for (const auto& [pen, count] : kept.at("caught").items()) {
                const json& now2 = first->at("caught");
                check(now2.contains(pen) && now2.at(pen).get<int>() >= count.get<int>(),
                      "dinosaurs landed in " + pen + " were lost across the restart");
            }
        }
        if (std::string why = SaveProblem(data); !why.empty()) report.AddViolation(played + reached, "the save does not read: " + why);
        for (const auto& name : SetAside(data)) report.AddViolation(played + reached, "the game set a file aside: " + name);
        double rssWarm = 0.0, rssLast = 0.0, warmAt = 0.0, lastAt = 0.0;
        for (const json* s : samples) {
            const double t = s->value("t", 0.0);
            if (s->value("cash", 0) < 0) report.AddViolation(played + t, "the cash is negative: " + std::to_string(s->value("cash", 0)));
            if (s->value("objects", 0) > static_cast<int>(MaxObjects))
                report.AddViolation(played + t, "objects beyond bounds: " + std::to_string(s->value("objects", 0)));
            if (s->value("coinsWorld", 0) + s->value("coinsFlying", 0) > MaxCoins)
                report.AddViolation(played + t, "coins beyond bounds");
            if (s->value("particles", 0) > MaxParticles) report.AddViolation(played + t, "particles beyond bounds");
            if (s->value("visitors", 0) > s->value("visitorsMax", 0))
                report.AddViolation(played + t, "more visitors than the park allows");
            const double rss = s->value("rss", 0.0);
            if (rssWarm == 0.0 && t >= WarmUpSeconds) {
                rssWarm = rss;
                warmAt = t;
            }
            rssLast = rss;
            lastAt = t;
        }
        if (rssWarm > 0.0 && lastAt - warmAt >= 300.0 && rssLast - rssWarm > std::max(RssSlackBytes, RssSlackShare * rssWarm))
            report.AddViolation(played + lastAt, "resident memory grew from " + std::to_string(rssWarm / 1048576.0) + " to " +
                                                     std::to_string(rssLast / 1048576.0) + " MiB after warm-up");

        // What this sitting leaves for certain: after a quit all of it; after a
        // kill what stood a second before the kill (the journal keeps the last
        // half second at most).
        const json* safe = last;
        if (!safe)
            for (const json* s : samples)
                if (s->value("t", 0.0) <= reached - 1.0) safe = s;
        if (safe) kept = *safe;

        report.AddSitting({{"sitting", sitting},
                           {"from", played},
                           {"seconds", reached},
                           {"planned", length},
                           {"end", endedByKill ? "killed" : "quit"},
                           {"clock", clockText},
                           {"realSeconds", realSeconds},
                           {"rssAfterWarmUpMiB", rssWarm / 1048576.0},
                           {"rssLastMiB", rssLast / 1048576.0}});
        std::fprintf(stderr, "autoplay: sitting %d: %.0f s of play (%s), %.1f of %.1f min\n", sitting, reached,
                     endedByKill ? "killed" : "quit", (played + reached) / 60.0, total / 60.0);
        if (reached <= 0.0 && !failed) {
            // A kill may land before the game has loaded, as a player's can; the
            // checks above still ran on what it left. A sitting left to play that
            // plays nothing, or three early kills in a row, is a fault.
            if (!endedByKill || ++earlyKills >= 3) {
                report.AddViolation(played, "the sitting played no time");
                break;
            }
        } else {
            earlyKills = 0;
        }
        if (failed) break;
        played += reached;

        // The next start: on from the last wall time seen, now and then after
        // hours away.
        if (auto at = engine::DateTime::TryParseIso8601(lastWall)) clock = *at;
        const double away = uniform(0.0, 1.0) < options_.awayChance ? uniform(600.0, 3.0 * 3600.0) : uniform(2.0, 30.0);
        clock = clock.AddSeconds(away);
    }
    report.Finish(played);
    std::fputs(report.Summary().c_str(), stdout);
    if (!options_.report.empty()) report.Write(options_.report);
    if (!report.violations().empty()) exitCode = 1;
    std::error_code ec;
    fs::remove_all(work, ec);
    if (ownData) fs::remove_all(data, ec);
    return exitCode;
}

}  // namespace app
