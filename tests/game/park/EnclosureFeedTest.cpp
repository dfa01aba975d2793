// Enclosure feeders: the pile's grid and hidden pieces, unloading the keeper
// and workers, eating, waking and sleeping, and the saved count.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Preferences.h"
#include "game/park/EnclosureFeed.h"
#include "game/park/FeedWorker.h"
#include "game/player/Drop.h"
#include "tests/game/park/EnclosureScene.h"

namespace game::test {
namespace {

// Drives a feeder through the ways its pile changes: pieces given directly or unloaded from a
// keeper's or worker's stack, pieces eaten over time, and a count restored from a save. A test
// makes a pen, adds the feeder while the pen is still inactive and then wakes it, because the
// feeder sizes the pen's Stack from its own fields on waking. After that the tests advance frames
// and compare SavedFoodCount with the stack, the label and the dinosaurs' states.
class EnclosureFeedTest : public EnclosureScene {
protected:
    EnclosureFeedTest() {
        meat = GameObject::CreateTemplate("Meat");
        meat->AddComponent<Drop>();
    }
    // Leaving out the interval sets it to the largest float, so nothing is eaten within a test.
    // Call this before Wake, while the pen's object is inactive.
    EnclosureFeed* AddFeed(Pen& p, int maxFood, int shown, float seconds = 3.40282347e+38f) {
        auto* f = p.object->AddComponent<EnclosureFeed>();
        f->maxFood = maxFood;
        f->visuallyShownCount = shown;
        f->secondsToConsumeFood = seconds;
        f->meatObject = TemplateRef(meat.get(), "Meat");
        f->aiTargetPoint = &GameObject::Create("Drop", p.object)->transform();
        p.ui->foodText = GameObject::Create("Food", &p.ui->gameObject())->AddComponent<Text>();
        return f;
    }
    // The keeper outside the pen carrying n pieces.
    Stack* Carrier(int n) {
        GameObject* k = KeeperWithPlayer({0, 0, -20});
        k->AddComponent<Rigidbody>();
        GameObject* back = GameObject::Create("Back", k);
        auto* s = back->AddComponent<Stack>();
        s->stackSize = {1, 10, 1};
        k->GetComponent<Player>()->playerStack = s;
        for (int i = 0; i < n; ++i) {
            GameObject* m = GameObject::Create("Carried");
            m->AddComponent<Drop>();
            s->AddToStack(m);
        }
        return s;
    }
    void Give(EnclosureFeed* f, int n) {
        for (int i = 0; i < n; ++i) f->SetMeatAfterTake(GameObject::Create("Piece"));
    }
    std::unique_ptr<GameObject> meat;
};

TEST_F(EnclosureFeedTest, ThePileIsAColumnGridAndPiecesBeyondTheShownCountHideASecondLater) {
    Pen pen = MakePen("Pen", {0, 0, 10});
    EnclosureFeed* f = AddFeed(pen, 20, 14);
    Wake(pen);
    // One row of 14 pieces per layer, 14 being the shown count, needs two layers for 20 pieces;
    // the 28 places are then capped at maxFood.
    EXPECT_EQ(pen.food->stackSize, glm::vec3(1, 2, 14));
    EXPECT_EQ(pen.food->maxAllowedStackCount, 20);
    Give(f, 20);
    Step();
    // The last piece is still visible a frame after arriving; pieces 14 to 19 are hidden once the
    // second has passed.
    EXPECT_TRUE(pen.food->currentStack[19]->activeSelf());
    Run(1.05);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pen.food->currentStack[static_cast<size_t>(i)]->activeSelf(), i < 14) << i;
}

TEST_F(EnclosureFeedTest, AKeeperWalkingThroughUnloadsWhatFitsAndKeepsTheRest) {
    Stack* carried = Carrier(5);
    Pen pen = MakePen("Pen", {0, 0, 10});
    EnclosureFeed* f = AddFeed(pen, 3, 14);
    Wake(pen);
    Step();
    // Moving the keeper into the pen's trigger volume starts the unloading: of 5 pieces 3 fit, so
    // 2 stay on the back.
    keeper->transform().SetPosition({0, 0, 10});
    Run(1);
    EXPECT_EQ(f->SavedFoodCount(), 3);
    EXPECT_EQ(carried->Count(), 2);
    EXPECT_EQ(pen.ui->foodText->text, "Food 3/3");
    EXPECT_EQ(Preferences::GetInt("DINO_GETS_FOOD", 0), 1);
}

TEST_F(EnclosureFeedTest, DinosaursEatOnePiecePerIntervalSleepAfterTheLastAndWakeOnTheFirst) {
    KeeperWithPlayer({0, 0, -20});
    Pen pen = MakePen("Pen", {0, 0, 10});
    EnclosureFeed* f = AddFeed(pen, 10, 14, 2.0f);
    Wake(pen);
    // Food is there before the landing, so the dinosaur strolls instead of going straight to
    // sleep.
    Give(f, 2);
    Dino d = MakeDino({1, 0, 0}, nullptr, nullptr, false, "A");
    d.brain->isFriendlyDino = true;
    d.object->SetLayer(Dinosaur::TamedLayer);
    d.brain->Restart();
    Step();
    pen.enclosure->AddDinosaurs(std::vector<Dinosaur*>{d.dino});
    ASSERT_TRUE(RunUntil([&] { return pen.enclosure->CatchedDinosaurCount() == 1; }, 3.0));
    EXPECT_EQ(d.brain->StateName(), "WanderInCage");
    // Two pieces at 2 s each are gone after about 4 s; 4.5 s leaves some slack.
    ASSERT_TRUE(RunUntil([&] { return f->SavedFoodCount() == 0; }, 4.5));
    EXPECT_EQ(d.brain->StateName(), "SleepState");
    // No Step follows, so the waking has to happen inside SetMeatAfterTake.
    Give(f, 1);
    EXPECT_EQ(d.brain->StateName(), "WanderInCage");
}

TEST_F(EnclosureFeedTest, WithoutAnAuthoredIntervalOrWithoutDinosaursNothingIsEaten) {
    Pen pen = MakePen("Pen", {0, 0, 10});
    EnclosureFeed* f = AddFeed(pen, 10, 14, 0.5f);
    Wake(pen);
    Give(f, 4);
    // Ten seconds hold 20 intervals of 0.5 s, enough to eat all 4 pieces if the lack of dinosaurs
    // did not prevent it.
    Run(10);
    EXPECT_EQ(f->SavedFoodCount(), 4);  // nobody lives here
}

TEST_F(EnclosureFeedTest, AWorkerHeadingElsewhereUnloadsNothing) {
    Pen pen = MakePen("Pen", {0, 0, 10});
    EnclosureFeed* f = AddFeed(pen, 10, 14);
    Wake(pen);
    GameObject* w = GameObject::Create("Worker");
    w->SetActive(false);
    w->SetTag("Worker");
    w->transform().SetPosition({0, 0, 10});
    w->AddComponent<Rigidbody>();
    w->AddComponent<SphereCollider>()->radius = 0.3f;
    w->AddComponent<Stack>()->stackSize = {1, 5, 1};
    auto* worker = w->AddComponent<FeedWorker>();
    worker->currentDestination = &GameObject::Create("OtherFeeder")->transform();
    w->SetActive(true);
    for (int i = 0; i < 3; ++i) worker->workerStack->AddToStack(GameObject::Create("Carried"));
    Run(0.5);
    EXPECT_EQ(f->SavedFoodCount(), 0);
    // The worker already stands in the trigger, so the feeder has to notice the changed
    // destination without a new entry. Taking the load also clears the reservation and sends the
    // worker back to Waiting.
    worker->currentDestination = f->aiTargetPoint;
    worker->state = FeedWorker::WorkerState::GoToEnclosure;
    f->isReserved = true;
    Run(0.5);
    EXPECT_EQ(f->SavedFoodCount(), 3);
    EXPECT_FALSE(f->isReserved);
    EXPECT_EQ(worker->state, FeedWorker::WorkerState::Waiting);
}

TEST_F(EnclosureFeedTest, TheSavedCountComesBackClampedToTheCapacity) {
    // Saved count, count expected after the wake, and whether an error is logged: 6 fits into 20,
    // while 25 is cut to 20 and reported.
    struct Case {
        int saved;
        int shown;
        bool error;
    } cases[] = {{6, 6, false}, {25, 20, true}};
    for (const Case& c : cases) {
        const std::string name = "Pen" + std::to_string(c.saved);
        nrbf::StringMap entity;
        EnclosureFeed::SaveData d;
        d.savedFoodCount = c.saved;
        entity.Set("EnclosureFeed", nrbf::ToRecord(d));
        // The key must match the id MakePen gives the pen, and the record must be there before
        // Wake.
        saves->stateFile.Set("id-" + name, entity.ToValue());
        Pen pen = MakePen(name, {0, 0, 10});
        EnclosureFeed* f = AddFeed(pen, 20, 14);
        LogCapture capture;
        Wake(pen);
        Step();
        EXPECT_EQ(f->SavedFoodCount(), c.shown) << name;
        EXPECT_EQ(pen.ui->foodText->text, "Food " + std::to_string(c.shown) + "/20");
        bool logged = false;
        for (const auto& l : capture.Lines()) logged = logged || l.text.find("saved food count") != std::string::npos;
        EXPECT_EQ(logged, c.error);
        world.Destroy(pen.object);
        Step();
    }
}

}  // namespace
}  // namespace game::test
