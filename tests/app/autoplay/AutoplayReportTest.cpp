// What the report makes of a run's events: slow stretches, dead ends and
// stuck moments found at their limits, the parks' finishing times and the
// catches counted, on events made up for each case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/AutoplayReport.h"
#include "support/JsonRead.h"

namespace {

using nlohmann::json;

json Sample(double t, bool idle, int visitors = 0, int piles = 0, int cash = 100) {
    return {{"kind", "sample"}, {"t", t},         {"cash", cash},     {"idle", idle}, {"visitors", visitors},
            {"piles", piles},   {"coinsWorld", 0}, {"goal", idle ? "idle" : "buy X"}, {"purchased", json::array()}};
}

// Samples every 5 s from `from` to `to` with the same idle and earning state.
void Samples(app::AutoplayReport& r, double from, double to, bool idle, int visitors) {
    for (double t = from; t <= to + 1e-9; t += 5.0) r.Add(Sample(t, idle, visitors));
}

TEST(AutoplayReportTest, StretchesAreFoundAtTheirLimits) {
    struct Case {
        const char* name;
        double idleFor;   // seconds of idle samples after 60 s of play
        int visitors;     // while idle
        size_t slow, deadEnds;
    } cases[] = {
        {"short wait", 120, 2, 0, 0},
        {"wait past three minutes with visitors paying", 200, 2, 1, 0},
        {"a minute with nothing to earn", 65, 0, 0, 1},
        {"a long wait with nothing to earn", 400, 0, 1, 1},
    };
    for (const auto& c : cases) {
        app::AutoplayReport r;
        Samples(r, 0, 55, false, 0);
        Samples(r, 60, 60 + c.idleFor, true, c.visitors);
        Samples(r, 65 + c.idleFor, 100 + c.idleFor, false, 0);
        r.Finish(100 + c.idleFor);
        const json j = r.Json();
        EXPECT_EQ(testsupport::At(j, "slowStretches").size(), c.slow) << c.name;
        EXPECT_EQ(testsupport::At(j, "deadEnds").size(), c.deadEnds) << c.name;
        if (c.slow == 1) {
            const json& s = testsupport::At(j, "slowStretches").at(0);
            EXPECT_DOUBLE_EQ(s.at("from").get<double>(), 60.0) << c.name;
            EXPECT_DOUBLE_EQ(s.at("to").get<double>(), 65.0 + c.idleFor) << c.name;
            EXPECT_EQ(s.at("state").at("goal"), "idle") << c.name;
        }
    }
}

// A stretch still open at the end of play counts up to the end.
TEST(AutoplayReportTest, OpenStretchEndsWithThePlay) {
    app::AutoplayReport r;
    Samples(r, 0, 300, true, 1);
    r.Finish(300);
    const json j = r.Json();
    ASSERT_EQ(testsupport::At(j, "slowStretches").size(), 1u);
    EXPECT_DOUBLE_EQ(j.at("slowStretches").at(0).at("seconds").get<double>(), 300.0);
    EXPECT_FALSE(j.at("slowStretches").at(0).contains("open"));
}

TEST(AutoplayReportTest, StuckIsNoProgressForTheLimit) {
    struct Case {
        const char* name;
        std::vector<json> progress;  // events between the samples
        size_t stuck;
    } cases[] = {
        {"nothing happens for six minutes", {}, 1},
        {"a purchase at three minutes", {{{"kind", "purchase"}, {"t", 180.0}, {"name", "A"}, {"cost", 10}}}, 0},
        {"a catch at four minutes", {{{"kind", "caught"}, {"t", 240.0}, {"type", "Stegosaurus"}}}, 0},
        {"only a video (no progress) at three minutes", {{{"kind", "video"}, {"t", 180.0}, {"what", "chest"}}}, 1},
    };
    for (const auto& c : cases) {
        app::AutoplayReport r;
        for (double t = 0; t <= 360; t += 5) {
            for (const auto& e : c.progress)
                if (e.at("t").get<double>() == t) r.Add(e);
            r.Add(Sample(t, false, 1));
        }
        r.Finish(360);
        const json j = r.Json();
        EXPECT_EQ(testsupport::At(j, "stuck").size(), c.stuck) << c.name;
        if (c.stuck == 1) {
            EXPECT_EQ(j.at("stuck").at(0).at("state").at("goal"), "buy X") << c.name;
        }
    }
}

// A wait is the time between two things bought (spots or upgrade levels)
// when it reaches the limit; it names what ended it.
TEST(AutoplayReportTest, WaitsBetweenPurchases) {
    app::AutoplayReport r;
    r.Add({{"kind", "purchase"}, {"t", 10.0}, {"name", "EntranceWalkSpot"}, {"cost", 10}});
    r.Add({{"kind", "upgrade"}, {"t", 189.0}, {"track", "team"}, {"level", 1}});
    r.Add({{"kind", "purchase"}, {"t", 400.0}, {"name", "PlazaSpot"}, {"cost", 150}});
    r.Add({{"kind", "caught"}, {"t", 500.0}, {"type", "Stegosaurus"}});
    r.Add({{"kind", "purchase"}, {"t", 700.0}, {"name", "FountainSpot"}, {"cost", 300}});
    r.Finish(700);
    const json j = r.Json();
    const json& waits = testsupport::At(j, "waits");
    ASSERT_EQ(waits.size(), 2u) << waits.dump();
    EXPECT_EQ(waits.at(0).at("then"), "PlazaSpot");
    EXPECT_DOUBLE_EQ(waits.at(0).at("seconds").get<double>(), 211.0);
    EXPECT_EQ(waits.at(1).at("then"), "FountainSpot") << "a catch is no purchase";
    EXPECT_DOUBLE_EQ(testsupport::At(j, "balance/longestWaitSeconds").get<double>(), 300.0);
    EXPECT_EQ(testsupport::At(j, "balance/spentOnSpots").get<int>(), 460);
}

TEST(AutoplayReportTest, CountsCatchesParksAndRestarts) {
    app::AutoplayReport r;
    r.Add(Sample(0, false));
    r.Add({{"kind", "caught"}, {"t", 50.0}, {"type", "Stegosaurus"}});
    r.Add({{"kind", "caught"}, {"t", 70.0}, {"type", "Stegosaurus"}});
    r.Add({{"kind", "caught"}, {"t", 900.0}, {"type", "Triceratops"}});
    r.Add({{"kind", "finished"}, {"t", 1500.0}, {"level", 0}});
    r.Add({{"kind", "income"}, {"t", 1600.0}, {"amount", 900}});
    r.AddSitting({{"end", "quit"}});
    r.AddSitting({{"end", "killed"}});
    r.AddSitting({{"end", "quit"}});
    r.Add(Sample(1650, false));
    r.AddViolation(12.0, "the cash is negative: -1");
    r.Finish(1700);
    const json j = r.Json();
    EXPECT_EQ(j.at("speciesCaught"), json({{"Stegosaurus", 2}, {"Triceratops", 1}}));
    EXPECT_EQ(j.at("parks").at(0).at("minutes").get<double>(), 25.0);
    EXPECT_EQ(j.at("balance").at("firstParkMinutes").get<double>(), 25.0);
    EXPECT_EQ(j.at("balance").at("passiveIncome").at("total").get<int>(), 900);
    EXPECT_EQ(j.at("restarts"), json({{"killed", 1}, {"quit", 2}}));
    EXPECT_NE(r.Summary().find("VIOLATION at 12"), std::string::npos);
    EXPECT_NE(r.Svg().find("<polyline"), std::string::npos);
}

}  // namespace
