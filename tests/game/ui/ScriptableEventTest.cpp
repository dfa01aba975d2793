// Event channels and their listeners: a listener runs its bindings only while
// it is enabled, and a channel raised from its own callbacks in a loop is cut
// off with an error line instead of overflowing the stack.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/content/Binding.h"
#include "engine/scene/GameObject.h"
#include "game/ui/ScriptableEventListener.h"
#include "game/ui/TutorialEvent.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {
namespace {

class ScriptableEventTest : public fixture::CoreTest {};

TEST_F(ScriptableEventTest, AListenerRunsItsBindingsOnlyWhileEnabled) {
    TutorialEvent channel;
    int runs = 0;
    engine::MethodRegistry::Register("TestCount.Up", engine::MethodRegistry::ArgKind::None,
                                     [&runs](engine::Object&, const engine::BindingArg&) { ++runs; });
    engine::GameObject* o = engine::GameObject::Create("Listener");
    o->SetActive(false);
    auto* l = o->AddComponent<ScriptableEventListener>();
    l->myEvent = &channel;
    l->actions.bindings.push_back({engine::Ref<engine::Object>(l), "TestCount.Up", {}});
    channel.Invoke();
    EXPECT_EQ(runs, 0) << "not yet enabled";
    o->SetActive(true);
    channel.Invoke();
    channel.Invoke();
    EXPECT_EQ(runs, 2);
    o->SetActive(false);
    channel.Invoke();
    EXPECT_EQ(runs, 2);
    o->SetActive(true);
    engine::Destroy(o);
    Step();
    channel.Invoke();
    EXPECT_EQ(runs, 2) << "a destroyed listener has left its channel";
}

TEST_F(ScriptableEventTest, AChannelRaisingItselfInALoopIsCutOff) {
    TutorialEvent channel;
    int runs = 0;
    channel.Subscribe([&] {
        ++runs;
        channel.Invoke();
    });
    engine::LogCapture lines;
    channel.Invoke();
    EXPECT_EQ(runs, TutorialEvent::MaxDepth);
    EXPECT_EQ(lines.Texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace game::test
