#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/content/Binding.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Counter : Component {
    std::vector<int>* log = nullptr;
    int id = 0;
};

TEST(CallbackListTest, RunsInOrderSkipsDestroyedTargetsAndSurvivesAFailingBinding) {
    World world;
    std::vector<int> log;
    MethodRegistry::Register("Counter.Note", MethodRegistry::ArgKind::Int, [](Object& target, const BindingArg& arg) {
        auto* c = dynamic_cast<Counter*>(&target);
        if (!c) throw std::invalid_argument("the target is not a Counter");
        c->log->push_back(c->id * 10 + std::get<int>(arg));
    });
    auto* a = GameObject::Create("A")->AddComponent<Counter>();
    auto* b = GameObject::Create("B")->AddComponent<Counter>();
    a->log = b->log = &log;
    a->id = 1;
    b->id = 2;
    GameObject* notCounter = GameObject::Create("Plain");

    CallbackList list;
    list.bindings = {{Ref<Object>(b), "Counter.Note", 1},
                     {Ref<Object>(notCounter), "Counter.Note", 2},
                     {Ref<Object>(a), "Counter.Note", 3},
                     {Ref<Object>(a), "No.Such", 0}};
    LogCapture capture;
    list.Invoke();
    EXPECT_EQ(log, (std::vector<int>{21, 13}));
    EXPECT_TRUE(capture.ContainsError("Bound method Counter.Note failed: the target is not a Counter"));
    EXPECT_TRUE(capture.ContainsError("Unknown bound method No.Such"));

    log.clear();
    Destroy(&b->gameObject());
    world.Step(0.02f);
    list.Invoke();
    EXPECT_EQ(log, (std::vector<int>{13}));
}

}  // namespace
