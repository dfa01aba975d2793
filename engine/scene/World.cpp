#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
}

// The newest world becomes the current one and remembers its predecessor, which the destructor
// puts back if this world is still current.
World::World() {
    previous_ = currentWorld;
    currentWorld = this;
    activeScene_ = &CreateScene("Main");
}

World::~World() {
    // Quiet teardown: everything goes without lifecycle calls, routines first
    // because their frames may refer to components.
    for (auto& s : routines_) s->top = Routine();
    routines_.clear();
    delayed_.clear();
    // Systems hear of the closing while scene objects still exist, and are themselves freed only
    // after the scenes.
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->WorldClosing();
    for (auto& scene : scenes_) scene->roots_.clear();
    scenes_.clear();
    systems_.clear();
    if (currentWorld == this) currentWorld = previous_;
}

World* World::Current() { return currentWorld; }

World& World::Get() {
    if (!currentWorld) throw std::logic_error("there is no current world");
    return *currentWorld;
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
    return *scenes_.back();
}

Scene& World::ActiveScene() {
    // The active scene can be null after an unload, so a new one is made on demand.
    if (!activeScene_) activeScene_ = &CreateScene("Main");
    return *activeScene_;
}

void World::SetActiveScene(Scene& scene) { activeScene_ = &scene; }

Scene* World::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name_ == name && !s->unloading_) return s.get();
    return nullptr;
}

Scene& World::DontDestroyOnLoadScene() {
    if (!dontDestroyScene_) dontDestroyScene_ = &CreateScene("DontDestroyOnLoad");
    return *dontDestroyScene_;
}

void World::DontDestroyOnLoad(GameObject& root) {
    if (root.parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects", &root);
        return;
    }
    Scene& target = DontDestroyOnLoadScene();
    Scene* from = root.scene();
    // A template has no scene to leave, and an object already in the kept scene needs no move.
    if (!from || from == &target) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& p) { return p.get() == &root; });
    if (it == from->roots_.end()) return;
    target.roots_.push_back(std::move(*it));
    from->roots_.erase(it);
    root.SetSceneRecursive(&target);
    // Kept while its scene was still loading (dormant), it wakes now: the kept
    // scene is live, and the load's activation only walks its own roots.
    root.RefreshActive();
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // Only queues the request. Nothing completes before a later ProcessSceneOps, so the caller has
    // time to set the completed callback on the returned operation.
    auto op = std::make_shared<AsyncOperation>();
    sceneOps_.push_back({name, mode, nullptr, op, 0});
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    // Set at once, so FindScene stops returning the scene before its objects are gone. The mode
    // passed below has no effect, because ProcessSceneOps handles an unload before it looks at the
    // mode.
    scene.unloading_ = true;
    sceneOps_.push_back({scene.name_, LoadSceneMode::Additive, &scene, op, 0});
    return op;
}

