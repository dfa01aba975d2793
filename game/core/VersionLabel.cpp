/*
 * Awake asks for the object's destruction outside development builds; in a development build Start
 * writes the device version into the Text on the same object, or logs an error without one.
 */
#include "game/core/VersionLabel.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/core/Device.h"

namespace game {

void VersionLabel::Awake() {
    if (!Device::isDevelopmentBuild()) engine::Destroy(&gameObject());
}

void VersionLabel::Start() {
    if (!Device::isDevelopmentBuild()) return;  // going at the end of this frame
    auto* label = gameObject().GetComponent<engine::Text>();
    if (!label) {
        engine::Log::Error("VersionLabel needs a Text on its object", this);
        return;
    }
    label->text = Device::version();
}

}  // namespace game
