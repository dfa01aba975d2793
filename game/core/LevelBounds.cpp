#include "game/core/LevelBounds.h"

#include "game/core/Level.h"

namespace game {
namespace {
LevelBounds* current = nullptr;
}

LevelBounds* LevelBounds::Current() { return current; }

Level* LevelBounds::OwnLevel() const { return GetComponentInParent<Level>(true); }

void LevelBounds::OnEnable() { current = this; }

void LevelBounds::OnDisable() {
    if (current == this) current = nullptr;
}

// A world torn down without lifecycle calls must not leave us current.
LevelBounds::~LevelBounds() { OnDisable(); }

}  // namespace game
