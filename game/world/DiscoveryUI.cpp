#include "game/world/DiscoveryUI.h"

#include "engine/scene/GameObject.h"

namespace game {

void DiscoveryUI::OnEnable() {
    // A panel shown again while up gets its full two seconds from now.
    CancelInvoke();
    Invoke(ShowTime, [this] { ClosePanel(); });
}

void DiscoveryUI::ClosePanel() { gameObject().SetActive(false); }

void DiscoveryUI::SetText(const std::string& name) {
    if (discoverText) discoverText->text = name + Suffix;
}

}  // namespace game
