/*
 * Asks the world in Start to destroy the whole object after lifetime seconds.
 */
#include "game/dinosaurs/DestroyAfter.h"

#include "engine/scene/World.h"

namespace game {

void DestroyAfter::Start() { world().Destroy(&gameObject(), lifetime); }

}  // namespace game
