// Ten minutes of play by the autoplay player from a fresh start, with its
// restarts and a kill on the way, through the `saurpark autoplay` command as
// a developer runs it: every invariant holds, and the bot got where a player
// gets in ten minutes (the first spots and the first pen bought, a dinosaur
// charmed through the view cone and landed), and the report and its plot say so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/JsonRead.h"
#include "support/RunCommand.h"
#include "support/TestDataFolder.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

TEST(AutoplayPlayTest, TenMinutesFromAFreshStart) {
    const fs::path saurpark = fs::path(SAURPARK_BINARY_DIR) / "saurpark";
    if (!fs::exists(saurpark)) GTEST_SKIP() << "saurpark is not built";
    testsupport::TestDataFolder dir("autoplay-play");
    const fs::path report = dir / "report.json";
    // Sittings of two to four minutes, so the ten minutes hold several
    // restarts; 20 frames a second keep it quick under the sanitizers.
    const auto [code, out] = testsupport::RunCommand(
        saurpark.string() + " autoplay --hours 0.16667 --seed 1 --fps 20 --sitting 120 240 --data-dir " +
        (dir / "data").string() + " --report " + report.string() + " 2>&1");
    ASSERT_EQ(code, 0) << out;
    std::ifstream in(report);
    const json r = json::parse(in);

    EXPECT_TRUE(testsupport::At(r, "violations").empty()) << testsupport::At(r, "violations").dump(1);
    EXPECT_TRUE(testsupport::At(r, "errors").empty()) << testsupport::At(r, "errors").dump(1);
    EXPECT_GE(testsupport::At(r, "playSeconds").get<double>(), 599.0);
    EXPECT_GE(testsupport::At(r, "restarts/killed").get<int>(), 1);
    EXPECT_GE(testsupport::At(r, "restarts/quit").get<int>(), 1);

    std::set<std::string> bought;
    for (const auto& p : testsupport::At(r, "purchases")) bought.insert(p.at("name").get<std::string>());
    for (const char* spot : {"EntranceWalkSpot", "WestGardenSpot", "StegosaurusPenSpot"})
        EXPECT_TRUE(bought.count(spot)) << spot << " not bought: " << testsupport::At(r, "purchases").dump();
    EXPECT_GE(testsupport::At(r, "speciesCaught").value("Stegosaurus", 0), 1) << r.at("speciesCaught").dump();
    for (const auto& c : testsupport::At(r, "cash")) EXPECT_GE(c.at("cash").get<int>(), 0);
    EXPECT_FALSE(testsupport::At(r, "memory").empty());

    std::ifstream svgIn(dir / "report.svg");
    const std::string svg((std::istreambuf_iterator<char>(svgIn)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find("StegosaurusPenSpot"), std::string::npos);
}

}  // namespace
