// The first park's tutorial from a fresh start, played the way a newcomer
// plays it: read the step's hint and target from the "tutorial" dump, walk
// to the target, do what the hint asks, until the tutorial is over. Half-way
// the game is closed and started again: it resumes at the stored step, with
// what was bought still bought.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/ScriptRunner.h"
#include "app/sim/SimDriver.h"
#include "support/SimRun.h"

using nlohmann::json;
using testsupport::At;

namespace {

// One run of the game on the test's data folder, driven line by line.
class Newcomer {
public:
    Newcomer(const testsupport::SimRun& sim, engine::DateTime clock) {
        app::HostOptions o = sim.Options(1, clock).host;
        o.headless = true;
        host_ = std::make_unique<app::GameHost>(o);
    }
    ~Newcomer() {
        if (host_) host_->Quit();
    }
    double Now() { return host_->world().time().time; }
    json State() { return app::SimDriver::StateOf(*host_); }
    json Tutorial() { return At(State(), "tutorial"); }
    int StepIndex() { return Tutorial().at("step").get<int>(); }
    // Runs the script lines (all due at once) until they are done and `until`
    // holds, or `seconds` of game time pass; returns whether `until` held.
    bool Play(const std::string& lines, double seconds, const std::function<bool()>& until = [] { return true; }) {
        app::ScriptRunner runner(*host_, app::SimScript::Parse(lines, "newcomer"), [this] { return Now(); });
        const double end = Now() + seconds;
        while (Now() < end) {
            runner.RunDue();
            if (runner.finished() && until()) return true;
            runner.StepWalk();
            host_->Step(1.0f / 60.0f);
            testsupport::Progress::Sim(Now(), runner.lastLine());
        }
        return runner.finished() && until();
    }
    void Wait(double seconds) { Play("", seconds, [] { return false; }); }
    // Whatever the step asks, then until the tutorial moves past it. A panel
    // that pops up on the way (a pen's greeting) is answered first.
    bool Follow(const std::string& action, double seconds = 120) {
        const json state = State();  // At refers into it
        for (const json& open : At(state, "ui/open"))
            if (open == "LevelUpPanel") Play(R"({"do":"tap","target":"GameUI/LevelUpLayer/LevelUpPanel/Claim"})", 2);
        const int step = StepIndex();
        auto moved = [this, step] { return StepIndex() != step; };
        // One line after another: a walk ends before the next line starts.
        std::vector<std::string> lines;
        for (size_t at = 0, end; at < action.size(); at = end + 1) {
            end = action.find('\n', at);
            if (end == std::string::npos) end = action.size();
            if (end > at) lines.push_back(action.substr(at, end - at));
        }
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (!Play(lines[i], 60, [&] { return true; }) && moved()) return true;
        return Play(lines.empty() ? "" : lines.back(), seconds, moved);
    }

private:
    std::unique_ptr<app::GameHost> host_;
};

std::string WalkTo(const std::string& object, double within) {
    return R"({"do":"walk-to","object":")" + object + R"(","within":)" + std::to_string(within) + "}\n";
}

// What a newcomer does on a step, knowing only its hint.
std::string ActionFor(const json& tutorial) {
    const std::string name = tutorial.at("name").get<std::string>();
    const std::string target = tutorial.at("target").get<std::string>();
    if (name == "Charm")  // close enough for the view cone, then keep looking
        return WalkTo(target, 5) + R"({"do":"charm","object":")" + target + R"(","amount":1000})" + "\n";
    if (name == "Coins")  // along both rows of coins
        return WalkTo(target, 1) + WalkTo("CoinsEast1", 0.3) + WalkTo("CoinsWest1", 0.3) + WalkTo("CoinsWest2", 0.3) +
               WalkTo("CoinsEast2", 0.3);
    if (name == "Income")  // half an hour later, the pop-up pays
        return WalkTo(target, 1) + R"({"do":"clock","advance":1800})" + "\n";
    // Every other hint asks to walk (and stand still) on the target.
    return WalkTo(target, 0.4);
}

TEST(TutorialPlayTest, ANewcomerFollowingTheArrowFinishesTheFirstParksTutorialAcrossARestart) {
    testsupport::SimRun sim("tutorial-play");
    const engine::DateTime start = testsupport::SimClockStart();
    {
        Newcomer player(sim, start);
        player.Wait(4.5);
        json t = player.Tutorial();
        EXPECT_EQ(At(t, "name"), "Coins");
        EXPECT_EQ(At(t, "text"), "Welcome, keeper! Walk over all the coins by the start to pick them up.");
        EXPECT_TRUE(At(player.State(), "cinematic/playing").get<bool>()) << "the opening flight plays at the start";
        ASSERT_TRUE(player.Play(R"({"do":"tap","target":"GameUI/StartPress"})", 1));
        player.Wait(5);
        EXPECT_FALSE(At(player.State(), "cinematic/playing").get<bool>());
        // The first three steps, then the game is closed.
        while (player.StepIndex() < 3) {
            t = player.Tutorial();
            ASSERT_FALSE(At(t, "target").get<std::string>().empty()) << t.dump();
            ASSERT_TRUE(player.Follow(ActionFor(t))) << "stuck on " << t.dump();
        }
        EXPECT_EQ(At(player.Tutorial(), "name"), "Wild");
    }
    {
        Newcomer player(sim, start.AddMinutes(10));
        player.Wait(4.5);
        json t = player.Tutorial();
        EXPECT_EQ(At(t, "step"), 3) << "resumed where it stopped";
        EXPECT_EQ(At(t, "target"), "TutorialWild");
        EXPECT_EQ(At(t, "text"), "Wild dinosaurs live outside the park. Walk out to the south, into the wild.");
        EXPECT_FALSE(At(player.State(), "cinematic/playing").get<bool>()) << "the opening flight was shown once";
        const json resumed = player.State();
        for (const json& p : At(resumed, "purchases"))
            if (p.at("name") == "EntranceWalkSpot" || p.at("name") == "StegosaurusPenSpot") {
                EXPECT_TRUE(p.at("isPurchased").get<bool>()) << p.dump();
            }
        ASSERT_TRUE(player.Play(R"({"do":"tap","target":"GameUI/StartPress"})", 1));
        int steps = 0;
        while (!At(player.Tutorial(), "finished").get<bool>()) {
            t = player.Tutorial();
            ASSERT_LT(++steps, 20) << "the tutorial goes round";
            ASSERT_FALSE(At(t, "target").get<std::string>().empty()) << t.dump();
            ASSERT_FALSE(At(t, "text").get<std::string>().empty()) << t.dump();
            if (At(t, "name") == "Income") {
                ASSERT_TRUE(player.Play(ActionFor(t), 10));
                // The pop-up opens; its plain button shows after its wait.
                ASSERT_TRUE(player.Play("", 10, [&] {
                    const json ui = At(player.State(), "ui");
                    for (const json& open : ui.at("open"))
                        if (open == "IncomePopUp") return true;
                    return false;
                }));
                player.Wait(2.5);
                ASSERT_TRUE(player.Follow(R"({"do":"tap","target":"GameUI/IncomePopUp/Rows/Level0/Collect/Plain"})", 5));
                continue;
            }
            ASSERT_TRUE(player.Follow(ActionFor(t))) << "stuck on " << t.dump();
        }
        const json end = player.State();
        EXPECT_EQ(At(end, "prefs/TUTORIAL_PROGRESS_STEP/value"), -1);
        EXPECT_FALSE(At(end, "tutorial/arrowOnTutorial").get<bool>()) << "the arrow shows the next thing to buy again";
        EXPECT_EQ(At(end, "tutorial/text"), "") << "the hint is gone";
        EXPECT_EQ(At(end, "prefs/TUTORIAL_DINO_SAVED/value"), 1);
        EXPECT_TRUE(At(end, "log").empty()) << At(end, "log").dump();
    }
}

}  // namespace

