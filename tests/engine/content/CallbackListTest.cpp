/*
 * Tests lists of named method calls bound to target objects. Methods are registered by name,
 * either as a lambda or through BindMethod. A list of target, name and argument is then invoked,
 * and the tests compare what the targets recorded with the errors that were logged. A binding that
 * fails is logged and the ones after it still run, so one Invoke can check good and bad entries
 * together.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/content/BindMethod.h"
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
        // The exception ends this one call. Invoke turns its text into the logged error expected
        // below.
        if (!c) throw std::invalid_argument("the target is not a Counter");
        // Encodes who was called and with what: id 2 with argument 1 gives 21.
        c->log->push_back(c->id * 10 + std::get<int>(arg));
    });
    auto* a = GameObject::Create("A")->AddComponent<Counter>();
    auto* b = GameObject::Create("B")->AddComponent<Counter>();
    a->log = b->log = &log;
    a->id = 1;
    b->id = 2;
    GameObject* notCounter = GameObject::Create("Plain");

    CallbackList list;
    // The order is b, a wrong target, a, then an unknown name, so the expected log shows list
    // order, not creation order.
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
    // The step lets the destruction take effect before the list runs again.
    world.Step(0.02f);
    list.Invoke();
    EXPECT_EQ(log, (std::vector<int>{13}));
}

struct Lamp : Component {
    std::vector<std::string> calls;
    void Toggle() { calls.push_back("toggle"); }
    // Returns a value on purpose: a bound method's result is dropped, so false is not a failure.
    bool TrySave() {
        calls.push_back("save");
        return false;
    }
    // Tenths as a whole number keep the text exact: 0.5 gives "dim 5".
    void Dim(float level) { calls.push_back("dim " + std::to_string(static_cast<int>(level * 10))); }
    void Say(const std::string& text) { calls.push_back("say " + text); }
};

TEST(BindMethodTest, CallsTheMethodOnTheComponentOrItsObjectWithTheArgumentAndRefusesOtherTargets) {
    World world;
    BindMethod<Lamp>("Lamp.Toggle", &Lamp::Toggle);
    BindMethod<Lamp>("Lamp.TrySave", &Lamp::TrySave);
    BindMethod<Lamp>("Lamp.Dim", &Lamp::Dim);
    BindMethod<Lamp>("Lamp.Say", &Lamp::Say);
    EXPECT_EQ(MethodRegistry::Find("Lamp.Toggle")->argKind, MethodRegistry::ArgKind::None);
    EXPECT_EQ(MethodRegistry::Find("Lamp.Dim")->argKind, MethodRegistry::ArgKind::Float);
    EXPECT_EQ(MethodRegistry::Find("Lamp.Say")->argKind, MethodRegistry::ArgKind::String);

    auto* lamp = GameObject::Create("Lamp")->AddComponent<Lamp>();
    GameObject* plain = GameObject::Create("Plain");
    CallbackList list;
    // The second entry targets the object instead of its component and still reaches the Lamp. The
    // last two fail, one for lack of a Lamp and one for a string where a float is needed.
    list.bindings = {{Ref<Object>(lamp), "Lamp.Toggle", {}},
                     {Ref<Object>(&lamp->gameObject()), "Lamp.Toggle", {}},
                     {Ref<Object>(lamp), "Lamp.TrySave", {}},
                     {Ref<Object>(lamp), "Lamp.Dim", 0.5f},
                     {Ref<Object>(lamp), "Lamp.Say", std::string("hi")},
                     {Ref<Object>(plain), "Lamp.Toggle", {}},
                     {Ref<Object>(lamp), "Lamp.Dim", std::string("bright")}};
    LogCapture capture;
    list.Invoke();
    EXPECT_EQ(lamp->calls, (std::vector<std::string>{"toggle", "toggle", "save", "dim 5", "say hi"}));
    EXPECT_TRUE(capture.ContainsError("Bound method Lamp.Toggle failed: Lamp.Toggle: " + plain->DisplayName() +
                                      " has no Lamp"));
    EXPECT_TRUE(capture.ContainsError("Bound method Lamp.Dim failed: Lamp.Dim needs an argument of its kind"));
}

}  // namespace
