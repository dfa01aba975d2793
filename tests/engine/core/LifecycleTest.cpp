#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/World.h"

using namespace engine;

namespace {

// Shared by all probes, clones included, so entries from different objects keep their relative
// order.
std::vector<std::string> calls;

struct Probe : Component {
    std::string label;
    // Each hook runs after its callback has been logged, so whatever the hook triggers appears
    // later in the log. Empty hooks are skipped.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    explicit Probe(std::string l = "") : label(std::move(l)) {}
    void Note(const char* what) { calls.push_back(label + "." + what); }
    void Awake() override { Note("Awake"); if (onAwake) onAwake(*this); }
    void OnEnable() override { Note("OnEnable"); if (onEnable) onEnable(*this); }
    void Start() override { Note("Start"); if (onStart) onStart(*this); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); if (onUpdate) onUpdate(*this); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); if (onDisable) onDisable(*this); }
    void OnDestroy() override { Note("OnDestroy"); if (onDestroy) onDestroy(*this); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log outlives each test's world, so entries from an earlier test have to be dropped here.
    void SetUp() override { calls.clear(); }
    World world;
};

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenUpdatesInOrder) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Probe>("a");
    go->AddComponent<Probe>("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    calls.clear();
    // Every pending Start runs before the first FixedUpdate, and each phase finishes for both
    // components before the next phase begins.
    world.Step(0.02f);  // exactly one physics step
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                               "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsCatchUpWithFrameTime) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Probe>("a");
    world.Step(0.01f);
    world.Step(0.01f);
    // The two 0.01 s frames together make one step. This frame adds two more and leaves 0.01 s
    // over.
    world.Step(0.05f);
    int fixed = 0;
    for (auto& c : calls) fixed += c == "a.FixedUpdate";
    EXPECT_EQ(fixed, 3);  // 0.07 s of game time at 0.02 s per step
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationOnly) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = parent->CreateChild("C");
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays true; only the inactive parent keeps it from being active in the
    // hierarchy.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake is logged once although the parent was activated twice, while OnEnable follows each
    // activation.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledOrStarted) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>("a");
    p->SetEnabled(false);
    go->SetActive(true);
    world.Step(0.01f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake"}));
    p->SetEnabled(true);
    // Total time is 0.011 s, still below one 0.02 s physics step, so no FixedUpdate shows up in
    // the expected list.
    world.Step(0.001f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    auto* go = GameObject::Create("A");
    auto* spawner = go->AddComponent<Probe>("s");
    bool spawned = false;
    spawner->onUpdate = [&](Probe&) {
        // Spawns once only; without the flag the second Step would create another object and
        // change the expected log.
        if (spawned) return;
        spawned = true;
        GameObject::Create("B")->AddComponent<Probe>("n");
    };
    world.Step(0.01f);
    // The new probe wakes inside the spawner's Update, so its entries come before s.LateUpdate. It
    // gets no Start, Update or LateUpdate in this frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake", "n.OnEnable",
                                               "s.LateUpdate"}));
    calls.clear();
    world.Step(0.005f);
    EXPECT_EQ(calls, (std::vector<std::string>{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingInsideAwakeSkipsEnable) {
    auto* go = GameObject::Create("A");
    // The object is inactive while components are added, because on an active one Awake would run
    // inside AddComponent, before the hook is set.
    go->SetActive(false);
    auto* a = go->AddComponent<Probe>("a");
    go->AddComponent<Probe>("b");
    a->onAwake = [](Probe& p) { p.gameObject().SetActive(false); };
    go->SetActive(true);
    // Deactivation from a's Awake cancels the rest of the pass: a is not enabled, and b does not
    // even wake.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake"}));
    EXPECT_FALSE(go->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrame) {
    auto* go = GameObject::Create("Doomed");
    go->CreateChild("Kid")->AddComponent<Probe>("k");
    auto* p = go->AddComponent<Probe>("d");
    Ref<GameObject> ref(go);
    world.Step(0.016f);
    calls.clear();
    // Set after the first Step, so the object has lived through a normal frame before its Update
    // asks for destruction.
    p->onUpdate = [](Probe& self) { Destroy(&self.gameObject()); };
    // Created after the doomed object, so its Update runs once Destroy has already been called.
    // Finding the object at that point shows that the call only marks it.
    auto* other = GameObject::Create("Watcher")->AddComponent<Probe>("w");
    bool seenDuringFrame = false;
    other->onUpdate = [&](Probe&) { seenDuringFrame = GameObject::Find("Doomed") != nullptr; };
    world.Step(0.016f);
    EXPECT_TRUE(seenDuringFrame);
    // The Ref turns false by itself when its target is gone, so it can be tested where the raw
    // pointer go no longer may be used.
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    // Both disable before either is destroyed.
    std::vector<std::string> tail(calls.end() - 4, calls.end());
    // The parent's component comes before the child's in both passes, even though the child's
    // probe was added first.
    EXPECT_EQ(tail, (std::vector<std::string>{"d.OnDisable", "k.OnDisable", "d.OnDestroy", "k.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyComponentLeavesObject) {
    auto* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>("a");
    Ref<Probe> ref(p);
    Destroy(p);
    // Destroy on a component waits for the end of the frame as well, so the reference still holds
    // until Step.
    EXPECT_TRUE(ref);
    world.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, DelayedDestroyWaits) {
    auto* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Destroy(go, 1.0f);
    // After 0.9 s the 1.0 s delay has not run out. The next Run brings the total to 1.1 s, which
    // passes it.
    world.Run(0.9, 0.1f);
    EXPECT_TRUE(ref);
    world.Run(0.2, 0.1f);
    EXPECT_FALSE(ref);
}

// Holds references both into and out of its own hierarchy, so one clone shows which of them are
// redirected.
struct Linker : Component {
    Ref<GameObject> inside;
    Ref<Probe> insideProbe;
    Ref<GameObject> outside;
    std::vector<Ref<Transform>> list;
};

TEST_F(LifecycleTest, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    auto tmpl = GameObject::CreateTemplate("Tmpl");
    GameObject* kid = tmpl->CreateChild("Kid");
    auto* probe = kid->AddComponent<Probe>("p");
    GameObject* outsider = GameObject::Create("Outsider");
    auto* link = tmpl->AddComponent<Linker>();
    link->inside = kid;
    link->insideProbe = probe;
    link->outside = outsider;
    // Mixes an inside and an outside target in one list, so elements must be decided one by one,
    // not the list as a whole.
    link->list = {&kid->transform(), &outsider->transform()};
    EXPECT_TRUE(calls.empty()) << "templates never run";

    GameObject* copy = Instantiate(*tmpl);
    auto* l2 = copy->GetComponent<Linker>();
    ASSERT_NE(l2, nullptr);
    // References to something within the template now lead to the matching object in the copy; a
    // plain member copy would still lead to the template's child.
    EXPECT_EQ(l2->inside.Get(), copy->GetChild(0));
    EXPECT_EQ(l2->insideProbe.Get(), copy->GetChild(0)->GetComponent<Probe>());
    EXPECT_EQ(l2->outside.Get(), outsider);
    EXPECT_EQ(l2->list[0].Get(), &copy->GetChild(0)->transform());
    EXPECT_EQ(l2->list[1].Get(), &outsider->transform());
    EXPECT_EQ(copy->name(), "Tmpl(Clone)");
    // Exactly one probe ran, the clone's. Its label and the "p" entries show that the component's
    // data was copied before Awake.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, InstantiateAtPositionPlacesBeforeAwake) {
    auto tmpl = GameObject::CreateTemplate("T");
    glm::vec3 seen{};
    // The hook is set on the template and copied to the clone, whose Awake records the position it
    // finds.
    tmpl->AddComponent<Probe>()->onAwake = [&](Probe& p) { seen = p.transform().position(); };
    auto* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    Instantiate(*tmpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), &parent->transform());
    // The position given is in world space: with the parent at x = 10, treating it as local would
    // give 11.
    EXPECT_FLOAT_EQ(seen.x, 1.0f);
    EXPECT_FLOAT_EQ(seen.y, 2.0f);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPose) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    a->transform().SetPosition({1, 0, 0});
    a->transform().SetEulerAngles({0, 90, 0});
    a->transform().SetLocalScale({2, 2, 2});
    b->transform().SetPosition({1, 0, 2});
    // Passing true keeps the world pose, so b's local values must absorb a's rotation and its
    // scale of 2. World scale therefore remains 1 and world z remains 2.
    b->transform().SetParent(&a->transform(), true);
    EXPECT_NEAR(b->transform().position().z, 2.0f, 1e-5f);
    EXPECT_NEAR(b->transform().lossyScale().x, 1.0f, 1e-5f);
    // Forward of a 90° yaw points along +x.
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-5f);
    b->transform().SetParent(nullptr, false);
    EXPECT_EQ(a->childCount(), 0u);
    EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST_F(LifecycleTest, EulerRoundTrip) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 0), glm::vec3(0, 0, 350)}) {
        // Euler angles are not unique, since 350° and -10° describe the same turn. The angles are
        // therefore turned back into quaternions and compared as rotations.
        glm::vec3 back = EulerFromQuat(QuatFromEuler(e));
        glm::quat a = QuatFromEuler(e), b = QuatFromEuler(back);
        // A quaternion and its negative are the same rotation, so a dot product of -1 counts as
        // equal too.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(LifecycleTest, FindsComponentsInChildrenAndParents) {
    auto* root = GameObject::Create("Root");
    auto* mid = root->CreateChild("Mid");
    auto* leaf = mid->CreateChild("Leaf");
    leaf->AddComponent<Probe>("leaf");
    // Switching off the middle object makes the leaf inactive in the hierarchy, so the searches
    // below find its probe only when inactive objects are included.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
    root->AddComponent<Linker>();
    EXPECT_EQ(leaf->GetComponentInParent<Linker>(true), root->GetComponent<Linker>());
    EXPECT_EQ(world.FindObjectsOfType<Probe>(false).size(), 0u);
    EXPECT_EQ(world.FindObjectsOfType<Probe>(true).size(), 1u);
    // The path is relative to the transform searched from, so it does not contain "Root".
    EXPECT_EQ(root->transform().Find("Mid/Leaf"), &leaf->transform());
}

struct Pausable : Component {
    // Has no initial value, so a test must set it before any application event is sent.
    std::vector<std::string>* log;
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

TEST_F(LifecycleTest, ApplicationEventsReachActiveComponentsOnly) {
    std::vector<std::string> log, hiddenLog;
    auto* shown = GameObject::Create("Shown")->AddComponent<Pausable>();
    shown->log = &log;
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Pausable>()->log = &hiddenLog;
    hidden->SetActive(false);
    world.Step(0.016f);
    world.SendApplicationPause(true);
    world.SendApplicationFocus(false);
    world.SendApplicationQuit();
    // The inactive object gets none of the three events, not even quit.
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "blur", "quit"}));
    EXPECT_TRUE(hiddenLog.empty());
}

