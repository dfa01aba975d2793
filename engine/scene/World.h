#pragma once
// World: the scenes, the frame loop and its clocks, routines, delayed calls and
// the systems (physics, navigation, tweens, ...) it drives. One world is
// current at a time; components reach it through World::Current() or their
// own world().
//
// One frame (Step):
//   1. pending Starts
//   2. zero or more physics steps: FixedUpdate, the systems' fixed-step hooks
//      (physics, triggers), routines waiting for a physics step
//   3. Update
//   4. the systems' frame hooks (animators, navigation agents)
//   5. routines waiting for a frame, for seconds or for a condition
//   6. delayed calls
//   7. LateUpdate
//   8. the systems' late hooks (tweens)
//   9. the systems' render hooks
//  10. end of frame: routines waiting for it, then deferred destruction
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

// A world-wide service driven by the frame loop (physics, navigation,
// animation, rendering). Systems are created on demand by type.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void FrameUpdate(float /*dt*/) {}
    // After LateUpdate: what moves objects after the game's own code (tweens).
    virtual void LateFrameUpdate(float /*dt*/) {}
    virtual void Render() {}
    // Called before an object's components are destroyed at the end of a frame.
    virtual void ObjectDestroyed(GameObject& /*object*/) {}
    // Called once a component or an object is dead (after OnDestroy), so a
    // system lets go of what it holds on it.
    virtual void TargetDestroyed(const Object& /*target*/) {}
    // The world is going away: called before its scenes are torn down, while
    // every object still exists.
    virtual void WorldClosing() {}
    int order = 0;  // lower runs first within each hook
};

struct DelayedCall {
    std::shared_ptr<LifeToken> owner;
    const Component* ownerPtr = nullptr;
    double due = 0.0;
    double repeat = -1.0;  // < 0: once
    std::function<void()> call;
    bool cancelled = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    static World& Get();  // throws when there is no world

    // Runs one frame of deltaTime game seconds.
    void Step(float deltaTime);
    // Runs frames of dt until seconds have passed.
    void Run(double seconds, float dt);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // Whether a front end draws this world (true unless told otherwise). The
    // headless game's is not drawn: what only shows (visibility of renderers
    // no component hears, a drawn view cone) need not be worked out there.
    void SetDrawn(bool drawn) { drawn_ = drawn; }
    bool drawn() const { return drawn_; }

    // Scenes.
    Scene& CreateScene(std::string name);
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* FindScene(std::string_view name) const;
    // The scene of objects kept across scene loads.
    Scene& DontDestroyOnLoadScene();
    void DontDestroyOnLoad(GameObject& root);
    // Loaders build a named scene's objects; the content layer registers one.
    using SceneLoader = std::function<void(Scene& scene, const std::string& name)>;
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

    // Objects.
    void Destroy(Object* object);
    void Destroy(Object* object, float delaySeconds);
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // Moves a detached tree (a template that nothing else keeps) into scene as
    // a root, without copying; the content loader builds scene files this way.
    GameObject* AddRoot(Scene& scene, std::unique_ptr<GameObject> root);
    GameObject* Find(std::string_view name) const;  // first active object of that name
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Application events to every active and enabled component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // Systems.
    template <class T> T& GetSystem();
    template <class T> T* FindSystem() const;

    // Routines and delayed calls (components call these through their helpers).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    void AddDelayedCall(DelayedCall call) { delayed_.push_back(std::move(call)); }
    void CancelDelayedCalls(const Component& owner);
    bool HasDelayedCalls(const Component& owner) const;
    size_t RoutineCount() const;

    // Internal bookkeeping used by GameObject and Component.
    void Register(Component& c);
    void Unregister(Component& c);
    size_t LiveComponentCount() const { return liveCount_; }

private:
    template <class Fn> void ForEachLive(Fn&& fn);
    void NotifyTargetDestroyed(const Object& target);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original);
    GameObject* Attach(std::unique_ptr<GameObject> copy, Transform* parent);
    void RunStarts();
    void RunRoutines(WaitKind phase);
    void RunDelayedCalls();
    void EndFrame();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void CompactLive();
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const;
    void ResumeRoutine(const std::shared_ptr<RoutineState>& s);
    void ProcessSceneOps();

    TimeState time_;
    bool drawn_ = true;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* dontDestroyScene_ = nullptr;
    SceneLoader sceneLoader_;
    struct SceneOp {
        std::string name;
        LoadSceneMode mode;
        Scene* unload = nullptr;
        std::shared_ptr<AsyncOperation> op;
        int stage = 0;
    };
    std::vector<SceneOp> sceneOps_;

    std::vector<Component*> live_;
    size_t liveCount_ = 0;
    bool liveHoles_ = false;
    // Each queued Start keeps its component's life token: a component added and
    // destroyed within one frame is freed before the next start phase reads it.
    struct PendingStart {
        Component* component;
        std::shared_ptr<LifeToken> token;
    };
    std::vector<PendingStart> pendingStart_;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<DelayedCall> delayed_;

    struct PendingDestroy {
        Object* object;
        std::shared_ptr<LifeToken> token;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroy_;

    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;
    World* previous_ = nullptr;
};

// Unity-style free helpers over the current world.
inline void Destroy(Object* object) { World::Get().Destroy(object); }
inline void Destroy(Object* object, float delay) { World::Get().Destroy(object, delay); }
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return World::Get().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr) {
    return World::Get().Instantiate(original, position, rotation, parent);
}
inline void DontDestroyOnLoad(GameObject& root) { World::Get().DontDestroyOnLoad(root); }

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& o) {
            for (auto* c : o.GetComponents<T>()) out.push_back(c);
        },
        includeInactive);
    return out;
}

template <class T> T& World::GetSystem() {
    auto it = systems_.find(typeid(T));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systemOrder_.push_back(sys.get());
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](WorldSystem* a, WorldSystem* b) { return a->order < b->order; });
    systems_.emplace(typeid(T), std::move(sys));
    return ref;
}

template <class T> T* World::FindSystem() const {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
}

}  // namespace engine
