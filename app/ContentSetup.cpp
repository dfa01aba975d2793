/*
 * Passes the registry on to the game module, which registers the content.
 */
#include "app/ContentSetup.h"

#include "game/ui/GameContent.h"

namespace app {

void RegisterAllContent(engine::ComponentRegistry& registry) { game::RegisterGameContent(registry); }

}  // namespace app