// After the tutorial, once the worker-hiring tutorial has started (the second
// pen's purchase starts it), claiming a pen's level-up bonus brings the
// reminder to hire a worker: its hint, and the arrow on the feeder house's
// ring until its panel opens; then the arrow goes back to the next purchase.
TEST(TutorialPlayTest, ALevelUpClaimRemindsOfTheWorkerUntilTheFeederPanelOpens) {
    testsupport::SimRun sim("tutorial-hire-reminder");
    const json end = sim.PlayToDump(
        sim.Options(60),
        R"({"at":0,"do":"pref","key":"TUTORIAL_PROGRESS_STEP","int":-1})" "\n"
        R"({"at":0,"do":"pref","key":"0_OpeningCinematic","int":1})" "\n"
        R"({"at":0,"do":"pref","key":"WORKER_HIRED_TUTORIAL_STARTED","int":1})" "\n"
        R"({"at":4.5,"do":"tap","target":"GameUI/StartPress"})" "\n"
        R"({"at":5,"do":"pref","key":"Cash","int":2000})" "\n"
        R"({"at":5,"do":"walk-to","object":"EntranceWalkSpot","within":0.3})" "\n"
        R"({"at":12,"do":"walk-to","object":"StegosaurusPenSpot","within":0.3})" "\n"
        R"({"at":24,"do":"tap","target":"GameUI/LevelUpLayer/LevelUpPanel/Claim"})" "\n" +
            sim.Dump(26, "reminded.json") +
            R"({"at":26,"do":"walk-to","object":"FeederHouseSpot","within":0.3})" "\n"
            R"({"at":36,"do":"walk-to","object":"TutorialFeederRing","within":0.3})" "\n");
    const json reminded = sim.Read("reminded.json");
    EXPECT_TRUE(At(reminded, "tutorial/arrowOnTutorial").get<bool>());
    EXPECT_EQ(At(reminded, "tutorial/text"),
              "A worker carries meat to your pens for you: stand still on the ring beside the feeder house to hire one.");
    EXPECT_EQ(At(end, "prefs/SPECIAL_TUTORIAL_STEP_1/value"), 1) << "the panel opened";
    EXPECT_FALSE(At(end, "tutorial/arrowOnTutorial").get<bool>());
    EXPECT_EQ(At(end, "tutorial/text"), "");
    EXPECT_TRUE(At(end, "log").empty()) << At(end, "log").dump();
}
