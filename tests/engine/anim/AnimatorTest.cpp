/*
 * Drives animators frame by frame against controllers built in code and checks states, blends,
 * parameters and events. Small builders assemble a walk and jump machine, which the fixture binds
 * to an animator with an event recorder beside it on the same object. A test sets parameters or
 * calls Play, steps the world, then reads the state back; neither call shows its effect on the
 * state until an update has run. A controller edited after binding has to be compiled and the
 * animator rebound. The compile tests break one field at a time and expect an error that names its
 * path.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/content/ContentError.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Recorders can share one log, so the order in which several components receive an event shows up
// as the order of entries. The log pointer is used unchecked and must be set before the first
// event arrives.
class EventRecorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string prefix;
    void OnAnimationEvent(std::string_view name) override { log->push_back(prefix + std::string(name)); }
};

AnimatorParameter Param(std::string name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    return p;
}

AnimatorState State(std::string name, float length, bool loop, std::vector<AnimationEventInfo> events = {}) {
    AnimatorState s;
    s.name = std::move(name);
    // Copied from the member, since the parameter has already been moved from.
    s.clip = s.name;
    s.length = length;
    s.loop = loop;
    s.events = std::move(events);
    return s;
}

// With the default duration of 0 the switch is instant: the target is the current state after the
// same step, with no blend in between.
AnimatorTransition Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                              float duration = 0.0f) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

AnimatorCondition If(std::string p) { return {std::move(p), AnimatorConditionMode::If, 0.0f}; }
AnimatorCondition IfNot(std::string p) { return {std::move(p), AnimatorConditionMode::IfNot, 0.0f}; }

// The keeper's walk machine: idle and walk (footsteps at 0.25 and 0.75 of a
// 1 s loop), a jump from any state on a trigger, landing by exit time.
AnimatorController KeeperController() {
    AnimatorController c;
    c.parameters = {Param("isMoving", AnimatorParameterType::Bool), Param("velocity", AnimatorParameterType::Float),
                    Param("Jump", AnimatorParameterType::Trigger), Param("level", AnimatorParameterType::Int)};
    AnimatorLayer base;
    base.defaultState = "Idle";
    base.states = {State("Idle", 2.0f, true), State("Walk", 1.0f, true, {{0.25f, "PlayLeft"}, {0.75f, "PlayRight"}}),
                   State("Jump", 0.5f, false, {{0.0f, "JumpStart"}})};
    // The compile tests reach these transitions, the states and the parameters by index, so
    // reordering them changes which field a case breaks and which path it expects.
    base.transitions = {Transition("Idle", "Walk", {If("isMoving")}, 0.2f),
                        Transition("Walk", "Idle", {IfNot("isMoving")}, 0.2f),
                        Transition(std::string(kAnyState), "Jump", {If("Jump")}, 0.0f)};
    // No condition is needed because the exit time alone decides when to leave. An exit time of 1
    // means the end of the state, which is 0.5 s for Jump.
    AnimatorTransition land = Transition("Jump", "Idle", {});
    land.hasExitTime = true;
    land.exitTime = 1.0f;
    base.transitions.push_back(land);
    c.layers = {base};
    return c;
}

// The animator is given the address of the controller member, not a copy made here, which lets a
// test change the machine in place, compile it and rebind. The recorder writes to the events
// member, so tests clear that vector between phases.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        object = GameObject::Create("Keeper");
        recorder = object->AddComponent<EventRecorder>();
        recorder->log = &events;
        animator = object->AddComponent<Animator>();
        animator->SetController(&controller);
    }
    // The default step of 0.05 s makes the arithmetic easy to follow: 20 frames are one loop of
    // Walk and 10 frames are one whole Jump.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // During a blend this is still the state being left; the one being entered is reported by
    // GetNextAnimatorStateInfo.
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    World world;
    AnimatorController controller = KeeperController();
    GameObject* object = nullptr;
    EventRecorder* recorder = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, BoolStartsATimedTransitionThatFinishesIntoTheNewState) {
    world.Step(0.05f);
    EXPECT_EQ(Current(), "Idle");
    animator->SetBool("isMoving", true);
    // This step only starts the blend and adds no time to it, so four more steps of 0.05 s are
    // needed to fill 0.2 s.
    world.Step(0.05f);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Walk");
    // IsPlaying also accepts the state that is being blended in, though it is not current yet.
    EXPECT_TRUE(animator->IsPlaying("Walk"));
    Frames(3);  // 0.15 s of a 0.2 s blend
    EXPECT_TRUE(animator->IsInTransition(0));
    world.Step(0.05f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Walk");
    EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).valid);
    EXPECT_FALSE(animator->IsPlaying("Idle"));
    // The walk kept time while it was blended in.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
}

// A trigger stays set until a transition uses it or ResetTrigger clears it, and GetBool can read
// it meanwhile.
TEST_F(AnimatorTest, TriggerIsConsumedOnlyByTheTransitionThatFires) {
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->GetBool("Jump"));
    world.Step(0.05f);
    EXPECT_EQ(Current(), "Jump");
    EXPECT_FALSE(animator->GetBool("Jump")) << "the firing transition consumes its trigger";
    // While jumping, a second trigger waits: any-state transitions do not
    // restart the state they lead to.
    animator->SetTrigger("Jump");
    // Four frames bring the jump to 0.2 s of its 0.5 s, so the exit time cannot have ended it yet.
    Frames(4);
    EXPECT_EQ(Current(), "Jump");
    EXPECT_TRUE(animator->GetBool("Jump"));
    Frames(7);  // the jump ends (0.5 s) and lands in idle; the next frame the waiting trigger fires
    EXPECT_EQ(Current(), "Jump");
    EXPECT_FALSE(animator->GetBool("Jump"));
    // The second jump began on the last frame above and needs 10 frames. With no trigger waiting
    // this time, the machine stays in Idle for the frames left over.
    Frames(12);
    EXPECT_EQ(Current(), "Idle");
    animator->SetTrigger("Jump");
    // Cleared before any step has seen it, so the jump never starts.
    animator->ResetTrigger("Jump");
    Frames(2);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, NonLoopingStateLeavesByExitTimeAndReportsItsEnd) {
    animator->Play("Jump");
    // A step of zero length applies the Play request without moving time, which shows the state at
    // its very start.
    world.Step(0.0f);
    EXPECT_EQ(Current(), "Jump");
    EXPECT_FALSE(animator->HasFinished(0));
    Frames(9);  // 0.45 s
    EXPECT_EQ(Current(), "Jump");
    world.Step(0.05f);  // reaches the end: the exit-time transition to idle is instant
    EXPECT_EQ(Current(), "Idle");
}

// An exit time below 1 on a looping state comes round once per loop. If the conditions fail at
// that moment, the transition waits for the same point of the next loop and does not fire as soon
// as they become true.
TEST_F(AnimatorTest, LoopingExitTimeBelowOneWaitsForTheNextLoop) {
    AnimatorTransition t = Transition("Walk", "Jump", {If("isMoving")});
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    controller.layers[0].transitions = {t};
    // The new transition list has to be compiled before Rebind starts the machine afresh on it.
    controller.Compile();
    animator->Rebind();
    animator->Play("Walk");
    Frames(12, 0.05f);  // 0.6 s into the loop, past 0.5 with the condition false
    animator->SetBool("isMoving", true);
    // Sixteen frames add 0.8 s to the 0.6 s already played. The condition has been true all along,
    // yet 1.4 is short of the next exit point at 1.5.
    Frames(16, 0.05f);  // 1.4 s: not yet at 1.5
    EXPECT_EQ(Current(), "Walk");
    Frames(2, 0.05f);
    EXPECT_EQ(Current(), "Jump");
}

// Four recorders share one log, but only the enabled ones on the animator's own object may appear
// in it, in the order they were added. The disabled one and the one on another object must stay
// out.
TEST_F(AnimatorTest, EventsOfALoopReachEveryActiveComponentOfTheObjectInOrder) {
    auto* second = object->AddComponent<EventRecorder>();
    second->log = &events;
    second->prefix = "2:";
    auto* disabled = object->AddComponent<EventRecorder>();
    disabled->log = &events;
    disabled->prefix = "off:";
    disabled->SetEnabled(false);
    auto* elsewhere = GameObject::Create("Other")->AddComponent<EventRecorder>();
    elsewhere->log = &events;
    elsewhere->prefix = "other:";

    // Without this the transition from Walk to Idle would fire, since its condition is that
    // isMoving is unset.
    animator->SetBool("isMoving", true);
    animator->Play("Walk");
    Frames(10, 0.1f);  // one full loop
    EXPECT_EQ(events, (std::vector<std::string>{"PlayLeft", "2:PlayLeft", "PlayRight", "2:PlayRight"}));
    events.clear();
    // A long frame crosses several loops' events, each in time order.
    world.Step(0.3f);  // to 1.3: PlayLeft at 1.25
    // From here only the first recorder listens, so the last two expected entries have no "2:"
    // partner.
    second->SetEnabled(false);
    animator->Update(1.0f);  // to 2.3: 1.75 and 2.25
    EXPECT_EQ(events, (std::vector<std::string>{"PlayLeft", "2:PlayLeft", "PlayRight", "PlayLeft"}));
}

// An event at time 0 sits on the boundary of the first update. It must not be missed on entry, nor
// repeated by later updates, including those of zero length.
TEST_F(AnimatorTest, EventAtTheStartFiresOnceWhenTheStateIsEntered) {
    animator->SetTrigger("Jump");
    world.Step(0.05f);
    world.Step(0.05f);
    animator->Update(0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"JumpStart"}));
    events.clear();
    // Playing the current state again from time 0 counts as a new entry, so its start event fires
    // once more.
    animator->Play("Jump", 0, 0.0f);
    animator->Update(0.0f);
    animator->Update(0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"JumpStart"}));
}

TEST_F(AnimatorTest, RebindAndReenablingReturnToTheDefaults) {
    animator->SetBool("isMoving", true);
    animator->SetFloat("velocity", 3.5f);
    animator->SetInteger("level", 2);
    // One frame starts the blend and four finish it, so ten leave Walk well established.
    Frames(10);
    EXPECT_EQ(Current(), "Walk");
    animator->Rebind();
    // A zero-length update is enough to put the rebound machine into its default state.
    animator->Update(0.0f);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->GetBool("isMoving"));
    EXPECT_FLOAT_EQ(animator->GetFloat("velocity"), 0.0f);
    EXPECT_EQ(animator->GetInteger("level"), 0);

    animator->SetBool("isMoving", true);
    Frames(10);
    // With keepAnimatorStateOnDisable left at its default, switching the object off and on resets
    // both the state and the parameters, as Rebind does.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->GetBool("isMoving"));

    // With the flag set, the same kind of interruption keeps both. This time the component is
    // disabled and not its object.
    animator->keepAnimatorStateOnDisable = true;
    animator->SetBool("isMoving", true);
    Frames(10);
    animator->SetEnabled(false);
    Frames(5);  // a disabled animator does not advance
    animator->SetEnabled(true);
    EXPECT_EQ(Current(), "Walk");
    EXPECT_TRUE(animator->GetBool("isMoving"));
}

// A wrong name or type is reported as a log message and not thrown, so a misspelt call leaves the
// machine running with its old values.
TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    LogCapture capture;
    animator->SetBool("isMovin", true);
    animator->SetFloat("isMoving", 1.0f);
    animator->SetTrigger("isMoving");
    EXPECT_FALSE(animator->GetBool("isMoving"));
    EXPECT_TRUE(capture.Contains("Parameter 'isMovin' does not exist."));
    EXPECT_TRUE(capture.Contains("Parameter 'isMoving' is a Bool, not a Float."));
    EXPECT_TRUE(capture.Contains("Parameter 'isMoving' is a Bool, not a Trigger."));
    animator->Play("Swim");
    EXPECT_TRUE(capture.Contains("Animator has no state \"Swim\""));
    // The failed Play leaves the machine where it was, in its default state.
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, IntAndFloatConditions) {
    AnimatorLayer& l = controller.layers[0];
    // Condition thresholds are floats even for Int parameters, so "level" is compared with 2.0. No
    // transition here has a duration or an exit time, so each switch takes a single frame.
    l.transitions = {Transition("Idle", "Walk", {{"velocity", AnimatorConditionMode::Greater, 0.1f}}),
                     Transition("Walk", "Jump", {{"level", AnimatorConditionMode::Equals, 2.0f}}),
                     Transition("Jump", "Idle", {{"level", AnimatorConditionMode::NotEqual, 2.0f}})};
    controller.Compile();
    animator->Rebind();
    animator->SetFloat("velocity", 0.1f);
    Frames(2);
    EXPECT_EQ(Current(), "Idle") << "Greater is strict";
    animator->SetFloat("velocity", 0.11f);
    // Any value but 2 keeps Walk from moving straight on to Jump during the second frame.
    animator->SetInteger("level", 1);
    Frames(2);
    EXPECT_EQ(Current(), "Walk");
    animator->SetInteger("level", 2);
    Frames(1);
    EXPECT_EQ(Current(), "Jump");
    // Jump is left only when level differs from 2, so the value that led into it also held it
    // there.
    animator->SetInteger("level", 3);
    Frames(1);
    EXPECT_EQ(Current(), "Idle");
}

TEST(AnimatorLayers, PlayFindsTheLayerHoldingTheStateAndCountsClips) {
    World world;
    AnimatorController c;
    AnimatorLayer base;
    // Neither layer names a default state, and the base layer then starts in its first one, Rest.
    base.states = {State("Rest", 1.0f, true)};
    base.states[0].clip.clear();  // an empty state plays no clip
    AnimatorLayer showcase;
    showcase.name = "Showcase";
    showcase.states = {State("hidden", 1.0f, false), State("showcase", 3.0f, false)};
    c.layers = {base, showcase};
    auto* a = GameObject::Create("Meteor")->AddComponent<Animator>();
    a->SetController(&c);
    // Layer -1 means search the layers for the state, here found in layer 1. The last argument is
    // a normalized start time, so 1.0 begins at the end and HasFinished is true after one short
    // step.
    a->Play("showcase", -1, 1.0f);
    world.Step(0.02f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "showcase");
    EXPECT_GE(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 1.0f);
    EXPECT_TRUE(a->HasFinished(1));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Rest");
    EXPECT_EQ(a->GetCurrentAnimatorClipInfoCount(0), 0);
    EXPECT_EQ(a->GetCurrentAnimatorClipInfoCount(1), 1);
}

// A state with a time parameter takes its position from that value. The 5 s step would carry this
// 2 s state far past its end if the clock counted, yet it stays at 0.4.
TEST(AnimatorTimeParameter, AFloatParameterDrivesTheNormalizedTime) {
    World world;
    AnimatorController c;
    c.parameters = {Param("timer", AnimatorParameterType::Float), Param("Selecting", AnimatorParameterType::Bool)};
    AnimatorLayer l;
    l.states = {State("Idle", 1.0f, true), State("Fill", 2.0f, false)};
    l.states[1].timeParameter = "timer";
    l.transitions = {Transition("Idle", "Fill", {If("Selecting")})};
    AnimatorTransition done = Transition("Fill", "Idle", {IfNot("Selecting")});
    l.transitions.push_back(done);
    c.layers = {l};
    auto* a = GameObject::Create("Ring")->AddComponent<Animator>();
    a->SetController(&c);
    a->SetBool("Selecting", true);
    world.Step(0.02f);
    a->SetFloat("timer", 0.4f);
    world.Step(5.0f);  // the clock does not move it
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5f);
}

// One way to spoil a good controller, and the path of the field that Compile must blame. The edit
// is a plain function pointer, so the lambdas in the table cannot capture anything.
struct CompileCase {
    const char* what;
    void (*breakIt)(AnimatorController&);
    const char* path;
};

TEST(AnimatorControllerCompile, FaultsNameTheirPlace) {
    const CompileCase cases[] = {
        {"unknown target", [](AnimatorController& c) { c.layers[0].transitions[0].to = "Swim"; },
         "/layers/0/transitions/0/to"},
        {"unknown source", [](AnimatorController& c) { c.layers[0].transitions[1].from = "Fly"; },
         "/layers/0/transitions/1/from"},
        {"unknown parameter",
         [](AnimatorController& c) { c.layers[0].transitions[0].conditions[0].parameter = "moving"; },
         "/layers/0/transitions/0/conditions/0/parameter"},
        {"bool compared as number",
         [](AnimatorController& c) { c.layers[0].transitions[0].conditions[0].mode = AnimatorConditionMode::Greater; },
         "/layers/0/transitions/0/conditions/0/mode"},
        {"trigger waited for as unset",
         [](AnimatorController& c) { c.layers[0].transitions[2].conditions[0].mode = AnimatorConditionMode::IfNot; },
         "/layers/0/transitions/2/conditions/0/mode"},
        {"transition that always fires", [](AnimatorController& c) { c.layers[0].transitions[0].conditions.clear(); },
         "/layers/0/transitions/0/conditions"},
        {"any-state transition on exit time only",
         [](AnimatorController& c) {
             // An exit time can replace conditions on an ordinary transition, as the landing from
             // Jump shows, but not on one from any state. The error therefore points at the empty
             // conditions.
             c.layers[0].transitions[2].conditions.clear();
             c.layers[0].transitions[2].hasExitTime = true;
         },
         "/layers/0/transitions/2/conditions"},
        {"zero length", [](AnimatorController& c) { c.layers[0].states[1].length = 0.0f; }, "/layers/0/states/1/length"},
        {"event after the end", [](AnimatorController& c) { c.layers[0].states[1].events[1].time = 1.5f; },
         "/layers/0/states/1/events/1/time"},
        {"duplicate state", [](AnimatorController& c) { c.layers[0].states[2].name = "Walk"; },
         "/layers/0/states/2/name"},
        {"unknown default", [](AnimatorController& c) { c.layers[0].defaultState = "Sleep"; },
         "/layers/0/defaultState"},
        {"duplicate parameter", [](AnimatorController& c) { c.parameters[1].name = "isMoving"; }, "/parameters/1/name"},
        {"no layers", [](AnimatorController& c) { c.layers.clear(); }, "/layers"},
    };
    for (const auto& k : cases) {
        // A fresh controller per case keeps one edit from showing up in the next.
        AnimatorController c = KeeperController();
        k.breakIt(c);
        try {
            c.Compile();
            ADD_FAILURE() << k.what << ": compiled";
        } catch (const FieldError& e) {
            EXPECT_EQ(e.jsonPath(), k.path) << k.what << ": " << e.what();
        }
        // A failed Compile must not leave the controller marked as usable.
        EXPECT_FALSE(c.IsCompiled()) << k.what;
    }
}

// The animator meets the fault while it runs, not at assignment. Two steps and a Play give it
// several chances to report, but only one error may be logged, and no state becomes current.
TEST(AnimatorControllerCompile, BrokenControllerIsReportedOnceAndLeavesTheAnimatorIdle) {
    World world;
    AnimatorController c = KeeperController();
    c.layers[0].transitions[0].to = "Swim";
    LogCapture capture;
    auto* a = GameObject::Create("Keeper")->AddComponent<Animator>();
    a->controller = &c;
    world.Step(0.02f);
    world.Step(0.02f);
    a->Play("Walk");
    size_t errors = 0;
    // The comparison adds 0 or 1 per line, so warnings do not count.
    for (const auto& line : capture.Lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1u);
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).valid);
}

}  // namespace
}  // namespace engine
