/*
 * Keeps clips in a map keyed by name, filled from a folder or one at a time, with names unique
 * across both routes. LoadFolder gathers and sorts the files, parses them into a temporary map and
 * merges that into the library last. Lookups and listings read the same map, which gives the
 * listings their name order.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

bool IsWav(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // tolower needs a value in the unsigned char range; a negative plain char would be undefined.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".wav";
}

}  // namespace

void AudioClipLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw std::runtime_error(fmt::format("{}: sound folder not found", folder.string()));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && IsWav(entry.path())) files.push_back(entry.path());
    // Directory iteration order is unspecified; sorting makes it repeatable which bad file is
    // reported first.
    std::sort(files.begin(), files.end());

    // Read everything first so a bad file leaves the library as it was.
    std::map<std::string, AudioClipPtr, std::less<>> loaded;
    for (const auto& file : files) {
        auto clip = AudioClip::FromWavFile(file);
        // Both maps are checked, since "a.wav" and "a.WAV" in one folder share the stem "a".
        if (clips_.count(clip->Name()) || loaded.count(clip->Name()))
            throw std::runtime_error(
                fmt::format("{}: a clip called '{}' is already loaded", file.string(), clip->Name()));
        loaded.emplace(clip->Name(), std::move(clip));
    }
    // No name is in both maps by now, so merge moves every entry across.
    clips_.merge(loaded);
}

void AudioClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) throw std::invalid_argument("AudioClipLibrary::Add: null clip");
    if (!clips_.emplace(clip->Name(), clip).second)
        throw std::runtime_error(fmt::format("a clip called '{}' is already loaded", clip->Name()));
}

AudioClipPtr AudioClipLibrary::Find(std::string_view name) const {
    // The map's std::less<> lets a string_view be searched for without building a string.
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

std::vector<AudioClipPtr> AudioClipLibrary::Clips() const {
    std::vector<AudioClipPtr> clips;
    for (const auto& [name, clip] : clips_) clips.push_back(clip);
    return clips;
}

}  // namespace engine