// Scene operations advance at the start of each frame: a load builds its
// objects on the first frame (progress 0.9) and activates them on the next.
void World::ProcessSceneOps() {
    if (sceneOps_.empty()) return;
    // One operation is handled per frame, in the order of the requests; a load keeps its place at
    // the front until its second stage is over.
    SceneOp& op = sceneOps_.front();
    if (op.unload) {
        // Destroy only queues the roots, so isDone becomes true here while the objects live on
        // until EndFrame of the same step.
        for (auto& root : op.unload->roots_) Destroy(root.get());
        op.op->progress = 1.0f;
        op.op->isDone = true;
        if (activeScene_ == op.unload) activeScene_ = nullptr;
        Scene* gone = op.unload;
        // The shared pointer is copied because erasing the entry ends the life of op. The callback
        // comes last, when the queue is consistent again and can take new requests.
        auto done = op.op;
        sceneOps_.erase(sceneOps_.begin());
        // The scene object itself goes once its roots are destroyed (end of frame).
        gone->loaded_ = false;
        if (done->completed) done->completed(*done);
        return;
    }
    if (op.stage == 0) {
        if (!sceneLoader_) {
            op.op->failed = true;
            op.op->error = "no scene loader is set";
        } else {
            Scene& scene = CreateScene(op.name);
            scene.loaded_ = false;  // objects stay dormant until activation
            op.op->scene = &scene;
            Scene* previousActive = activeScene_;
            activeScene_ = &scene;  // objects the loader creates land in the new scene
            try {
                sceneLoader_(scene, op.name);
                activeScene_ = previousActive;
            } catch (const std::exception& e) {
                // The previous active scene is restored on failure too; otherwise activeScene_
                // would point at the scene erased below.
                activeScene_ = previousActive;
                op.op->failed = true;
                op.op->error = e.what();
                Log::Error("Scene " + op.name + " failed to load: " + e.what());
                scene.roots_.clear();
                scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; }));
                // The half-built scene has been freed, so the operation must not hand its address
                // to the completed callback.
                op.op->scene = nullptr;
            }
        }
        op.op->progress = 0.9f;
        op.stage = 1;
        // A failed load ends in this frame with progress still at 0.9, and has no activation
        // stage.
        if (op.op->failed) {
            op.op->isDone = true;
            auto done = op.op;
            sceneOps_.erase(sceneOps_.begin());
            if (done->completed) done->completed(*done);
        }
        return;
    }
    Scene* scene = op.op->scene;
    // A single-mode load retires the other scenes except the kept one. Their objects are only
    // queued for destruction, so they still exist while the new objects wake up below. An additive
    // load leaves the active scene unchanged.
    if (op.mode == LoadSceneMode::Single) {
        for (auto& s : scenes_)
            if (s.get() != scene && s.get() != dontDestroyScene_ && !s->unloading_) {
                s->unloading_ = true;
                for (auto& root : s->roots_) Destroy(root.get());
            }
        activeScene_ = scene;
    }
    // Must come before the RefreshActive calls, since the scene's objects stay dormant while this
    // is false.
    scene->loaded_ = true;
    // A root's Awake may move it to the kept scene (DontDestroyOnLoad), so walk a
    // snapshot: walking the live list would skip the root after each one that moves.
    std::vector<GameObject*> roots;
    for (auto& root : scene->roots_) roots.push_back(root.get());
    for (GameObject* root : roots) root->RefreshActive();
    op.op->progress = 1.0f;
    op.op->isDone = true;
    auto done = op.op;
    sceneOps_.erase(sceneOps_.begin());
    if (done->completed) done->completed(*done);
}

// ---------------------------------------------------------------- objects

void World::Destroy(Object* object) { Destroy(object, 0.0f); }

void World::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying a transform is not allowed; destroy its object instead", object);
        return;
    }
    // A negative time means the coming EndFrame. With the clock at 2.0, a delay of 0.5 gives 2.5,
    // while zero or a negative delay gives -1. Only the immediate form marks the object as
    // pending.
    double at = delay > 0.0f ? time_.time + delay : -1.0;
    if (at < 0.0) object->destroyPending_ = true;
    // The token is stored beside the pointer, so an object queued twice, or freed along with its
    // parent, is recognized as dead without being touched.
    pendingDestroy_.push_back({object, object->Token(), at});
}

namespace {
// Pairs originals with copies purely by index, so both trees must have the same components and
// children in the same order, which copyTree ensures.
void MapTree(const GameObject& src, GameObject& dst, std::unordered_map<const Object*, Object*>& map) {
    map[&src] = &dst;
    for (size_t i = 0; i < src.components().size(); ++i) map[src.components()[i].get()] = dst.components()[i].get();
    for (size_t i = 0; i < src.children().size(); ++i) MapTree(*src.children()[i], *dst.children()[i], map);
}
}  // namespace