TEST_F(LifecycleTest, ScenesLoadAdditivelyAndUnload) {
    world.SetSceneLoader([](Scene& scene, const std::string& name) {
        (void)scene;
        // The created names derive from the scene name, so loading "Game" yields "GameRoot" with a
        // probe labelled "Game".
        GameObject::Create(name + "Root")->AddComponent<Probe>(name);
    });
    auto* keeper = GameObject::Create("Keeper");
    world.DontDestroyOnLoad(*keeper);
    auto op = world.LoadSceneAsync("Game", LoadSceneMode::Additive);
    world.Step(0.016f);
    // The load needs two frames here: after the first the operation is unfinished and no probe has
    // woken, after the second it is done.
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(calls.empty()) << "objects stay dormant until the load completes";
    world.Step(0.016f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
    Scene* game = world.FindScene("Game");
    ASSERT_NE(game, nullptr);
    world.UnloadSceneAsync(*game);
    world.Step(0.016f);
    // The unload is given two frames as well before the scene and its objects are expected to be
    // gone.
    world.Step(0.016f);
    EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
    EXPECT_EQ(world.FindScene("Game"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedAndDestroyedInOneFrameNeverStarts) {
    auto* spawner = GameObject::Create("S")->AddComponent<Probe>("s");
    int frame = 0;
    spawner->onUpdate = [&](Probe&) {
        // The counter is 0 in the first Step and 1 in the second, so the spawning happens once,
        // after the log has been cleared.
        if (frame++ != 1) return;
        auto* temp = GameObject::Create("Temp");
        temp->AddComponent<Probe>("t");
        Destroy(temp);
        auto* host = GameObject::Create("Host");
        // Destroys just the component, while the case above destroys the whole object; both ways
        // must drop the pending Start.
        Destroy(host->AddComponent<Probe>("c"));
    };
    world.Step(0.01f);
    calls.clear();
    world.Step(0.01f);
    world.Step(0.01f);  // the start phase must not touch the freed components
    for (const char* tag : {"t", "c"}) {
        std::vector<std::string> mine;
        // Keeps entries that begin with the tag and a dot, which leaves out those of the spawner.
        for (auto& c : calls)
            if (c.rfind(std::string(tag) + ".", 0) == 0) mine.push_back(c);
        EXPECT_EQ(mine, (std::vector<std::string>{std::string(tag) + ".Awake", std::string(tag) + ".OnEnable",
                                                  std::string(tag) + ".OnDisable", std::string(tag) + ".OnDestroy"}))
            << tag;
    }
}

TEST_F(LifecycleTest, ChildReparentedInAwakeDoesNotHideItsSiblings) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c"}) {
        kids.push_back(parent->CreateChild(n));
        kids.back()->AddComponent<Probe>(n);
    }
    // Leaving the parent during Awake shrinks the child list while activation is going through it.
    // A walk by plain index would then step over b.
    kids[0]->GetComponent<Probe>()->onAwake = [](Probe& p) { p.transform().SetParent(nullptr); };
    parent->SetActive(true);
    // The first child is now a root object with its own flag still on, so it counts as active like
    // its siblings.
    for (auto* k : kids) EXPECT_TRUE(k->activeInHierarchy()) << k->name();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake",
                                               "c.OnEnable"}));
}

