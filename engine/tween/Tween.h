#pragma once
// Tweens: values animated over game time with an ease, driven in the tween
// phase of each frame (after LateUpdate). A tween's clock starts in the frame
// it is created: a 1 s tween made at time T completes in the first frame whose
// time is at least T + 1. Start values are read when the tween starts (after
// its delay), so a tween appended to a sequence starts from where the previous
// one left off.
//
// A tween with a target dies quietly (no callbacks) once the target is
// destroyed; Tweens::Kill(target) ends every tween on a target.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class TweenManager;

enum class LoopType { Restart, Yoyo };

struct TweenCore;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    Tween& SetId(std::string id);
    Tween& SetTarget(const Object* target);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // Ends the tween; with complete it first jumps to its end (callbacks run).
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    bool IsActive() const;  // not yet killed or completed
    bool IsPlaying() const;
    float Duration() const;  // one loop, without delay
    float Elapsed() const;   // since creation, delay included
    const std::string& Id() const;
    explicit operator bool() const { return IsActive(); }

    const std::shared_ptr<TweenCore>& Core() const { return core_; }

protected:
    std::shared_ptr<TweenCore> core_;
};

class Sequence : public Tween {
public:
    using Tween::Tween;
    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);  // starts with the last appended or joined one
    Sequence& Insert(float at, const Tween& t);
    Sequence& Prepend(const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);
};

// Factories and management over the current world's tween manager.
class Tweens {
public:
    // Generic values.
    static Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static Tween Int(std::function<int()> get, std::function<void(int)> set, int to, float duration);
    static Tween Vector3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration);
    static Tween Vector4(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to, float duration);
    static Tween Quaternion(std::function<glm::quat()> get, std::function<void(glm::quat)> set, glm::quat to, float duration);
    // Calls fn after seconds of game time.
    static Tween DelayedCall(float seconds, std::function<void()> fn);

    // Transforms (the transform is the target).
    static Tween Move(Transform& t, glm::vec3 to, float duration);
    static Tween LocalMove(Transform& t, glm::vec3 to, float duration);
    static Tween MoveY(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween Jump(Transform& t, glm::vec3 to, float power, int jumps, float duration);
    static Tween LocalJump(Transform& t, glm::vec3 to, float power, int jumps, float duration);
    static Tween Scale(Transform& t, glm::vec3 to, float duration);
    static Tween Scale(Transform& t, float to, float duration);
    static Tween Rotate(Transform& t, glm::vec3 eulerDegrees, float duration);  // the shortest way
    static Tween LocalRotate(Transform& t, glm::vec3 eulerDegrees, float duration);
    static Tween Rotate(Transform& t, glm::quat to, float duration);
    static Tween PunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchRotation(Transform& t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f);
    static Tween ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f);
    static Tween ShakeRotation(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90.0f);

    static Sequence NewSequence();

    // Management. Each returns how many tweens it affected.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const std::string& id, bool complete = false);
    static int Complete(const std::string& id);
    static int Complete(const Object* target);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static bool IsTweening(const std::string& id);
    static int ActiveCount();

    static TweenManager& Manager();
};

}  // namespace engine
