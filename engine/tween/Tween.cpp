/*
 * Runs timed animations: a TweenCore reads its start value once its delay is over and then applies
 * an eased mix of start and end at each step. The factories near the end fill in a core and
 * register it with the current world's manager, whose Update advances it through Goto until it
 * finishes. A sequence is a core with a timeline of children; an adopted child leaves the
 * manager's list and is driven by its sequence. Tween handles share the core, so pausing, killing
 * or completing through them sets the flags that Update reads. Finished and killed cores are only
 * marked, and Update later removes them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// ---------------------------------------------------------------- core timing

float TweenCore::TotalDuration() const {
    // Delay plus all passes: delay 1, duration 2 and 3 loops give 7. A sequence's pass lasts until
    // its latest child ends, child delays and loops included.
    float d = duration;
    if (isSequence) {
        d = 0.0f;
        for (auto& it : items) d = std::max(d, it.at + (it.tween ? it.tween->TotalDuration() : 0.0f));
    }
    // An endless tween counts as one pass here, which keeps the length finite for a sequence that
    // contains it.
    int n = loops < 0 ? 1 : std::max(loops, 1);
    return delay + d * static_cast<float>(n);
}

namespace {

// Length of a single pass, without the tween's own delay or loops. A sequence's duration field is
// not used; its length follows from its items and grows as they are added.
float OneLoop(const TweenCore& t) {
    if (!t.isSequence) return t.duration;
    float d = 0.0f;
    for (auto& it : t.items) d = std::max(d, it.at + (it.tween ? it.tween->TotalDuration() : 0.0f));
    return d;
}

void SequenceGoto(TweenCore& seq, float time) {
    // The timeline went back before a tween's start (a restarted or yoyo pass): it
    // returns to its start values, which it keeps from its first start. Latest
    // first, so a tween that starts where an earlier one ended does not override
    // the earlier one's values below.
    for (size_t i = seq.items.size(); i-- > 0;) {
        auto& item = seq.items[i];
        if (!item.tween || item.tween->killed || item.tween->TargetGone() || time - item.at >= 0.0f) continue;
        TweenCore& child = *item.tween;
        // Going to exactly child.delay applies progress 0. It also leaves elapsed equal to delay,
        // so the child is not rewound again on the next step.
        if (child.begun && child.elapsed > child.delay) TweenManager::Goto(child, child.delay);
    }
    // Items are visited in order of start time, so where two children write the same value, the
    // one that starts later wins.
    for (auto& item : seq.items) {
        if (!item.tween) {
            // The small tolerance lets a callback at the very end of the timeline fire despite
            // rounding. fired keeps it from running again until ArmSequenceCallbacks clears it.
            if (!item.fired && time + 1e-6f >= item.at) {
                item.fired = true;
                if (item.callback) item.callback();
            }
            continue;
        }
        TweenCore& child = *item.tween;
        if (child.killed) continue;
        // A child whose target is gone is dropped without its callbacks, and the rest of the
        // sequence plays on.
        if (child.TargetGone()) {
            child.killed = true;
            continue;
        }
        float local = time - item.at;
        if (local < 0.0f) continue;
        // A finished child is left alone while the timeline stays at or past its end. If time is
        // back inside it, as in a yoyo or a new loop, it plays again and its onComplete can fire
        // again.
        if (child.complete) {
            if (local + 1e-6f >= child.TotalDuration()) continue;
            child.complete = false;  // played again by a later pass
        }
        if (TweenManager::Goto(child, local)) {
            child.complete = true;
            if (child.onComplete) child.onComplete();
        }
    }
}

// A new pass re-arms the callbacks (nested sequences' too) when it runs
// forwards; a yoyo pass running backwards fires none.
void ArmSequenceCallbacks(TweenCore& seq, bool forward) {
    // SequenceGoto skips items marked as fired, so setting the mark silences a callback for the
    // whole pass.
    for (auto& item : seq.items) {
        if (!item.tween)
            item.fired = !forward;
        else if (item.tween->isSequence)
            ArmSequenceCallbacks(*item.tween, forward);
    }
}

}  // namespace

// Moves a tween to an absolute time, measured from before its delay, and returns whether that is
// at or past its end. It does not set complete or call onComplete for t; the caller does that when
// the result is true.
bool TweenManager::Goto(TweenCore& t, float elapsed) {
    t.elapsed = elapsed;
    float p = elapsed - t.delay;
    // Still in the delay: nothing is read, applied or reported.
    if (p < 0.0f) return false;
    // The start value is read at the first step past the delay, not at creation, so a delayed
    // tween starts from wherever its target is by then. begin runs once and before onStart, so a
    // handler that moves the target does not alter the start.
    if (!t.begun) {
        t.begun = true;
        if (t.begin) t.begin();
    }
    if (!t.started) {
        t.started = true;
        if (t.onStart) t.onStart();
    }
    float d = OneLoop(t);
    bool finished = false;
    int loop = 0;
    float local = 1.0f;
    // A pass without length cannot be divided by. It applies its end state at once and finishes,
    // unless it loops forever.
    if (d <= 1e-6f) {
        finished = t.loops >= 0;
    } else {
        // With d = 2 and 3 loops, p = 5 is loop 2 at local 0.5. At p = 6 the loop would be 3, so
        // the tween finishes, held at the end of loop 2. The tolerance keeps a time just short of
        // a boundary, through rounding, from staying in the old pass.
        loop = static_cast<int>(std::floor(p / d + 1e-6f));
        if (t.loops >= 0 && loop >= std::max(t.loops, 1)) {
            finished = true;
            loop = std::max(t.loops, 1) - 1;
            local = 1.0f;
        } else {
            // The tolerance above can round up to a pass that has not quite begun, which makes the
            // difference slightly negative; the clamp turns that into 0.
            local = std::clamp((p - loop * d) / d, 0.0f, 1.0f);
        }
    }
    // Odd yoyo passes run backwards. A yoyo with 2 loops therefore finishes with progress 0, back
    // on its start value.
    float progress = (t.loopType == LoopType::Yoyo && (loop % 2) == 1) ? 1.0f - local : local;
    if (t.isSequence) {
        // For a sequence the eased progress is a position on the timeline, so its ease bends the
        // timing of all its children.
        SequenceGoto(t, EaseValue(t.ease, progress) * d);
    } else if (t.apply) {
        t.apply(EaseValue(t.ease, progress));
    }
    if (t.onUpdate) t.onUpdate();
    return finished;
}

// Jumps to the end, then reports completion and the kill, in that order. It works on the core
// alone, so it also serves handles.
void TweenManager::CompleteNow(TweenCore& t) {
    if (t.complete || t.killed) return;
    if (t.TargetGone()) {
        t.killed = true;
        return;
    }
    // An endless tween has no end to go to, so its current settings are cut to one pass.
    if (t.loops < 0) t.loops = 1;
    // The small excess carries the time past the end despite rounding.
    Goto(t, t.TotalDuration() + 1e-4f);
    // Callbacks run by Goto may themselves have completed or killed this tween; without this
    // second check they would be reported twice.
    if (t.complete || t.killed) return;
    t.complete = true;
    if (t.onComplete) t.onComplete();
    if (t.onKill) t.onKill();
}

// Stops the tween where it is: the last applied value stays and onComplete does not run.
void TweenManager::KillNow(TweenCore& t) {
    if (t.complete || t.killed) return;
    t.killed = true;
    if (t.onKill) t.onKill();
}

// ---------------------------------------------------------------- manager

void TweenManager::Add(const std::shared_ptr<TweenCore>& t) {
    // Lets Update recognize a tween made in the current frame and give it no time yet.
    t->createdFrame = world_.time().frameCount;
    tweens_.push_back(t);
}

void TweenManager::Update(float dt) {
    uint64_t frame = world_.time().frameCount;
    // The count is fixed up front, so tweens created by callbacks during this loop wait for the
    // next Update.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, because a callback may add tweens and reallocate the list, or
        // release the last other owner.
        auto t = tweens_[i];
        if (t->complete || t->killed || t->inSequence) continue;
        if (t->TargetGone()) {
            t->killed = true;
            continue;
        }
        if (t->paused) continue;
        // In its creation frame a tween still goes through Goto, with no time added, so without a
        // delay it reads its start value and applies progress 0 right away.
        float add = t->createdFrame == frame ? 0.0f : dt;
        // When a frame crosses from one pass of a looping sequence to the next, the old pass must
        // be finished first, or callbacks and children near its end would be skipped. With d = 1,
        // elapsed 0.95 and a step of 0.1, the timeline goes to 1, the callbacks are armed again,
        // and Goto then lands at 0.05 of the new pass.
        if (t->isSequence && t->loops != 1 && t->begun) {
            float d = OneLoop(*t);
            if (d > 0.0f) {
                int before = static_cast<int>(std::floor((t->elapsed - t->delay) / d + 1e-6f));
                int after = static_cast<int>(std::floor((t->elapsed + add - t->delay) / d + 1e-6f));
                // The end of the last pass is not handled here, since Goto finishes that one
                // itself.
                bool more = t->loops < 0 || after < t->loops;
                if (after > before && more) {
                    bool yoyo = t->loopType == LoopType::Yoyo;
                    // A backward yoyo pass ends at time 0, a forward one at d.
                    SequenceGoto(*t, yoyo && before % 2 == 1 ? 0.0f : d);  // finish the pass that just ended
                    ArmSequenceCallbacks(*t, !yoyo || after % 2 == 0);
                }
            }
        }
        bool finished = Goto(*t, t->elapsed + add);
        // onStart, onUpdate or apply may have killed or completed the tween during Goto.
        if (finished && !t->killed && !t->complete) {
            t->complete = true;
            if (t->onComplete) t->onComplete();
            if (t->onKill) t->onKill();
        }
    }
    // Removal waits until the loop is over, so indices stay valid. Adopted children go too; their
    // sequence's items keep them alive.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](auto& t) { return t->complete || t->killed || t->inSequence; }),
                  tweens_.end());
}

namespace {
// Completes or kills the live tweens that pred accepts and returns how many there were. Children
// of a sequence are passed over, so they can be reached only through the sequence or their own
// handle.
template <class Pred> int ForMatching(std::vector<std::shared_ptr<TweenCore>>& list, Pred pred, bool complete) {
    int count = 0;
    // Copy: completing may create or kill tweens.
    auto copy = list;
    for (auto& t : copy) {
        if (t->complete || t->killed || t->inSequence || !pred(*t)) continue;
        ++count;
        if (complete)
            TweenManager::CompleteNow(*t);
        else
            TweenManager::KillNow(*t);
    }
    return count;
}
}  // namespace

void TweenManager::KillTarget(const Object* target, bool complete) {
    ForMatching(tweens_, [&](TweenCore& t) { return t.target == target; }, complete);
}

// The null check keeps a null target from matching tweens that have none, such as sequences and
// delayed calls.
int TweenManager::Kill(const Object* target, bool complete) {
    return ForMatching(tweens_, [&](TweenCore& t) { return t.target == target && target; }, complete);
}

// An empty id matches nothing, so tweens without an id are not swept up.
int TweenManager::Kill(const std::string& id, bool complete) {
    return ForMatching(tweens_, [&](TweenCore& t) { return !id.empty() && t.id == id; }, complete);
}

int TweenManager::Complete(const std::string& id) { return Kill(id, true); }
int TweenManager::Complete(const Object* target) { return Kill(target, true); }
int TweenManager::KillAll(bool complete) {
    return ForMatching(tweens_, [](TweenCore&) { return true; }, complete);
}

// Paused tweens still count here and in ActiveCount; sequence children do not.
bool TweenManager::IsTweening(const Object* target) const {
    for (auto& t : tweens_)
        if (!t->complete && !t->killed && !t->inSequence && t->target == target && !t->TargetGone()) return true;
    return false;
}

bool TweenManager::IsTweening(const std::string& id) const {
    for (auto& t : tweens_)
        if (!t->complete && !t->killed && !t->inSequence && t->id == id) return true;
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto& t : tweens_)
        if (!t->complete && !t->killed && !t->inSequence) ++n;
    return n;
}

// ---------------------------------------------------------------- handle

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        core_->loops = loops;
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}
// Pointer and token are replaced together, and a null target clears both. This is how a tween made
// from getter and setter functions can be tied to an object.
Tween& Tween::SetTarget(const Object* target) {
    if (core_) {
        core_->target = target;
        core_->targetToken = target ? target->Token() : nullptr;
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (core_) core_->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}
// Acts on the core directly, so it works on a sequence's child as well.
void Tween::Kill(bool complete) {
    if (!core_) return;
    if (complete)
        TweenManager::CompleteNow(*core_);
    else
        TweenManager::KillNow(*core_);
}
void Tween::Complete() {
    if (core_) TweenManager::CompleteNow(*core_);
}
void Tween::Pause() {
    if (core_) core_->paused = true;
}
void Tween::Play() {
    if (core_) core_->paused = false;
}
bool Tween::IsActive() const { return core_ && !core_->complete && !core_->killed && !core_->TargetGone(); }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused; }
// One pass only: delay and loops are not included.
float Tween::Duration() const { return core_ ? OneLoop(*core_) : 0.0f; }
float Tween::Elapsed() const { return core_ ? core_->elapsed : 0.0f; }
const std::string& Tween::Id() const {
    // Gives an empty handle something lasting to refer to.
    static const std::string none;
    return core_ ? core_->id : none;
}

// ---------------------------------------------------------------- sequence

namespace {
// Places a tween on the timeline. Setting inSequence takes it out of the manager's hands; a second
// sequence is refused because two timelines would then move the same core.
void Adopt(TweenCore& seq, const Tween& t, float at) {
    auto& child = t.Core();
    if (!child) return;
    if (child->inSequence) throw std::logic_error("a tween can be in only one sequence");
    child->inSequence = true;
    seq.items.push_back({at, child, {}, false});
    // SequenceGoto relies on this order. The sort is stable, so items with the same start keep the
    // order in which they were added.
    std::stable_sort(seq.items.begin(), seq.items.end(), [](auto& a, auto& b) { return a.at < b.at; });
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    // The end of the timeline so far: tweens of 1 and 2 seconds appended in turn start at 0 and 1.
    // It is read before the new child can lengthen it, and kept so that Join can start another
    // tween alongside.
    float at = OneLoop(*core_);
    core_->lastAppendAt = at;
    Adopt(*core_, t, at);
    return *this;
}
Sequence& Sequence::Join(const Tween& t) {
    // Intervals, callbacks and inserted tweens do not move lastAppendAt, so a Join after them
    // still starts with the last appended tween.
    Adopt(*core_, t, core_->lastAppendAt);
    return *this;
}
Sequence& Sequence::Insert(float at, const Tween& t) {
    Adopt(*core_, t, at);
    return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
    // Everything shifts by the new tween's full length, delay and loops included. lastAppendAt
    // shifts too, so a following Join keeps its partner.
    float shift = t.Core() ? t.Core()->TotalDuration() : 0.0f;
    for (auto& item : core_->items) item.at += shift;
    core_->lastAppendAt += shift;
    Adopt(*core_, t, 0.0f);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    float at = OneLoop(*core_);
    core_->items.push_back({at + seconds, nullptr, {}, true});  // an empty marker stretches the timeline
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    for (auto& item : core_->items) item.at += seconds;
    core_->lastAppendAt += seconds;
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // The end is never before an existing item's start, so pushing at the back keeps the order
    // without a sort.
    core_->items.push_back({OneLoop(*core_), nullptr, std::move(fn), false});
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    core_->items.push_back({at, nullptr, std::move(fn), false});
    std::stable_sort(core_->items.begin(), core_->items.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return *this;
}

// ---------------------------------------------------------------- factories

TweenManager& Tweens::Manager() { return World::Get().GetSystem<TweenManager>(); }

namespace {

// Registers the core before the factory has set begin and apply, which works because they are not
// called until a later Goto. A negative duration becomes 0, which finishes on the first step past
// the delay.
std::shared_ptr<TweenCore> NewCore(float duration, const Object* target = nullptr) {
    auto c = std::make_shared<TweenCore>();
    c->duration = std::max(0.0f, duration);
    if (target) {
        c->target = target;
        c->targetToken = target->Token();
    }
    Tweens::Manager().Add(c);
    return c;
}

template <class V, class Mix>
Tween Generic(std::function<V()> get, std::function<void(V)> set, V to, float duration, Mix mix) {
    // The core has no target, so whatever get and set capture must outlive the tween, unless
    // SetTarget ties it to an object.
    auto c = NewCore(duration);
    // begin writes the start value and apply reads it, so the two closures share it on the heap.
    auto start = std::make_shared<V>();
    c->begin = [get, start] { *start = get(); };
    c->apply = [set, start, to, mix](float e) { set(mix(*start, to, e)); };
    return Tween(c);
}

// e is not clamped, so an ease that goes beyond 1, such as OutBack, overshoots the end value.
template <class V> V Lerp(const V& a, const V& b, float e) { return a + (b - a) * e; }

Tween MoveTween(Transform& t, glm::vec3 to, float duration, bool local) {
    auto c = NewCore(duration, &t);
    auto start = std::make_shared<glm::vec3>();
    // The raw pointer is kept, so the core also has the transform as its target; Update and
    // SequenceGoto test TargetGone before they step it.
    Transform* tr = &t;
    c->begin = [=] { *start = local ? tr->localPosition() : tr->position(); };
    c->apply = [=](float e) {
        glm::vec3 p = Lerp(*start, to, e);
        local ? tr->SetLocalPosition(p) : tr->SetPosition(p);
    };
    return Tween(c);
}

Tween MoveYTween(Transform& t, float to, float duration, bool local) {
    auto c = NewCore(duration, &t);
    auto start = std::make_shared<float>();
    Transform* tr = &t;
    c->begin = [=] { *start = local ? tr->localPosition().y : tr->position().y; };
    c->apply = [=](float e) {
        // The position is read anew at each step and only y replaced, so something else can move x
        // and z at the same time.
        glm::vec3 p = local ? tr->localPosition() : tr->position();
        p.y = Lerp(*start, to, e);
        local ? tr->SetLocalPosition(p) : tr->SetPosition(p);
    };
    return Tween(c);
}

Tween JumpTween(Transform& t, glm::vec3 to, float power, int jumps, float duration, bool local) {
    auto c = NewCore(duration, &t);
    auto start = std::make_shared<glm::vec3>();
    Transform* tr = &t;
    jumps = std::max(1, jumps);
    c->begin = [=] { *start = local ? tr->localPosition() : tr->position(); };
    c->apply = [=](float e) {
        glm::vec3 p = Lerp(*start, to, e);
        // Progress is split into equal hops, each a parabola 4f(1 - f) with its peak of 1 at f =
        // 0.5. With 2 jumps, e = 0.25 gives k = 0.5, so the height is the full power above the
        // straight path; at k = 1 it is back on it.
        float k = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(jumps);
        float f = k - std::floor(k);
        if (k >= static_cast<float>(jumps)) f = 0.0f;
        p.y += power * 4.0f * f * (1.0f - f);
        local ? tr->SetLocalPosition(p) : tr->SetPosition(p);
    };
    c->ease = Ease::Linear;
    return Tween(c);
}

enum class Channel { Position, Scale, Rotation };

glm::vec3 ReadChannel(Transform& t, Channel ch) {
    switch (ch) {
        case Channel::Position: return t.localPosition();
        case Channel::Scale: return t.localScale();
        case Channel::Rotation: return t.localEulerAngles();
    }
    return {};
}

void WriteChannel(Transform& t, Channel ch, glm::vec3 v, const glm::quat& baseRotation) {
    switch (ch) {
        case Channel::Position: t.SetLocalPosition(v); break;
        case Channel::Scale: t.SetLocalScale(v); break;
        // v is an extra turn on top of the base rotation, about the rotated object's own axes.
        case Channel::Rotation: t.SetLocalRotation(baseRotation * QuatFromEuler(v)); break;
    }
}

// Punches and shakes oscillate around the start value and end exactly on it.
Tween Oscillate(Transform& t, float duration, Channel ch, std::function<glm::vec3(float)> offsetAt) {
    auto c = NewCore(duration, &t);
    struct State {
        glm::vec3 start{0.0f};
        glm::quat rot{1, 0, 0, 0};
    };
    auto st = std::make_shared<State>();
    Transform* tr = &t;
    c->begin = [=] {
        // Rotation starts from zero angles because WriteChannel multiplies the offset onto the
        // saved base rotation. The other channels add the offset to the saved value.
        st->start = ch == Channel::Rotation ? glm::vec3(0.0f) : ReadChannel(*tr, ch);
        st->rot = tr->localRotation();
    };
    c->apply = [=](float e) {
        // offsetAt is not consulted at the end, so no rounding residue stays on the transform.
        glm::vec3 off = e >= 1.0f ? glm::vec3(0.0f) : offsetAt(e);
        WriteChannel(*tr, ch, st->start + off, st->rot);
    };
    c->ease = Ease::Linear;
    return Tween(c);
}

Tween Punch(Transform& t, Channel ch, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    float v = static_cast<float>(std::max(1, vibrato));
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return Oscillate(t, duration, ch, [=](float e) {
        // Makes v half swings that fade out linearly. With v = 2, e = 0.25 gives 0.75 of the
        // punch, and e = 0.75 gives -0.25, which elasticity then scales; elasticity 0 removes the
        // backward swings altogether.
        float s = std::sin(e * v * 3.14159265f) * (1.0f - e);
        if (s < 0.0f) s *= elasticity;
        return punch * s;
    });
}

Tween Shake(Transform& t, Channel ch, float duration, glm::vec3 strength, int vibrato, float randomness) {
    int n = std::max(1, vibrato);
    // The points are drawn once, at creation, so a looping shake repeats the same path.
    auto points = std::make_shared<std::vector<glm::vec3>>();
    // 0 keeps to the alternating direction and 180 uses the random one alone.
    float spread = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
    for (int i = 0; i < n; ++i) {
        glm::vec3 dir = Random::OnUnitSphere();
        // Less randomness keeps the shake closer to alternating along the first axis.
        glm::vec3 base = (i % 2 == 0 ? 1.0f : -1.0f) * glm::normalize(strength + glm::vec3(1e-6f));
        // The tiny offset avoids normalizing a zero vector when the two directions cancel out.
        glm::vec3 d = glm::normalize(glm::mix(base, dir, spread) + glm::vec3(1e-6f));
        points->push_back(d * strength);
    }
    points->push_back(glm::vec3(0.0f));
    return Oscillate(t, duration, ch, [=](float e) {
        // Moves in straight lines from point to point, starting at zero. With n = 4, e = 0.625
        // gives k = 2.5, halfway from point 1 to point 2, scaled by the remaining 0.375. The min
        // keeps the index in range if k rounds up to n.
        float k = e * static_cast<float>(n);
        int i = std::min(static_cast<int>(k), n - 1);
        float f = k - static_cast<float>(i);
        glm::vec3 from = i == 0 ? glm::vec3(0.0f) : (*points)[i - 1];
        return Lerp(from, (*points)[i], f) * (1.0f - e);
    });
}

}  // namespace

Tween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return Generic<float>(std::move(get), std::move(set), to, duration, Lerp<float>);
}

Tween Tweens::Int(std::function<int()> get, std::function<void(int)> set, int to, float duration) {
    return Generic<int>(std::move(get), std::move(set), to, duration, [](int a, int b, float e) {
        // The difference is taken in double, so distant ints do not overflow, and the result is
        // rounded to nearest: from 0 to 3, e = 0.5 gives 2.
        return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * e));
    });
}

Tween Tweens::Vector3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration) {
    return Generic<glm::vec3>(std::move(get), std::move(set), to, duration, Lerp<glm::vec3>);
}

Tween Tweens::Vector4(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to, float duration) {
    return Generic<glm::vec4>(std::move(get), std::move(set), to, duration, Lerp<glm::vec4>);
}

Tween Tweens::Quaternion(std::function<glm::quat()> get, std::function<void(glm::quat)> set, glm::quat to,
                         float duration) {
    // Normalizing after the slerp keeps rounding from denting the unit length.
    return Generic<glm::quat>(std::move(get), std::move(set), to, duration,
                              [](glm::quat a, glm::quat b, float e) { return glm::normalize(glm::slerp(a, b, e)); });
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    // There is nothing to apply; the duration is the wait and fn is the completion callback. A
    // plain kill therefore cancels the call, completing early makes it at once, and setting
    // OnComplete on the handle replaces it.
    auto c = NewCore(seconds);
    c->ease = Ease::Linear;
    c->onComplete = std::move(fn);
    return Tween(c);
}

Tween Tweens::Move(Transform& t, glm::vec3 to, float d) { return MoveTween(t, to, d, false); }
Tween Tweens::LocalMove(Transform& t, glm::vec3 to, float d) { return MoveTween(t, to, d, true); }
Tween Tweens::MoveY(Transform& t, float to, float d) { return MoveYTween(t, to, d, false); }
Tween Tweens::LocalMoveY(Transform& t, float to, float d) { return MoveYTween(t, to, d, true); }
Tween Tweens::Jump(Transform& t, glm::vec3 to, float power, int jumps, float d) {
    return JumpTween(t, to, power, jumps, d, false);
}
Tween Tweens::LocalJump(Transform& t, glm::vec3 to, float power, int jumps, float d) {
    return JumpTween(t, to, power, jumps, d, true);
}

Tween Tweens::Scale(Transform& t, glm::vec3 to, float d) {
    auto c = NewCore(d, &t);
    auto start = std::make_shared<glm::vec3>();
    Transform* tr = &t;
    c->begin = [=] { *start = tr->localScale(); };
    c->apply = [=](float e) { tr->SetLocalScale(Lerp(*start, to, e)); };
    return Tween(c);
}
Tween Tweens::Scale(Transform& t, float to, float d) { return Scale(t, glm::vec3(to), d); }

// The slerp takes the shorter way round, so a target three quarters of a turn away is reached by a
// quarter turn in the other direction.
Tween Tweens::Rotate(Transform& t, glm::quat to, float d) {
    auto c = NewCore(d, &t);
    auto start = std::make_shared<glm::quat>();
    Transform* tr = &t;
    c->begin = [=] { *start = tr->rotation(); };
    c->apply = [=](float e) { tr->SetRotation(glm::normalize(glm::slerp(*start, to, e))); };
    return Tween(c);
}
Tween Tweens::Rotate(Transform& t, glm::vec3 euler, float d) { return Rotate(t, QuatFromEuler(euler), d); }
// Same as Rotate, but relative to the parent: it reads and writes the local rotation.
Tween Tweens::LocalRotate(Transform& t, glm::vec3 euler, float d) {
    auto c = NewCore(d, &t);
    auto start = std::make_shared<glm::quat>();
    glm::quat to = QuatFromEuler(euler);
    Transform* tr = &t;
    c->begin = [=] { *start = tr->localRotation(); };
    c->apply = [=](float e) { tr->SetLocalRotation(glm::normalize(glm::slerp(*start, to, e))); };
    return Tween(c);
}

Tween Tweens::PunchPosition(Transform& t, glm::vec3 p, float d, int v, float el) { return Punch(t, Channel::Position, p, d, v, el); }
Tween Tweens::PunchScale(Transform& t, glm::vec3 p, float d, int v, float el) { return Punch(t, Channel::Scale, p, d, v, el); }
Tween Tweens::PunchRotation(Transform& t, glm::vec3 p, float d, int v, float el) { return Punch(t, Channel::Rotation, p, d, v, el); }
Tween Tweens::ShakePosition(Transform& t, float d, glm::vec3 s, int v, float r) { return Shake(t, Channel::Position, d, s, v, r); }
Tween Tweens::ShakeScale(Transform& t, float d, glm::vec3 s, int v, float r) { return Shake(t, Channel::Scale, d, s, v, r); }
Tween Tweens::ShakeRotation(Transform& t, float d, glm::vec3 s, int v, float r) { return Shake(t, Channel::Rotation, d, s, v, r); }

Sequence Tweens::NewSequence() {
    // The length comes from the items, so the duration stays 0. An empty sequence would finish at
    // its first Update, so its items should be added before that runs.
    auto c = NewCore(0.0f);
    c->isSequence = true;
    c->ease = Ease::Linear;
    return Sequence(c);
}

int Tweens::Kill(const Object* target, bool complete) { return Manager().Kill(target, complete); }
int Tweens::Kill(const std::string& id, bool complete) { return Manager().Kill(id, complete); }
int Tweens::Complete(const std::string& id) { return Manager().Complete(id); }
int Tweens::Complete(const Object* target) { return Manager().Complete(target); }
int Tweens::KillAll(bool complete) { return Manager().KillAll(complete); }
bool Tweens::IsTweening(const Object* target) { return Manager().IsTweening(target); }
bool Tweens::IsTweening(const std::string& id) { return Manager().IsTweening(id); }
int Tweens::ActiveCount() { return Manager().ActiveCount(); }

}  // namespace engine
