#pragma once
// SoundLibrary: the game's clips by name, read from the content's sounds
// folder on first use. The host points it at its content folder; without
// that it reads the sounds of the content folder the engine resolves.
#include <filesystem>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"

namespace game {

class SoundLibrary {
public:
    // Forgets the clips read so far; the next lookup reads `folder`.
    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path Folder();
    // The clip of that name, or null. Throws std::runtime_error when the folder cannot be read.
    static engine::AudioClipPtr Find(std::string_view name);
    // Adds a clip by hand (tests); throws when the name is taken.
    static void Add(engine::AudioClipPtr clip);
    static engine::AudioClipLibrary& Library();
};

}  // namespace game
