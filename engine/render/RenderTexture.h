#pragma once
// RenderTexture: an off-screen image a camera draws into (a live preview shown
// by an interface image). Authored ones serve as descriptions; previews are
// made at run time from one with CreateLike.
#include <memory>
#include <string>

#include "engine/content/DataAsset.h"

namespace engine {

class RenderTexture : public DataAsset {
public:
    // Authored description.
    int width = 256;
    int height = 256;
    int depth = 24;
    std::string format = "ARGB32";

    static std::shared_ptr<RenderTexture> CreateLike(const RenderTexture& description);
    // Created: the desktop gives it storage; Release frees that again.
    void Create() { created_ = true; }
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }

private:
    bool created_ = false;
};

}  // namespace engine