// Copies a tree in three passes: duplicate objects and components, map each original to its copy,
// then redirect the recorded Refs. While the context is installed, the copy constructor of Ref
// records each non-null Ref it copies.
std::unique_ptr<GameObject> World::CloneTree(const GameObject& original) {
    detail::CloneContext ctx;
    detail::CloneContext* outer = detail::CurrentCloneContext();
    detail::CurrentCloneContext() = &ctx;
    // Puts the outer context back even when a component cannot be copied and copyTree throws; a
    // stale pointer to ctx would otherwise remain for the thread.
    struct Restore {
        detail::CloneContext* outer;
        ~Restore() { detail::CurrentCloneContext() = outer; }
    } restore{outer};

    // The copy is built as a detached tree first, so nothing runs until every
    // reference inside it has been pointed at the copy.
    std::function<std::unique_ptr<GameObject>(const GameObject&)> copyTree = [&](const GameObject& src) {
        auto dst = GameObject::CreateTemplate(src.name());
        dst->tag_ = src.tag_;
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        Transform& dt = *dst->transform_;
        dt.SetLocalPosition(src.transform().localPosition());
        dt.SetLocalRotation(src.transform().localRotation());
        dt.SetLocalScale(src.transform().localScale());
        // Starts at 1 because slot 0 holds the transform, which CreateTemplate made and whose
        // local values were copied above.
        for (size_t i = 1; i < src.components_.size(); ++i) {
            const Component& c = *src.components_[i];
            if (!c.cloner_) throw std::logic_error("component " + c.DisplayName() + " cannot be copied");
            auto copy = c.cloner_(c);
            copy->gameObject_ = dst.get();
            // Passed on so that the copy can itself be instantiated later.
            copy->cloner_ = c.cloner_;
            dst->components_.push_back(std::move(copy));
        }
        for (auto& child : src.children_) {
            auto cc = copyTree(*child);
            cc->parent_ = dst.get();
            dst->children_.push_back(std::move(cc));
        }
        return dst;
    };
    std::unique_ptr<GameObject> copy = copyTree(original);
    detail::CurrentCloneContext() = outer;

    std::unordered_map<const Object*, Object*> map;
    MapTree(original, *copy, map);
    // A Ref to something outside the copied tree is not in the map and keeps its original target.
    // The recorded addresses are still good because components live on the heap and only their
    // owning pointers have moved.
    for (auto& f : ctx.fixups) {
        auto it = map.find(f.oldTarget);
        if (it != map.end()) f.patch(f.ref, it->second);
    }
    // Only the root is renamed: Enemy becomes Enemy(Clone), while its children keep their names.
    copy->SetName(copy->name() + "(Clone)");
    return copy;
}

GameObject* World::Attach(std::unique_ptr<GameObject> copy, Transform* parent) {
    GameObject* raw = copy.get();
    Scene* scene = parent ? parent->gameObject().scene() : &ActiveScene();
    if (!scene) throw std::logic_error("cannot instantiate " + raw->name() + " under a template");
    raw->SetSceneRecursive(scene);
    if (parent) {
        raw->parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(copy));
        raw->transform().Reparented();
    } else {
        scene->roots_.push_back(std::move(copy));
    }
    return raw;
}

GameObject* World::AddRoot(Scene& scene, std::unique_ptr<GameObject> root) {
    // A root that already has a parent or a scene would end up with two owners, so it is refused,
    // as is null.
    if (!root || root->parent() || root->scene()) throw std::logic_error("AddRoot takes a detached template root");
    GameObject* raw = root.get();
    raw->SetSceneRecursive(&scene);
    scene.roots_.push_back(std::move(root));
    raw->RefreshActive();
    return raw;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* raw = Attach(CloneTree(original), parent);
    // Keeps the original's world position and rotation under the new parent; scale is not
    // adjusted. Without this step the copied local values are simply read relative to the parent.
    if (parent && worldPositionStays) {
        raw->transform().SetPosition(original.transform().position());
        raw->transform().SetRotation(original.transform().rotation());
    }
    raw->RefreshActive();
    return raw;
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    GameObject* raw = Attach(CloneTree(original), parent);
    // Position and rotation are world values even when a parent is given.
    raw->transform().SetPosition(position);
    raw->transform().SetRotation(rotation);
    raw->RefreshActive();
    return raw;
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // An inactive object hides its whole subtree, so the walk does not descend into it.
        if (!includeInactive && !o.activeInHierarchy()) return;
        fn(o);
        // Going by index lets fn append children, which are then visited in the same walk.
        for (size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (auto& s : scenes_)
        for (size_t i = 0; i < s->roots_.size(); ++i) walk(*s->roots_[i]);
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& o) {
            // The walk cannot stop early, so the guard keeps the first match, with parents coming
            // before their children.
            if (!found && o.name() == name) found = &o;
        },
        false);
    return found;
}