TEST_F(LifecycleTest, ReactivatedDuringOnDisableLeavesEveryComponentEnabled) {
    auto* go = GameObject::Create("A");
    auto* a = go->AddComponent<Probe>("a");
    auto* b = go->AddComponent<Probe>("b");
    // Turns the object back on from inside the SetActive(false) call. Only the final state is
    // checked: no component may be left disabled on an active object.
    a->onDisable = [](Probe& p) { p.gameObject().SetActive(true); };
    go->SetActive(false);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_TRUE(a->isActiveAndEnabled());
    EXPECT_TRUE(b->isActiveAndEnabled());
}

TEST_F(LifecycleTest, RemovedComponentCannotStartRoutinesFromItsLastCallbacks) {
    struct Restarter : Component {
        // Never finishes on its own, so a routine that was accepted would still be counted after
        // the frame.
        Routine Loop() {
            while (true) co_await NextFrame();
        }
        void OnDisable() override { StartRoutine(Loop()); }
        void OnDestroy() override { StartRoutine(Loop()); }
    };
    auto* go = GameObject::Create("A");
    // The removal is carried out in the next Step, where both callbacks try to start a routine on
    // a component about to be freed.
    Destroy(go->AddComponent<Restarter>());
    world.Step(0.01f);
    EXPECT_EQ(world.RoutineCount(), 0u) << "a routine outliving its component resumes on freed memory";
    // One more frame gives a wrongly kept routine the chance to resume and show the fault.
    world.Step(0.01f);
}

