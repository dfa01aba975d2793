#pragma once
// SpecialDinoSpawnUI: the panel announcing an alpha out of its lair, "Alpha
// <name> Arrived". It closes itself 2 s after it is shown.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace game {

class SpecialDinoSpawnUI : public engine::Component {
public:
    static constexpr float ShowTime = 2.0f;

    engine::Ref<engine::Text> discoverText;  // authored

    void SetText(const std::string& name);

    void OnEnable() override;
    std::string TypeName() const override { return "SpecialDinoSpawnUI"; }

private:
    void ClosePanel();
};

}  // namespace game
