#include "game/world/SpecialDinoSpawnUI.h"

#include "engine/scene/GameObject.h"

namespace game {

void SpecialDinoSpawnUI::OnEnable() {
    CancelInvoke();
    Invoke(ShowTime, [this] { ClosePanel(); });
}

void SpecialDinoSpawnUI::ClosePanel() { gameObject().SetActive(false); }

void SpecialDinoSpawnUI::SetText(const std::string& name) {
    if (discoverText) discoverText->text = "Alpha " + name + " Arrived";
}

}  // namespace game
