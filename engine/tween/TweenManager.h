#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {

struct SequenceItem {
    float at = 0.0f;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
    bool fired = false;
};

struct TweenCore {
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::string id;
    const Object* target = nullptr;
    std::shared_ptr<LifeToken> targetToken;

    std::function<void()> begin;         // reads start values
    std::function<void(float)> apply;    // eased progress, 0 at start and 1 at the end
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    bool isSequence = false;
    std::vector<SequenceItem> items;
    float lastAppendAt = 0.0f;

    float elapsed = 0.0f;
    uint64_t createdFrame = 0;
    bool begun = false;
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool paused = false;
    bool inSequence = false;

    float TotalDuration() const;  // delay + all loops (infinite loops count once)
    bool TargetGone() const { return targetToken && !targetToken->alive; }
};

// The world's tweens: a system the world creates on the first tween and drives
// after LateUpdate; it kills the tweens of whatever is destroyed.
class TweenManager : public WorldSystem {
public:
    explicit TweenManager(World& world) : world_(world) {}
    void LateFrameUpdate(float dt) override { Update(dt); }
    void TargetDestroyed(const Object& target) override { KillTarget(&target, false); }
    void WorldClosing() override { KillAll(false); }

    void Add(const std::shared_ptr<TweenCore>& t);
    void Update(float dt);
    void KillTarget(const Object* target, bool complete);

    int Kill(const Object* target, bool complete);
    int Kill(const std::string& id, bool complete);
    int Complete(const std::string& id);
    int Complete(const Object* target);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    bool IsTweening(const std::string& id) const;
    int ActiveCount() const;

    // Moves a tween to a point of its own timeline; true once it has finished.
    static bool Goto(TweenCore& t, float elapsed);
    static void CompleteNow(TweenCore& t);
    static void KillNow(TweenCore& t);

private:
    World& world_;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace engine