// ---------------------------------------------------------------- live list

void World::Register(Component& c) {
    c.registered_ = true;
    c.liveIndex_ = live_.size();
    live_.push_back(&c);
    ++liveCount_;
    // A component that was enabled before and has already started is not queued, so Start runs
    // once in its life.
    if (!c.started_) pendingStart_.push_back({&c, c.Token()});
}

void World::Unregister(Component& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    // The slot is emptied instead of erased, because ForEachLive may be in the middle of the list
    // and the stored indexes of the others must stay valid.
    live_[c.liveIndex_] = nullptr;
    liveHoles_ = true;
    --liveCount_;
}

// Closes the holes without changing the order: A, null, B becomes A, B, and the index of B drops
// from 2 to 1. EndFrame calls it when no walk over the list is running.
void World::CompactLive() {
    if (!liveHoles_) return;
    size_t out = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (!live_[i]) continue;
        live_[i]->liveIndex_ = out;
        live_[out++] = live_[i];
    }
    live_.resize(out);
    liveHoles_ = false;
}

template <class Fn> void World::ForEachLive(Fn&& fn) {
    // The size is fixed up front, so components registered during the pass wait for a later one.
    // Those that have not started are skipped: one enabled in Update gets its first Update in the
    // next frame, after Start.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_) fn(*c);
    }
}

