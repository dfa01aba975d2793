#pragma once
// AudioClipLibrary: every clip of a folder by name (the file's stem).
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLibrary {
public:
    // Adds every "*.wav" file (any case of the extension) directly inside
    // `folder`, in name order. Throws std::runtime_error naming the folder when
    // it is missing, or the file when one cannot be read or repeats a name
    // already in the library; nothing is added then.
    void LoadFolder(const std::filesystem::path& folder);

    // Adds one clip; throws std::runtime_error when its name is taken.
    void Add(AudioClipPtr clip);

    // The clip with that name, or null.
    AudioClipPtr Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;
    // Clips in name order.
    std::vector<AudioClipPtr> Clips() const;
    size_t Size() const { return clips_.size(); }

private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace engine
