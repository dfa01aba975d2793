/*
 * Checks how Stack lays out its slots, guards its capacity and moves items in and out, and how
 * Drop brings an item to rest in its slot. MakeStack wakes a configured stack, Fill and Item
 * supply objects carrying a Drop, and stepping the world runs the tweens. Adding an item changes
 * its parent but not its place in the world, so a Drop call has to follow before it sits in the
 * slot. Times are checked a little before and a little after a tween's end.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/player/Drop.h"
#include "game/player/Stack.h"

using namespace engine;
using game::Drop;
using game::Stack;

namespace {

class StackTest : public ::testing::Test {
protected:
    // A stack object whose slots hang under its "Slots" child; authored
    // before it wakes, like content would.
    Stack* MakeStack(glm::vec3 size, glm::vec3 spacing, int capacity) {
        GameObject* holder = GameObject::Create("Holder");
        holder->SetActive(false);
        slots = holder->CreateChild("Slots");
        Stack* s = holder->AddComponent<Stack>();
        s->stackSize = size;
        s->distanceBetweenElements = spacing;
        s->stackParent = slots;
        s->maxAllowedStackCount = capacity;
        // Activation builds the slots and clamps the capacity before it returns, as the tests read
        // both without a step in between.
        holder->SetActive(true);
        return s;
    }
    GameObject* Item(const std::string& name, glm::vec3 at = {0, 0, 0}) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(at);
        o->AddComponent<Drop>();
        return o;
    }
    // Names restart at meat0 on each call, so items are told apart by pointer and not by name.
    void Fill(Stack& s, int n) {
        for (int i = 0; i < n; ++i) s.AddToStack(Item("meat" + std::to_string(i)));
    }

    World world;
    GameObject* slots = nullptr;
};

// The x index runs fastest, then z, then y, so with 2 x 2 x 2 slots the number is x + 2z + 4y.
// Slot 5 is x 1, z 0, y 1, which puts it at (-1, 1, 0).
TEST_F(StackTest, SlotsFillARowAlongMinusXThenRowsAlongZThenLayersUp) {
    Stack* s = MakeStack({2, 2, 2}, {1, 1, 1}, 30);
    ASSERT_EQ(s->maxStackCount, 8);
    const glm::vec3 expected[8] = {{0, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {-1, 0, 1},
                                   {0, 1, 0}, {-1, 1, 0}, {0, 1, 1}, {-1, 1, 1}};
    ASSERT_EQ(slots->childCount(), 8u);
    for (int i = 0; i < 8; ++i) {
        Transform* slot = s->GetStackParent(i);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->gameObject().name(), std::to_string(i));
        EXPECT_EQ(slot->parent(), &slots->transform());
        EXPECT_EQ(slot->localPosition(), expected[i]) << "slot " << i;
    }
    EXPECT_EQ(s->maxAllowedStackCount, 8);  // clamped to the slots
}

TEST_F(StackTest, OneColumnOfThirtyRisesByTheVerticalSpacing) {
    Stack* s = MakeStack({1, 30, 1}, {0.4f, 0.25f, 0.6f}, 30);
    ASSERT_EQ(s->maxStackCount, 30);
    for (int i = 0; i < 30; ++i) {
        glm::vec3 p = s->GetStackParent(i)->localPosition();
        // The last slot, 29, sits at 7.25, and the x and z spacings play no part with one slot in
        // each of those directions.
        EXPECT_FLOAT_EQ(p.y, i * 0.25f);
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
    }
    // An index one past the last slot gives null.
    EXPECT_EQ(s->GetStackParent(30), nullptr);
}

TEST_F(StackTest, CapacityIsClampedToSlotsAndGuardsAdds) {
    struct Case {
        int authored, expected;
    } cases[] = {{40, 30}, {30, 30}, {12, 12}};
    for (auto c : cases) {
        Stack* s = MakeStack({1, 30, 1}, {0, 1, 0}, c.authored);
        EXPECT_EQ(s->maxAllowedStackCount, c.expected) << c.authored;
        // What is left to upgrade is the slots minus the clamped capacity: 18 for an authored 12,
        // and 0 for 40, not a negative number.
        EXPECT_EQ(s->MaxUpgradeCount(), 30 - c.expected);
    }
    Stack* full = MakeStack({1, 30, 1}, {0, 1, 0}, 30);
    Fill(*full, 29);
    // With 29 of 30 taken, one more fits and two do not, so the count asked for is weighed as a
    // whole.
    EXPECT_TRUE(full->CanAddStack(1));
    EXPECT_FALSE(full->CanAddStack(2));
    Fill(*full, 1);
    EXPECT_FALSE(full->CanAddStack(1));
    // Asking for no room succeeds even on a full stack.
    EXPECT_TRUE(full->CanAddStack(0));
}

TEST_F(StackTest, UpgradeRaisesCapacityOnlyWithinTheSlots) {
    Stack* s = MakeStack({1, 30, 1}, {0, 1, 0}, 20);
    LogCapture log;
    // 20 + 11 would need 31 slots, so the whole upgrade is refused and not cut down to the 10 that
    // fit.
    s->Upgrade(11);
    EXPECT_EQ(s->maxAllowedStackCount, 20);
    ASSERT_TRUE(log.ContainsError(Stack::UpgradeError));
    EXPECT_EQ(log.Lines().back().context, "Holder");
    EXPECT_EQ(std::string(Stack::UpgradeError),
              "Cannot perform upgrade. Please create bigger stack at start (Max allowed + upgrade count > Total "
              "stack size)");

    // Drops the first error, so the check at the end speaks for the second upgrade alone.
    log.Clear();
    s->Upgrade(10);
    EXPECT_EQ(s->maxAllowedStackCount, 30);
    EXPECT_EQ(s->MaxUpgradeCount(), 0);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(StackTest, AddParentsToTheNewTopSlotKeepingTheWorldPosition) {
    Stack* s = MakeStack({1, 30, 1}, {0, 1, 0}, 30);
    // Moved off the origin so that world and local positions differ. Slot 2 ends up at (5, 2, 0),
    // and the item thrown from (1, 2, 3) therefore starts at local (-4, 0, 3).
    slots->transform().SetPosition({5, 0, 0});
    Fill(*s, 2);
    GameObject* meat = Item("thrown", {1, 2, 3});
    s->AddToStack(meat);
    EXPECT_EQ(s->Count(), 3);
    EXPECT_EQ(s->currentStack.back().Get(), meat);
    EXPECT_EQ(meat->transform().parent(), s->GetStackParent(2));
    EXPECT_NEAR(glm::distance(meat->transform().position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);

    // The item then flies into its slot: a 1 s jump, rotation back to zero.
    meat->transform().SetRotation(QuatFromEuler({0, 90, 0}));
    meat->GetComponent<Drop>()->JumpToLocalZero(false);
    world.Run(0.5, 0.02f);
    EXPECT_GT(glm::length(meat->transform().localPosition()), 0.01f);
    // Together 1.05 s, just past the end of the one second jump.
    world.Run(0.55, 0.02f);
    EXPECT_NEAR(glm::length(meat->transform().localPosition()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(meat->transform().localEulerAngles()), 0.0f, 1e-3f);
    // The false passed to the jump leaves the item active after landing.
    EXPECT_TRUE(meat->activeSelf());
}

TEST_F(StackTest, RemovingTheTopMovesNothingRemovingTheBottomRelaysTheRest) {
    Stack* s = MakeStack({1, 30, 1}, {0, 1, 0}, 30);
    Fill(*s, 3);
    world.Step(0.02f);
    // Items keep their world place when added, so they are put into their slots by hand here.
    // Otherwise the distances checked below would not come from the removal.
    for (auto& r : s->currentStack) r->transform().SetLocalPosition({0, 0, 0});

    GameObject* top = s->currentStack[2].Get();
    EXPECT_EQ(s->RemoveFromStack(2), top);
    // Removal takes the item off the list but leaves it hanging under its old slot.
    EXPECT_EQ(top->transform().parent(), s->GetStackParent(2));  // the caller moves it on
    EXPECT_FALSE(Tweens::IsTweening(&s->currentStack[0]->transform()));
    EXPECT_FALSE(Tweens::IsTweening(&s->currentStack[1]->transform()));

    // With two items left the top goes back to slot 2, which restores the three for the removal
    // from the bottom.
    s->AddToStack(top);
    GameObject* bottom = s->currentStack[0].Get();
    GameObject* middle = s->currentStack[1].Get();
    EXPECT_EQ(s->RemoveFromStack(0), bottom);
    ASSERT_EQ(s->Count(), 2);
    EXPECT_EQ(s->currentStack[0].Get(), middle);
    EXPECT_EQ(middle->transform().parent(), s->GetStackParent(0));
    EXPECT_EQ(top->transform().parent(), s->GetStackParent(1));
    // Kept their world place when re-parented, then slide down over 0.5 s.
    EXPECT_NEAR(middle->transform().localPosition().y, 1.0f, 1e-5f);
    world.Run(0.3, 0.02f);
    EXPECT_GT(middle->transform().localPosition().y, 0.01f);
    world.Run(0.25, 0.02f);
    EXPECT_NEAR(middle->transform().localPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(top->transform().localPosition().y, 0.0f, 1e-5f);

    // An index past the end returns null and leaves the list as it was.
    EXPECT_EQ(s->RemoveFromStack(5), nullptr);
    EXPECT_EQ(s->Count(), 2);
}

// The list closes up but the items keep their slots, so afterwards list index 0 hangs under slot
// 1. Code that needs the two to agree has to use RemoveFromStack.
TEST_F(StackTest, RemoveWithoutIndexLeavesTheOthersWhereTheyAre) {
    Stack* s = MakeStack({1, 30, 1}, {0, 1, 0}, 30);
    Fill(*s, 3);
    GameObject* bottom = s->currentStack[0].Get();
    GameObject* second = s->currentStack[1].Get();
    s->RemoveWithoutIndex(bottom);
    ASSERT_EQ(s->Count(), 2);
    EXPECT_EQ(s->currentStack[0].Get(), second);
    EXPECT_EQ(second->transform().parent(), s->GetStackParent(1));
    EXPECT_FALSE(Tweens::IsTweening(&second->transform()));
}

TEST_F(StackTest, DestroyTheStackEmptiesAtOnceAndTheItemsVanishAQuarterSecondLater) {
    Stack* s = MakeStack({1, 30, 1}, {0, 1, 0}, 30);
    Fill(*s, 5);
    // Kept apart from the stack, whose list is cleared at once while the objects live on to
    // shrink.
    std::vector<Ref<GameObject>> items(s->currentStack.begin(), s->currentStack.end());
    s->DestroyTheStack();
    EXPECT_TRUE(s->IsEmpty());
    // The full capacity is free again at once, though the old items are still shrinking in the
    // scene.
    EXPECT_TRUE(s->CanAddStack(30));
    world.Run(0.2, 0.02f);
    for (auto& r : items) {
        ASSERT_TRUE(r);
        EXPECT_LT(r->transform().localScale().x, 1.0f);
    }
    world.Run(0.1, 0.02f);
    for (auto& r : items) EXPECT_FALSE(r);
}

// Three ways to end up in a slot: a jump that deactivates the item on landing, a jump that also
// scales it, and an immediate snap.
TEST_F(StackTest, DropVariants) {
    Stack* s = MakeStack({1, 30, 1}, {0, 1, 0}, 30);
    GameObject* closing = Item("closing", {3, 0, 0});
    GameObject* feeder = Item("feeder", {0, 0, 4});
    GameObject* snapped = Item("snapped", {-2, 0, 0});
    s->AddToStack(closing);
    s->AddToStack(feeder);
    s->AddToStack(snapped);
    closing->GetComponent<Drop>()->JumpToLocalZero(true);
    feeder->GetComponent<Drop>()->JumpAndSetScale(0.7f);
    snapped->transform().SetRotation(QuatFromEuler({0, 45, 0}));
    // A five second move towards a far point. Snapping must stop it, or it would pull the item out
    // of its slot again.
    Tweens::Move(snapped->transform(), {9, 9, 9}, 5.0f);
    snapped->GetComponent<Drop>()->SetPosToLocalZero();
    EXPECT_FALSE(Tweens::IsTweening(&snapped->transform()));
    EXPECT_EQ(snapped->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::length(snapped->transform().localEulerAngles()), 0.0f, 1e-4f);

    // 0.9 s is still in flight and 1.05 s is landed, so the item must vanish at the end of its
    // jump and not before.
    world.Run(0.9, 0.02f);
    EXPECT_TRUE(closing->activeSelf());
    world.Run(0.15, 0.02f);
    EXPECT_FALSE(closing->activeSelf());
    EXPECT_NEAR(glm::length(closing->transform().localPosition()), 0.0f, 1e-5f);
    EXPECT_NEAR(feeder->transform().localScale().x, 0.7f, 1e-5f);
    EXPECT_TRUE(feeder->activeSelf());
}

}  // namespace
