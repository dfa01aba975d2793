#pragma once
// Clip name -> clip, built from an authored list of clip names. The names are
// looked up in the sound library; a repeated name stops the building with an
// error, and the names after it are not registered.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
class Object;
}

namespace game {

class SoundDictionary {
public:
    void Build(const std::vector<std::string>& clipNames, const engine::Object* context);
    engine::AudioClipPtr Find(std::string_view name) const;
    size_t Size() const { return clips_.size(); }

private:
    std::map<std::string, engine::AudioClipPtr, std::less<>> clips_;
};

}  // namespace game
