#pragma once
// VersionLabel: shows the build's version in development builds and removes
// itself from any other build.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class VersionLabel : public engine::Component {
public:
    // The label's text.
    std::string text;

    void Awake() override;
    void Start() override;
};

}  // namespace game
