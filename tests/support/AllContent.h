#pragma once
// Every authored type of the engine and the game registered, for tests that
// load the demo park's own files, which use them all. Only the game's test
// programs link every game folder, so only they may include this.
#include <filesystem>
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "app/meshes/ModelLibrary.h"
#include "engine/content/ContentLoader.h"
#include "game/ui/GameContent.h"

namespace testsupport {

inline void RegisterAllContent(engine::ComponentRegistry& registry) { game::RegisterGameContent(registry); }

// The demo park's content folder in the source tree, read with `registry`
// (every type registered in it first, and the models it names built, so that
// what is drawn has the bounds the game gives it).
inline std::unique_ptr<engine::ContentLoader> LoadDemoContent(engine::ComponentRegistry& registry) {
    RegisterAllContent(registry);
    app::meshes::ModelLibrary::RegisterAll();
    return std::make_unique<engine::ContentLoader>(std::filesystem::path(SAURPARK_SOURCE_DIR) / "content", registry);
}

}  // namespace testsupport
