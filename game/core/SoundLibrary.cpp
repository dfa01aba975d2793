/*
 * Keeps one process-wide clip library that is loaded when first needed and dropped when the folder
 * changes. Find and Add both go through Library(), so either can trigger the loading.
 */
#include "game/core/SoundLibrary.h"

#include <memory>

#include "engine/platform/ContentFolder.h"

namespace game {
namespace {

struct State {
    std::filesystem::path folder;
    std::unique_ptr<engine::AudioClipLibrary> library;
};

State& GetState() {
    static State state;
    return state;
}

std::filesystem::path DefaultFolder() { return engine::ContentFolder::Resolve() / "sounds"; }

}  // namespace

void SoundLibrary::SetFolder(std::filesystem::path folder) {
    GetState().folder = std::move(folder);
    // Clips added by hand are dropped as well, since they live in the same library.
    GetState().library.reset();
}

std::filesystem::path SoundLibrary::Folder() {
    auto& s = GetState();
    return s.folder.empty() ? DefaultFolder() : s.folder;
}

engine::AudioClipLibrary& SoundLibrary::Library() {
    auto& s = GetState();
    if (!s.library) {
        auto library = std::make_unique<engine::AudioClipLibrary>();
        library->LoadFolder(Folder());
        // Stored only after the folder has loaded: if loading throws, library stays null and the
        // next call tries again.
        s.library = std::move(library);
    }
    return *s.library;
}

engine::AudioClipPtr SoundLibrary::Find(std::string_view name) { return Library().Find(name); }

void SoundLibrary::Add(engine::AudioClipPtr clip) { Library().Add(std::move(clip)); }

}  // namespace game
