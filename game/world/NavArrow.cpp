#include "game/world/NavArrow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/player/PlayerMove.h"

namespace game {

void NavArrow::Start() { TakeScene(); }

void NavArrow::TakeScene() {
    if (!mainCam) mainCam = engine::Camera::main();
    if (!playerMove) playerMove = PlayerMove::Instance();
    if (!player && playerMove) player = &playerMove->transform();
}

void NavArrow::SetTheTarget(engine::Transform* newTarget) { target = newTarget; }

void NavArrow::ChangeIcon(const std::string& picture) {
    if (icon) icon->sprite = picture;
}

float NavArrow::Angle(const glm::vec3& keeper, const glm::vec3& targetPos) {
    glm::vec3 d = keeper - targetPos;
    const float len = glm::length(d);
    if (len > 0.0f) d /= len;
    return -std::atan2(d.x, d.z) * RadToDeg;
}

void NavArrow::FixedUpdate() {
    TakeScene();
    const bool visible = !target || !mainCam || OnScreen(mainCam->WorldToViewportPoint(target->position()));
    if (!arrow) return;
    if (visible) {
        arrow->SetActive(false);
        return;
    }
    arrow->SetActive(true);
    if (image && mainCanvasRect) {
        // The circle fits the canvas's shorter side, so a landscape screen
        // keeps the arrow pointing up or down on screen too.
        const engine::Rect canvas = mainCanvasRect->rect();
        const float h = image->rect().height, w = std::min(canvas.width, canvas.height);
        image->transform().SetLocalPosition({0.0f, h * 0.5f - w * 0.5f, 0.0f});
    }
    if (player)
        arrow->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(Angle(player->position(), target->position())), glm::vec3(0, 0, 1)));
}

nlohmann::json NavArrow::Report() const {
    nlohmann::json j{{"target", target ? nlohmann::json(target->gameObject().name()) : nlohmann::json(nullptr)},
                     {"shown", Shown()}};
    if (Shown() && image) {
        const glm::vec2 c = image->ScreenCenter();
        j["screen"] = {c.x, c.y};
    } else {
        j["screen"] = nullptr;
    }
    if (target && mainCam) {
        const glm::vec3 v = mainCam->WorldToViewportPoint(target->position());
        j["viewport"] = {v.x, v.y, v.z};
    }
    return j;
}

}  // namespace game
