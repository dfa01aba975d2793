#pragma once
// DinosaurStableUIItem: one slot of the stable's panel. Once its kind is
// caught it shows the kind's picture and a ride button; the button shows the
// riding picture (and cannot be pressed) while that kind is the mount.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/SpecialDinosaurType.h"

namespace game {

class DinosaurStableUI;

class DinosaurStableUIItem : public engine::Component {
public:
    // Authored.
    SpecialDinosaurType type = SpecialDinosaurType::None;
    engine::Ref<engine::Image> dinoImage;
    std::string ridingButtonImage;  // sprite of the button while this kind is the mount
    std::string rideButtonImage;    // sprite of the button for a kind that can be chosen
    std::string openedImage;        // the kind's picture once caught
    engine::Ref<DinosaurStableUI> stableUI;
    // The first button among its children, taken on the first frame.
    engine::Ref<engine::Button> button;

    void ChangeButtonImage(bool isRiding);
    bool Available() const;
    nlohmann::json Report() const;

    DinosaurStableUIItem() = default;
    DinosaurStableUIItem(const DinosaurStableUIItem&) = default;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "DinosaurStableUIItem"; }

private:
    void TakeButton();
    engine::EventToken clickToken_ = 0;
    engine::Ref<engine::Button> listened_;
};

}  // namespace game
