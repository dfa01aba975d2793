#pragma once
// DiscoveryUI: the panel announcing a discovered landmark, "<name>
// Discovered". It closes itself 2 s after it is shown.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace game {

class DiscoveryUI : public engine::Component {
public:
    static constexpr float ShowTime = 2.0f;
    static constexpr const char* Suffix = " Discovered";

    engine::Ref<engine::Text> discoverText;  // authored

    void SetText(const std::string& name);

    void OnEnable() override;
    std::string TypeName() const override { return "DiscoveryUI"; }

private:
    void ClosePanel();
};

}  // namespace game