TEST_F(LifecycleTest, UnloadingASceneTwiceCompletesBoth) {
    world.SetSceneLoader([](Scene&, const std::string& name) { GameObject::Create(name + "Root"); });
    auto load = world.LoadSceneAsync("Extra", LoadSceneMode::Additive);
    world.Run(0.05, 0.01f);
    ASSERT_TRUE(load->isDone);
    Scene* extra = world.FindScene("Extra");
    ASSERT_NE(extra, nullptr);
    auto first = world.UnloadSceneAsync(*extra);
    // Requested before any frame runs, while the scene pointer is still valid. The second
    // operation must finish too, although the first one takes the scene away.
    auto second = world.UnloadSceneAsync(*extra);
    world.Run(0.05, 0.01f);
    EXPECT_TRUE(first->isDone);
    EXPECT_TRUE(second->isDone);
    EXPECT_EQ(world.FindScene("Extra"), nullptr);
}

TEST_F(LifecycleTest, ObjectKeptAcrossLoadsByTheLoaderWakesUp) {
    world.SetSceneLoader([](Scene&, const std::string&) {
        auto* keeper = GameObject::Create("Keeper");
        keeper->AddComponent<Probe>("k");
        // Moves the object out of the scene being loaded while it is still dormant, so waking only
        // that scene's objects at the end would miss it.
        DontDestroyOnLoad(*keeper);
    });
    auto op = world.LoadSceneAsync("Game", LoadSceneMode::Single);
    world.Run(0.05, 0.01f);
    ASSERT_TRUE(op->isDone);
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->scene(), &world.DontDestroyOnLoadScene());
    // Only the first three entries matter because updates follow them. The min keeps the range
    // inside the log if fewer were written, so the test fails instead of reading past the end.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + std::min<size_t>(3, calls.size())),
              (std::vector<std::string>{"k.Awake", "k.OnEnable", "k.Start"}));
}

