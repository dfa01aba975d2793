// The soak harness's invariants, each broken on purpose: a stand-in for the
// game writes the events of two sittings made up for the case, and the
// harness must name what broke (and nothing when all held).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/AutoplayHarness.h"
#include "support/JsonRead.h"
#include "support/TestDataFolder.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

json Sample(double t, std::vector<std::string> bought, int cash = 50) {
    return {{"kind", "sample"},     {"t", t},
            {"wall", "2026-01-01T12:00:00Z"},
            {"cash", cash},         {"level", 0},
            {"purchased", bought},  {"caught", {{"StegosaurusPen", 1}}},
            {"upgradeHouse", {1, 0, 0, 0, 0}},
            {"feederUpgrades", {0, 0, 0, 0, 0}},
            {"rss", 100 << 20},     {"objects", 900},
            {"coinsWorld", 3},      {"coinsFlying", 0},
            {"piles", 0},           {"visitors", 2},
            {"visitorsMax", 3},     {"particles", 10},
            {"goal", "idle"},       {"idle", false}};
}

json With(json j, const json& changes) {
    for (const auto& [k, v] : changes.items()) j[k] = v;
    return j;
}

struct Case {
    const char* name;
    std::vector<json> first, second;  // each sitting's lines
    std::string violation;            // a part of the one expected; "" for none
    std::string save;                 // a save.txt to leave in the data folder
};

// A stand-in for `saurpark` that appends the next sitting's lines to the
// events file it is given.
void WriteStandIn(const fs::path& dir, const Case& c) {
    auto lines = [](const std::vector<json>& list) {
        std::string s;
        for (const auto& j : list) s += j.dump() + "\n";
        return s;
    };
    std::ofstream(dir / "sitting1.jsonl") << lines(c.first);
    std::ofstream(dir / "sitting2.jsonl") << lines(c.second);
    const fs::path script = dir / "standin.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                             "dir=$(dirname \"$0\")\n"
                             "n=$(cat \"$dir/count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$dir/count\"\n"
                             "while [ $# -gt 0 ]; do [ \"$1\" = --events ] && ev=\"$2\"; shift; done\n"
                             "cat \"$dir/sitting$n.jsonl\" >> \"$ev\"\n";
    ::chmod(script.c_str(), 0755);
}

TEST(AutoplayHarnessTest, NamesEachBrokenInvariant) {
    const json first = With(Sample(4, {"EntranceWalkSpot"}), {{"first", true}});
    const json last = With(Sample(90, {"EntranceWalkSpot", "WestGardenSpot"}), {{"last", true}});
    const json nextFirst = With(Sample(4, {"EntranceWalkSpot", "WestGardenSpot"}), {{"first", true}});
    const json nextLast = With(Sample(90, {"EntranceWalkSpot", "WestGardenSpot"}), {{"last", true}});
    const Case cases[] = {
        {"all held", {first, last}, {nextFirst, nextLast}, "", ""},
        {"a bought spot is gone after the restart",
         {first, last},
         {With(nextFirst, {{"purchased", {"EntranceWalkSpot"}}}), nextLast},
         "bought WestGardenSpot was lost across the restart",
         ""},
        {"an upgrade level went back",
         {first, last},
         {With(nextFirst, {{"upgradeHouse", {0, 0, 0, 0, 0}}}), nextLast},
         "upgradeHouse level 0 went back",
         ""},
        {"a pen lost its dinosaurs",
         {first, last},
         {With(nextFirst, {{"caught", {{"StegosaurusPen", 0}}}}), nextLast},
         "dinosaurs landed in StegosaurusPen were lost",
         ""},
        {"negative cash", {first, With(last, {{"cash", -5}})}, {nextFirst, nextLast}, "the cash is negative: -5", ""},
        {"an error line",
         {first, {{"kind", "error"}, {"t", 30.0}, {"text", "save: broken"}}, last},
         {nextFirst, nextLast},
         "error line: save: broken",
         ""},
        {"too many visitors", {first, With(last, {{"visitors", 5}})}, {nextFirst, nextLast}, "more visitors than the park allows", ""},
        {"objects pile up", {first, With(last, {{"objects", 50000}})}, {nextFirst, nextLast}, "objects beyond bounds", ""},
        {"memory grows after warm-up",
         {first, With(Sample(130, {"EntranceWalkSpot"}), {}), With(last, {{"t", 500.0}, {"rss", 400 << 20}})},
         {nextFirst, nextLast},
         "resident memory grew",
         ""},
        {"the save does not read", {first, last}, {nextFirst, nextLast}, "the save does not read", "not a save"},
        {"a sitting that failed", {first, {{"kind", "failure"}, {"text", "scene Game failed"}}}, {}, "the sitting failed", ""},
    };
    for (const auto& c : cases) {
        testsupport::TestDataFolder dir("autoplay-harness");
        WriteStandIn(dir.Path(), c);
        fs::create_directories(dir.Path() / "data");
        if (!c.save.empty()) std::ofstream(dir.Path() / "data" / "save.txt") << c.save;
        app::HarnessOptions o;
        o.hours = 180.0 / 3600.0;
        o.minSitting = o.maxSitting = 90.0;
        o.killChance = 0.0;
        o.dataDir = (dir.Path() / "data").string();
        o.report = dir.Path() / "report.json";
        o.saurpark = dir.Path() / "standin.sh";
        const int code = app::AutoplayHarness(o).Run();
        std::ifstream in(o.report);
        const json report = json::parse(in);
        const json& violations = testsupport::At(report, "violations");
        if (c.violation.empty()) {
            EXPECT_EQ(code, 0) << c.name << ": " << violations.dump();
            EXPECT_TRUE(violations.empty()) << c.name << ": " << violations.dump();
            EXPECT_EQ(testsupport::At(report, "sittings").size(), 2u) << c.name;
            continue;
        }
        EXPECT_EQ(code, 1) << c.name;
        bool found = false;
        for (const auto& v : violations) found = found || v.value("what", "").find(c.violation) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": " << violations.dump();
    }
}

}  // namespace