void World::RunStarts() {
    // Components enabled by a Start start in this same phase.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        // The token is tested before the pointer is used, since the component may have been freed
        // after it was queued.
        if (!pendingStart_[i].token->alive) continue;
        // Copied out because Start may queue more components and move the vector.
        Component* c = pendingStart_[i].component;
        // Skip components that were disabled or destroyed since they were queued.
        if (c->started_) continue;
        bool stillLive = c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c && c->registered_;
        // Dropping the entry loses nothing: started_ is still false, so Register queues the
        // component again when it is next enabled.
        if (!stillLive) continue;
        // Set before the call, so a component queued twice by being disabled and enabled again
        // does not start twice.
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void World::SendApplicationPause(bool paused) {
    ForEachLive([&](Component& c) { c.OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
    ForEachLive([&](Component& c) { c.OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
    ForEachLive([&](Component& c) { c.OnApplicationQuit(); });
}

// ---------------------------------------------------------------- routines

namespace detail {
// Points at the routine now on this thread's stack, or null outside one; ResumeRoutine sets it and
// SuspendCurrent reads it.
RoutineState*& CurrentRoutine() {
    static thread_local RoutineState* current = nullptr;
    return current;
}

void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds, std::function<bool()> until) {
    RoutineState* s = CurrentRoutine();
    if (!s) throw std::logic_error("a routine awaited outside the frame loop; start it with StartRoutine");
    World& w = World::Get();
    // Stores the coroutine that actually suspended, which can be nested inside the top one, so the
    // next resume continues at that point.
    s->leaf = h;
    s->kind = kind;
    s->until = std::move(until);
    // The mark is the step or frame in which the wait began. RunRoutines demands a higher count
    // for fixed-step, frame and timed waits, so these cannot end in the same pass.
    if (kind == WaitKind::FixedStep)
        s->mark = w.time().fixedStepCount;
    else
        s->mark = w.time().frameCount;
    s->resumeAt = w.time().time + seconds;
}
}  // namespace detail

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto s = std::make_shared<RoutineState>();
    s->owner = &owner;
    // The handle is read before the routine is moved into the state, which then owns the coroutine
    // frame.
    s->leaf = routine.Handle();
    s->top = std::move(routine);
    owner.routines_.erase(std::remove_if(owner.routines_.begin(), owner.routines_.end(),
                                         [](auto& r) { return r->done; }),
                          owner.routines_.end());
    owner.routines_.push_back(s);
    routines_.push_back(s);
    // Runs the body up to its first wait within this call, so a routine without waits is already
    // done when its handle is returned.
    ResumeRoutine(s);
    return RoutineHandle(s);
}

void World::ResumeRoutine(const std::shared_ptr<RoutineState>& s) {
    // Saved because a running routine may start another one, which passes through here again
    // before the first has suspended.
    RoutineState* outer = detail::CurrentRoutine();
    detail::CurrentRoutine() = s.get();
    s->running = true;
    // Cleared before resuming, so a routine that suspends without going through SuspendCurrent
    // stays at None and is not resumed by RunRoutines.
    s->kind = WaitKind::None;
    s->leaf.resume();
    s->running = false;
    detail::CurrentRoutine() = outer;
    if (s->top.Done()) {
        s->done = true;
        // The exception lives in the promise inside the coroutine frame, so it is reported before
        // the frame is released below. It is logged instead of passed on, and the frame loop
        // continues.
        if (auto& err = s->top.Handle().promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Log::Error(std::string("Routine failed: ") + e.what(), s->owner);
            } catch (...) {
                Log::Error("Routine failed", s->owner);
            }
        }
        s->top = Routine();
    } else if (s->stopRequested) {
        s->done = true;
        s->top = Routine();
    }
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    if (s->running) {
        // It is on the stack right now; its frame goes once it suspends.
        s->stopRequested = true;
        return;
    }
    s->done = true;
    // Frees the coroutine frame now, which destroys its locals; the finished state stays in
    // routines_ until EndFrame removes it.
    s->top = Routine();
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (auto& s : routines_) n += s->done ? 0 : 1;
    return n;
}

void World::RunRoutines(WaitKind phase) {
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copied shared_ptr keeps the state alive and valid even if a resumed routine starts
        // others and the vector moves.
        auto s = routines_[i];
        if (s->done || s->running) continue;
        bool ready = false;
        switch (s->kind) {
            case WaitKind::FixedStep:
                ready = phase == WaitKind::FixedStep && time_.fixedStepCount > s->mark;
                break;
            case WaitKind::EndOfFrame:
                // There is no mark test here, so a wait begun in Update ends in the same frame.
                ready = phase == WaitKind::EndOfFrame;
                break;
            case WaitKind::Frame:
                ready = phase == WaitKind::Frame && time_.frameCount > s->mark;
                break;
            case WaitKind::Seconds:
                // Even a wait of zero seconds lasts until the next frame. The small tolerance
                // absorbs rounding in the summed clock.
                ready = phase == WaitKind::Frame && time_.frameCount > s->mark && time_.time >= s->resumeAt - 1e-9;
                break;
            case WaitKind::Until:
                // The condition is polled once per frame, and an empty one counts as fulfilled.
                ready = phase == WaitKind::Frame && (!s->until || s->until());
                break;
            case WaitKind::None:
                break;
        }
        // Checked again because the until condition may have stopped this very routine.
        if (ready && !s->done) ResumeRoutine(s);
    }
}

// ---------------------------------------------------------------- delayed calls

void World::CancelDelayedCalls(const Component& owner) {
    // Only sets flags, as this may be called from inside a delayed call; RunDelayedCalls removes
    // the entries after its loop.
    for (auto& d : delayed_)
        if (d.ownerPtr == &owner) d.cancelled = true;
}

bool World::HasDelayedCalls(const Component& owner) const {
    for (auto& d : delayed_)
        if (d.ownerPtr == &owner && !d.cancelled && d.owner->alive) return true;
    return false;
}

void World::RunDelayedCalls() {
    size_t n = delayed_.size();
    for (size_t i = 0; i < n; ++i) {
        if (delayed_[i].cancelled || !delayed_[i].owner->alive) {
            delayed_[i].cancelled = true;
            continue;
        }
        if (time_.time + 1e-9 < delayed_[i].due) continue;
        // Copy the call: running it may add delayed calls and move the vector.
        auto call = delayed_[i].call;
        // Rescheduling comes before the call, so a call that cancels itself keeps its cancelled
        // flag. A late repeating call runs once per frame: due at 1.0 with a repeat of 0.1, at
        // time 1.5 it runs once and is next due at 1.1.
        if (delayed_[i].repeat < 0.0)
            delayed_[i].cancelled = true;
        else
            delayed_[i].due += std::max(delayed_[i].repeat, 1e-6);
        call();
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](auto& d) { return d.cancelled; }),
                   delayed_.end());
}

