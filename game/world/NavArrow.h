#pragma once
// NavArrow: the on-screen arrow that points the keeper to a target off
// screen. It sits on a circle around the screen centre, half a canvas width
// out, turned towards the target; it hides while the target is on screen
// (inside the viewport, in front of the camera) or there is none.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerMove.h"

namespace game {


class NavArrow : public engine::Component {
public:
    static constexpr float RadToDeg = 57.29578f;

    // Authored.
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::GameObject> arrow;         // the rotating part
    engine::Ref<engine::Image> icon;               // the target's picture
    engine::Ref<engine::RectTransform> image;      // the arrow's image, on the circle
    engine::Ref<engine::RectTransform> mainCanvasRect;  // its width sets the circle

    // Taken on the first frame.
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Transform> player;
    engine::Ref<PlayerMove> playerMove;

    void SetTheTarget(engine::Transform* newTarget);
    void ChangeIcon(const std::string& picture);

    // Whether a point counts as on screen for a camera: inside the viewport
    // (its edges included) and in front of it.
    static bool OnScreen(const glm::vec3& viewport) {
        return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f && viewport.z > 0.0f;
    }
    // The arrow's turn about the screen's z axis, in degrees, for a keeper at
    // `keeper` and a target at `target`.
    static float Angle(const glm::vec3& keeper, const glm::vec3& target);
    bool Shown() const { return arrow && arrow->activeSelf(); }
    nlohmann::json Report() const;

    NavArrow() = default;
    NavArrow(const NavArrow&) = default;
    void Start() override;
    void FixedUpdate() override;
    std::string TypeName() const override { return "NavArrow"; }

private:
    void TakeScene();
};

}  // namespace game
