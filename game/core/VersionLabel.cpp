#include "game/core/VersionLabel.h"

#include "engine/scene/World.h"
#include "game/core/Device.h"

namespace game {

void VersionLabel::Awake() {
    if (!Device::isDevelopmentBuild()) engine::Destroy(&gameObject());
}

void VersionLabel::Start() { text = Device::version(); }

}  // namespace game
