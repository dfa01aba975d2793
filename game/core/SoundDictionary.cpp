/*
 * Fills a name-to-clip map from a list, taking each clip from SoundLibrary, and answers lookups
 * from that map alone. Errors are logged against the caller's object, not thrown.
 */
#include "game/core/SoundDictionary.h"

#include "engine/base/Log.h"
#include "game/core/SoundLibrary.h"

namespace game {

void SoundDictionary::Build(const std::vector<std::string>& clipNames, const engine::Object* context) {
    clips_.clear();
    for (const std::string& name : clipNames) {
        // Only registered names count as repeats: a name listed twice without a clip logs the
        // missing clip twice and the building goes on.
        if (clips_.count(name)) {
            engine::Log::Error("An item with the same key has already been added. Key: " + name, context);
            return;
        }
        engine::AudioClipPtr clip;
        try {
            clip = SoundLibrary::Find(name);
        } catch (const std::exception& e) {
            // Clips registered before the failure stay usable.
            engine::Log::Error(std::string("Sounds cannot be read: ") + e.what(), context);
            return;
        }
        if (!clip) {
            engine::Log::Error("No clip named '" + name + "' in " + SoundLibrary::Folder().string(), context);
            continue;
        }
        clips_.emplace(name, std::move(clip));
    }
}

engine::AudioClipPtr SoundDictionary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

}  // namespace game