// ---------------------------------------------------------------- destruction

void World::NotifyTargetDestroyed(const Object& target) {
    // By index: a kill callback may create a system.
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->TargetDestroyed(target);
}

void World::DestroyComponentNow(Component& c) {
    // The order matters: OnDisable and OnDestroy run while Refs to the component still work, then
    // it is marked dead and the systems are told, and only then is it freed.
    if (!c.IsAlive()) return;
    if (c.registered_) {
        Unregister(c);
        c.OnDisable();
    }
    c.StopAllRoutines();
    // OnDestroy is paired with Awake, so a component that never woke gets none.
    if (c.awoken_) c.OnDestroy();
    c.MarkDead();
    NotifyTargetDestroyed(c);
    // Its object stays active, so OnDisable, OnDestroy or a tween's kill callback
    // may have started a routine on it again; none may outlive it.
    c.StopAllRoutines();
    // Looked up after the callbacks, which may have changed the list. The erase frees c, so
    // nothing may use it afterwards.
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject& root) {
    // Deactivate the whole tree first (OnDisable everywhere), then OnDestroy.
    root.destroyPending_ = true;
    root.destroying_ = true;
    root.RefreshActive();
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        for (auto* sys : systemOrder_) sys->ObjectDestroyed(o);
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            c.StopAllRoutines();
            if (c.awoken_ && c.IsAlive()) c.OnDestroy();
        }
        for (size_t i = 0; i < o.children_.size(); ++i) mark(*o.children_[i]);
    };
    // OnDestroy runs for the whole tree before anything in it is marked dead, so each component
    // can still reach the others through Refs.
    mark(root);
    std::function<void(GameObject&)> kill = [&](GameObject& o) {
        for (auto& c : o.components_) {
            c->MarkDead();
            NotifyTargetDestroyed(*c);
        }
        o.MarkDead();
        NotifyTargetDestroyed(o);
        for (auto& ch : o.children_) kill(*ch);
    };
    // The whole tree is marked dead before any memory is released, so Refs into it read null while
    // destructors run.
    kill(root);
    std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
    if (root.parent())
        owner = &root.parent()->children_;
    else if (root.scene())
        owner = &root.scene()->roots_;
    if (owner) {
        auto it = std::find_if(owner->begin(), owner->end(), [&](auto& p) { return p.get() == &root; });
        if (it != owner->end()) {
            // Taken out of the list first, so the list is already consistent when the destructors
            // run at the end of this block. A template root has no such list and stays with its
            // holder.
            std::unique_ptr<GameObject> doomed = std::move(*it);
            owner->erase(it);
        }
    }
}

