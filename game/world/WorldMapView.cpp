#include "game/world/WorldMapView.h"

#include <algorithm>
#include <cstdlib>

#include "engine/tween/Ease.h"

namespace game {

int WorldMapView::SlotOf(const std::string& state) {
    static const std::string prefix = "to_level";
    if (state.rfind(prefix, 0) != 0) return 0;
    const int slot = std::atoi(state.c_str() + prefix.size());
    return slot > 0 ? slot : 0;
}

// Shown again, the view starts where the selected slot's state left it.
void WorldMapView::OnEnable() {
    state_.clear();
    fromPosition_ = transform().position();
    fromRotation_ = transform().rotation();
}

void WorldMapView::LateUpdate() {
    if (!animator) return;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    if (!info.valid) return;
    if (info.name != state_) {
        state_ = info.name;
        fromPosition_ = transform().position();
        fromRotation_ = transform().rotation();
    }
    Place(SlotOf(info.name), std::clamp(info.normalizedTime, 0.0f, 1.0f));
}

void WorldMapView::Place(int slot, float t) {
    if (slot < 1 || slot > static_cast<int>(viewPoints.size())) return;
    const engine::Transform* to = viewPoints[static_cast<size_t>(slot - 1)].Get();
    if (!to) return;
    const float eased = engine::EaseValue(engine::Ease::InOutCubic, t);
    transform().SetPosition(glm::mix(fromPosition_, to->position(), eased));
    transform().SetRotation(glm::slerp(fromRotation_, to->rotation(), eased));
}

}  // namespace game
