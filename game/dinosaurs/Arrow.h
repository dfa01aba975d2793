#pragma once
// Arrow: the guide arrow on the ground. It travels with the keeper and
// stretches from there to its target: the next thing to buy, or the target of
// the running tutorial step (then a marker hovers over the target too). The
// texture repeats once per 1.5 units of length through the material's
// "_Tiling" parameter. Close to its target (under 3 units) it hides.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

class Arrow : public engine::Component {
public:
    static Arrow* instance;

    // Authored.
    engine::Ref<engine::GameObject> arrowAbove;          // hovers over a tutorial target
    engine::Ref<engine::Transform> enclosurePurchase;    // the tutorial's first target
    // State.
    engine::Ref<engine::Transform> targetTransform;      // shown now, or none
    engine::Ref<engine::Transform> nonTutorialTarget;    // the purchase target
    engine::Ref<engine::Transform> tutorialStartTile;    // the tutorial's first spot, set by that spot
    engine::Ref<engine::GameObject> arrowModel;          // the first child: the stretched mesh
    bool isOnTutorial = false;
    engine::MaterialPropertyBlock sharderMPB;
    engine::Ref<engine::Renderer> shaderRenderer;
    bool disableLook = false;

    static constexpr float HideDistance = 3.0f;
    static constexpr float TileLength = 1.5f;
    static constexpr float AboveHeight = 4.0f;
    static constexpr float HandOverDistance = 6.0f;
    static constexpr double ReplanInterval = 0.25;  // seconds between looks at the way
    static constexpr float CornerReached = 0.5f;    // a corner this close is passed
    static constexpr float MinLength = 1.0f;        // the shortest arrow along a way

    void SetArrowTransform(engine::Transform* target);
    void SetTargetTutorial(engine::Transform* target);
    void GetBackToNormal();
    void EnableDisableArrowModel(bool onOff);

    Arrow() = default;
    Arrow(const Arrow&) = default;
    ~Arrow() override { OnDestroy(); }
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    std::string TypeName() const override { return "Arrow"; }

private:
    void Look();
    glm::vec3 WayTo(const glm::vec3& from, const glm::vec3& to);
    void ShowModel(bool show);

    std::vector<glm::vec3> way_;  // corners of the walkable way to the target
    engine::Ref<engine::Transform> plannedFor_;
    double plannedAt_ = -1.0;
};

}  // namespace game
