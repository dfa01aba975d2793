#pragma once
// Every authored type of the engine and the game registered, for tests that
// load the demo park's own files, which use them all. Only the game's test
// programs link every game folder, so only they may include this.
#include <filesystem>
#include <memory>

#include "engine/anim/AnimContent.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineMethods.h"
#include "engine/nav/NavContent.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContent.h"
#include "game/core/CoreContent.h"
#include "game/dinosaurs/ArrowContent.h"
#include "game/dinosaurs/DinosaursContent.h"
#include "game/park/ParkContent.h"
#include "game/player/PlayerContent.h"
#include "game/progression/ProgressionContent.h"
#include "game/ui/UiContent.h"
#include "game/world/WorldContent.h"

namespace testsupport {

inline void RegisterAllContent(engine::ComponentRegistry& registry) {
    engine::RegisterEngineMethods();
    engine::RegisterPhysicsContent(registry);
    engine::RegisterRenderContent(registry);
    engine::RegisterAnimContent(registry);
    engine::RegisterUiContent(registry);
    game::RegisterCoreContent(registry);
    game::RegisterPlayerContent(registry);
    game::RegisterDinosaursContent(registry);  // the keeper carries the charm beam
    engine::RegisterNavContent(registry);
    game::RegisterArrowContent(registry);
    game::RegisterParkContent(registry);
    game::RegisterProgressionContent(registry);
    game::RegisterWorldContent(registry);
    game::RegisterUiContent(registry);
}

// The demo park's content folder in the source tree, read with `registry`
// (every type registered in it first).
inline std::unique_ptr<engine::ContentLoader> LoadDemoContent(engine::ComponentRegistry& registry) {
    RegisterAllContent(registry);
    return std::make_unique<engine::ContentLoader>(std::filesystem::path(SAURPARK_SOURCE_DIR) / "content", registry);
}

}  // namespace testsupport
