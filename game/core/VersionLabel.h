#pragma once
// VersionLabel: shows the build's version in the text label on its own object
// in development builds, and removes itself from any other build.
#include "engine/scene/Component.h"

namespace game {

class VersionLabel : public engine::Component {
public:
    void Awake() override;
    void Start() override;
};

}  // namespace game
