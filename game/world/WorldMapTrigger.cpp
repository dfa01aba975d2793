#include "game/world/WorldMapTrigger.h"

#include "engine/scene/GameObject.h"

namespace game {

void WorldMapTrigger::Awake() { opener = gameObject().GetComponentInParent<WorldMapOpener>(true); }

void WorldMapTrigger::OpenUI() {
    if (opener) opener->Open();
}

}  // namespace game
