#pragma once
// DinosaurBrain: the behaviour of a dinosaur. It runs a state machine whose
// first state it picks whenever it is switched on, watches for the keeper
// coming close to a wild dinosaur (which then flees), and keeps a wild
// dinosaur's loop of pattern points on walkable ground.
//
// Wild behaviour (IdleState, WanderState, EscapeState) and the tamed one
// (FollowState, GoToEnclosureState, WanderInCage, SleepState) both live
// here; an enclosure is seen through ICage, which the park implements.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/dinosaurs/IState.h"
#include "game/dinosaurs/StateMachine.h"

namespace game {

class Dinosaur;
class WanderState;
class EscapeState;

class DinosaurBrain : public engine::Component {
public:
    static constexpr int NoPoint = std::numeric_limits<int>::max();
    static constexpr const char* PatternPointsMissing = "<color=red>Error: </color>Pattern points not found";
    static constexpr float EngageCooldown = 1.0f;
    static constexpr float FirstPatternCheckDelay = 1.0f;
    static constexpr float FindClosestDelay = 1.0f;
    static constexpr float MovingThreshold = 0.1f;
    static constexpr float PatternSampleDistance = 1.0f;

    // A stand-in for the state a tamed dinosaur follows the keeper in
    // (FollowState when not set), so the routing can be watched on its own.
    struct FriendlyStateMakers {
        std::function<std::shared_ptr<IState>(DinosaurBrain&)> follow;
    };
    static FriendlyStateMakers& FriendlyStates();

    // Authored.
    engine::Ref<engine::Transform> patternPointsParent;
    int cagedLayer = 9;
    engine::Ref<engine::Text> debugTMP;
    bool isFriendlyDino = false;

    // Found at creation and on the first frame.
    StateMachine stateMachine;
    engine::Ref<Dinosaur> dinosaur;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::NavMeshObstacle> obstacle;
    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::Transform>> patternPoints;
    int playerLayer = 0;  // mask of the "Player" layer
    std::array<engine::Collider*, 1> overlapSphereColliders{};

    // State.
    glm::vec3 habitatPos{0.0f};
    glm::vec3 localScaleStart{1.0f};
    bool isMoving = false;
    bool isAlerted = false;
    bool onScreen = false;
    bool canEngage = true;
    float patternMemoryX = std::numeric_limits<float>::quiet_NaN();
    float patternMemoryZ = std::numeric_limits<float>::quiet_NaN();

    // Accessors.
    engine::NavMeshAgent* Agent() const { return agent.Get(); }
    engine::Animator* Anim() const { return anim.Get(); }
    StateMachine& Machine() { return stateMachine; }
    Dinosaur* GetDinosaur() const { return dinosaur.Get(); }
    glm::vec3 HabitatPos() const { return habitatPos; }
    engine::NavMeshObstacle* Obstacle() const { return obstacle.Get(); }
    const std::vector<engine::Ref<engine::Transform>>& PatternPoints() const { return patternPoints; }
    bool IsFriendlyDino() const { return isFriendlyDino; }
    void IsFriendlyDino(bool value) { isFriendlyDino = value; }
    bool IsAlerted() const { return isAlerted; }
    void IsAlerted(bool value) { isAlerted = value; }
    bool OnScreen() const { return onScreen; }
    void OnScreen(bool value) { onScreen = value; }

    // Makes following the keeper current (a tamed dinosaur joined the team).
    void Restart();
    void CooldownAfterEngage();
    engine::Routine CheckPatternPoints(float delay);
    bool IsPatternPointsAccessible(engine::Transform*& whichOneIsNot);
    void MovePatternPoints(const glm::vec3& direction, float multiplier);
    // Gives the brain a loop (and collects its points).
    void SetPatternPointsParent(engine::Transform* parent);

    // The transitions the states share.
    void GoIdle();                                 // IdleState, not in a cage
    void GoIdleInCage(engine::Component* enclosure);
    void GoWander();
    void GoFollow();
    void GoWanderInCage(engine::Component* enclosure);
    void GoSleep(engine::Component* enclosure);

    // Blends the agent's speed toward target (frame time x acceleration).
    void BlendSpeed(float target);
    // The keeper, or null when there is none.
    engine::Transform* Keeper() const;
    int PatternCount() const { return static_cast<int>(patternPoints.size()); }
    glm::vec3 PatternPoint(int index) const;
    // The name of the current state's class, "" without one.
    std::string StateName() const;
    // The tagged main camera; without one, the camera named "Main Camera",
    // looked for by name once (a walk over every object) and kept.
    engine::Camera* MainCamera();

    // The timed steps of the states, run on the brain so they outlive them.
    engine::Routine FindClosest(std::weak_ptr<WanderState> state, float delay);

    static int Modulo(int x, int m) { return ((x % m) + m) % m; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "DinosaurBrain"; }

private:
    void Engage();
    engine::Routine Cooldown(float waitTime);
    void ChooseFirstState();

    engine::Ref<engine::Transform> alarmedBy_;  // the keeper collider's object, when no PlayerMove exists
    bool searchedForCamera_ = false;
    engine::Ref<engine::Camera> namedCamera_;
};

}  // namespace game