void World::EndFrame() {
    RunRoutines(WaitKind::EndOfFrame);
    // Destruction may queue more (OnDestroy destroying others); those go too.
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        // At most 16 rounds run, so objects that keep destroying others cannot hang the frame;
        // what is left waits for the next EndFrame.
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroy_) {
            if (p.at >= 0.0 && time_.time + 1e-9 < p.at)
                later.push_back(p);
            else
                due.push_back(p);
        }
        // Replaced before the due entries are handled, so that new requests made by OnDestroy land
        // in the fresh list and are seen in the next round.
        pendingDestroy_ = std::move(later);
        // Only delayed requests are left, and further rounds would not change that.
        if (due.empty()) break;
        for (auto& p : due) {
            if (!p.token || !p.token->alive) continue;
            if (auto* go = dynamic_cast<GameObject*>(p.object))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(p.object))
                DestroyComponentNow(*c);
        }
    }
    // Scenes that finished unloading.
    std::vector<std::shared_ptr<AsyncOperation>> finishedUnloads;
    for (auto it = scenes_.begin(); it != scenes_.end();) {
        Scene* s = it->get();
        if (s->unloading_ && s->roots_.empty() && s != dontDestroyScene_) {
            if (activeScene_ == s) activeScene_ = nullptr;
            // Unloads still queued for this scene (asked twice, or already unloaded by a
            // single-mode load) are done: nothing of it is left to destroy.
            for (auto op = sceneOps_.begin(); op != sceneOps_.end();) {
                if (op->unload != s) {
                    ++op;
                    continue;
                }
                op->op->progress = 1.0f;
                op->op->isDone = true;
                finishedUnloads.push_back(op->op);
                op = sceneOps_.erase(op);
            }
            it = scenes_.erase(it);
        } else {
            ++it;
        }
    }
    // Falls back to the first scene other than the kept one; if there is none, ActiveScene creates
    // one when asked.
    if (!activeScene_) {
        for (auto& s : scenes_)
            if (s.get() != dontDestroyScene_) {
                activeScene_ = s.get();
                break;
            }
    }
    // Their callbacks may queue scene operations, so they run after the walk.
    for (auto& done : finishedUnloads)
        if (done->completed) done->completed(*done);
    // Holes and finished routines are removed here because the frame's passes over both lists are
    // over.
    CompactLive();
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->done; }),
                    routines_.end());
}

// ---------------------------------------------------------------- frame

void World::Step(float deltaTime) {
    // Saved so that stepping one world from within another gives the outer one back afterwards.
    World* outer = currentWorld;
    currentWorld = this;
    time_.realtimeSinceStartup += deltaTime;
    // A long stall is cut to maximumDeltaTime, which also limits the number of fixed steps that
    // follow; the realtime clock above keeps the full value.
    float dt = std::clamp(deltaTime, 0.0f, time_.maximumDeltaTime);
    time_.deltaTime = dt;
    // Moves a fifth of the way towards the new value: 0.010 followed by a frame of 0.020 gives
    // 0.012. The first frame has no past and takes dt as it is.
    time_.smoothDeltaTime = time_.frameCount == 0 ? dt : time_.smoothDeltaTime + (dt - time_.smoothDeltaTime) * 0.2f;
    time_.frameCount++;
    time_.time += dt;

    ProcessSceneOps();
    RunStarts();

    // Physics steps catch the fixed clock up with the frame clock.
    while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
        // With a fixed step of 0.02 and frames of 0.05, the first frame runs two steps, to 0.04,
        // and the second runs three, to 0.10.
        time_.fixedTime += time_.fixedDeltaTime;
        time_.fixedStepCount++;
        time_.inFixedStep = true;
        ForEachLive([](Component& c) { c.FixedUpdate(); });
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FixedStep(time_.fixedDeltaTime);
        RunRoutines(WaitKind::FixedStep);
        time_.inFixedStep = false;
    }

    ForEachLive([](Component& c) { c.Update(); });
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FrameUpdate(dt);
    RunRoutines(WaitKind::Frame);
    RunDelayedCalls();
    ForEachLive([](Component& c) { c.LateUpdate(); });
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->LateFrameUpdate(dt);
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Render();
    EndFrame();
    currentWorld = outer ? outer : this;
}

void World::Run(double seconds, float dt) {
    // The small margin keeps rounding from adding a frame. The loop ends only if dt is positive,
    // since time does not advance otherwise.
    double end = time_.time + seconds - 1e-9;
    while (time_.time < end) Step(dt);
}

// ---------------------------------------------------------------- Time

float Time::time() {
    auto& t = World::Get().time();
    // Inside a fixed step the fixed clock is returned, so the same call fits both FixedUpdate and
    // Update. These accessors throw through World::Get when there is no current world.
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
double Time::timeAsDouble() {
    auto& t = World::Get().time();
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::deltaTime() {
    auto& t = World::Get().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::fixedDeltaTime() { return World::Get().time().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(World::Get().time().fixedTime); }
float Time::smoothDeltaTime() { return World::Get().time().smoothDeltaTime; }
uint64_t Time::frameCount() { return World::Get().time().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Get().time().realtimeSinceStartup); }

}  // namespace engine
