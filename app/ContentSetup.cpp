#include "app/ContentSetup.h"

#include "engine/anim/AnimContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineMethods.h"
#include "engine/nav/NavContent.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContent.h"
#include "game/core/CoreContent.h"
#include "game/dinosaurs/DinosaursContent.h"
#include "game/dinosaurs/ArrowContent.h"
#include "game/park/ParkContent.h"
#include "game/player/PlayerContent.h"
#include "game/progression/ProgressionContent.h"
#include "game/ui/UiContent.h"
#include "game/world/WorldContent.h"

namespace app {

void RegisterAllContent(engine::ComponentRegistry& registry) {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineMethods();
    // The audio module sits below the content layer, so its one authored
    // component is registered here.
    registry.Component<engine::AudioSource>("AudioSource").Field("volume", &engine::AudioSource::volume);
    engine::RegisterPhysicsContent(registry);
    engine::RegisterNavContent(registry);
    engine::RegisterAnimContent(registry);
    engine::RegisterRenderContent(registry);
    engine::RegisterUiContent(registry);
    game::RegisterCoreContent(registry);
    game::RegisterPlayerContent(registry);
    game::RegisterDinosaursContent(registry);
    game::RegisterArrowContent(registry);
    game::RegisterParkContent(registry);
    game::RegisterProgressionContent(registry);
    game::RegisterWorldContent(registry);
    game::RegisterUiContent(registry);
}

}  // namespace app