// A plain record with a reference inside, used to check that remapping looks into nested members.
struct Slot {
    Ref<Probe> probe;
    int weight = 0;
};

// Each field hides references behind a different shape: a vector, an optional, a record, a vector
// of records and the values of a map.
struct Holder : Component {
    std::vector<Ref<GameObject>> objects;
    std::optional<Ref<Transform>> maybe;
    Slot slot;
    std::vector<Slot> slots;
    std::map<std::string, Ref<Probe>> named;
};

TEST_F(LifecycleTest, InstantiateRemapsReferencesInsideContainersAndNestedRecords) {
    auto tmpl = GameObject::CreateTemplate("Tmpl");
    GameObject* kid = tmpl->CreateChild("Kid");
    auto* probe = kid->AddComponent<Probe>("p");
    GameObject* outsider = GameObject::Create("Outsider");
    auto* outsideProbe = outsider->AddComponent<Probe>("o");
    auto* h = tmpl->AddComponent<Holder>();
    h->objects = {kid, outsider, tmpl.get()};
    h->maybe = Ref<Transform>(&kid->transform());
    h->slot = {probe, 1};
    h->slots = {{probe, 2}, {outsideProbe, 3}};
    h->named = {{"in", probe}, {"out", outsideProbe}};

    GameObject* copy = Instantiate(*tmpl);
    auto* c = copy->GetComponent<Holder>();
    GameObject* copyKid = copy->GetChild(0);
    auto* copyProbe = copyKid->GetComponent<Probe>();
    EXPECT_EQ(c->objects[0].Get(), copyKid);
    EXPECT_EQ(c->objects[1].Get(), outsider);
    EXPECT_EQ(c->objects[2].Get(), copy);
    ASSERT_TRUE(c->maybe.has_value());
    EXPECT_EQ(c->maybe->Get(), &copyKid->transform());
    EXPECT_EQ(c->slot.probe.Get(), copyProbe);
    EXPECT_EQ(c->slots[0].probe.Get(), copyProbe);
    EXPECT_EQ(c->slots[1].probe.Get(), outsideProbe);
    EXPECT_EQ(c->named.at("in").Get(), copyProbe);
    EXPECT_EQ(c->named.at("out").Get(), outsideProbe);
    // The template keeps pointing at itself.
    EXPECT_EQ(h->slot.probe.Get(), probe);
}

}  // namespace

namespace {
TEST(TransformParentTest, LiveObjectsAndTemplatesDoNotMix) {
    // Declared first so that it is destroyed last, after the template that tmpl owns.
    World world;
    auto tmpl = GameObject::CreateTemplate("Tmpl");
    GameObject* child = tmpl->CreateChild("Child");
    GameObject* live = GameObject::Create("Live");
    EXPECT_THROW(live->transform().SetParent(&tmpl->transform()), std::logic_error);
    // Both directions are refused: a live object cannot go under a template, nor a template's
    // child under a live object.
    EXPECT_THROW(child->transform().SetParent(&live->transform()), std::logic_error);
    // A refused call must leave the hierarchy unchanged, so the old parents and the active state
    // are checked after the throws.
    EXPECT_EQ(live->transform().parent(), nullptr);
    EXPECT_EQ(child->parent(), tmpl.get());
    EXPECT_TRUE(live->activeInHierarchy());
}
}  // namespace
