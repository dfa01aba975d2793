#include "game/ui/GameContent.h"

#include "engine/anim/AnimContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineMethods.h"
#include "engine/nav/NavContent.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContent.h"
#include "game/collection/CollectionContent.h"
#include "game/collection/SpecialDinosaurContent.h"
#include "game/core/CoreContent.h"
#include "game/dinosaurs/ArrowContent.h"
#include "game/dinosaurs/DinosaursContent.h"
#include "game/park/ParkContent.h"
#include "game/player/PlayerContent.h"
#include "game/progression/ProgressionContent.h"
#include "game/ui/UiContent.h"
#include "game/world/WorldContent.h"

namespace game {

void RegisterGameContent(engine::ComponentRegistry& registry) {
    // The audio source is the list's first type: finding it means the list ran.
    if (registry.Find(typeid(engine::AudioSource))) return;
    engine::RegisterEngineMethods();
    // The audio module sits below the content layer, so its one authored
    // component is registered here.
    registry.Component<engine::AudioSource>("AudioSource").Field("volume", &engine::AudioSource::volume, {0, 1});
    engine::RegisterPhysicsContent(registry);
    engine::RegisterNavContent(registry);
    engine::RegisterAnimContent(registry);
    engine::RegisterRenderContent(registry);
    engine::RegisterUiContent(registry);
    RegisterCoreContent(registry);
    RegisterPlayerContent(registry);
    RegisterDinosaursContent(registry);  // the keeper carries the charm beam
    RegisterArrowContent(registry);
    RegisterParkContent(registry);
    RegisterProgressionContent(registry);
    RegisterCollectionContent(registry);
    RegisterSpecialDinosaurContent(registry);
    RegisterWorldContent(registry);
    game::RegisterUiContent(registry);
}

}  // namespace game
