#pragma once
// Visitor: a person walking the park. Sent in with a list of enclosures to
// see, it walks to a free viewing spot of each (strolling between the park's
// strolling points while every spot is taken), watches for maxWaitTime
// seconds (clapping, or sad when the dinosaurs have nothing to eat once the
// opening tutorial is over), throws its enclosure's payment onto the coin
// pile as coins of 5 (what the pile has no room for goes straight into the
// cash), and finally walks to the nearest entrance and leaves.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Binding.h"
#include "engine/content/TemplateRef.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/park/VisitorState.h"

namespace game {

class Enclosure;
class VisitorManager;

class Visitor : public engine::Component {
public:
    static constexpr int CoinValue = 5;
    static constexpr float TurnSpeed = 5.0f;
    static constexpr float MovingThreshold = 0.1f;

    // Authored.
    float maxWaitTime = 2.0f;
    float timeBetweenMoneySpawns = 0.1f;
    engine::TemplateRef cashTemplate;
    engine::Ref<engine::ParticleSystem> sadParticle;
    engine::CallbackList foodBuildingTutorialAction;
    // Found when created.
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;

    // State.
    VisitorState state = VisitorState::Wait;
    int howManyCagesWillVisit = 0;
    float waitTime = 0.0f;
    engine::Ref<VisitorManager> visitorManager;
    bool shouldStart = false;
    engine::Ref<Enclosure> lastVisitedEnclosure;
    engine::Ref<Enclosure> currentEnclosure;
    std::vector<engine::Ref<Enclosure>> enclosuresToVisit;
    int queueIndex = -1;

    int HowManyCagesWillVisit() const { return howManyCagesWillVisit; }
    void SetHowManyCagesWillVisit(int value) { howManyCagesWillVisit = value; }
    const std::vector<engine::Ref<Enclosure>>& EnclosuresToVisit() const { return enclosuresToVisit; }

    // Fills the list with howManyCagesWillVisit picks of the manager.
    void InitializeEnclosures();
    bool IsWatching() const { return watching_; }

    nlohmann::json Report() const;

    Visitor() = default;
    Visitor(const Visitor& other);
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    std::string TypeName() const override { return "Visitor"; }

private:
    bool SelectEnclosureToVisit();
    void SelectDestination(const glm::vec3& target);
    bool Arrived() const;
    void Patrol();
    void Leave();
    void LeaveSpot(bool paid);
    engine::Routine Watch();
    void ThrowOne(Enclosure& enclosure);

    bool watching_ = false;
    int reserved_ = 0;  // pile places promised to coins not yet thrown
    engine::Ref<Enclosure> reservedAt_;
};

}  // namespace game
