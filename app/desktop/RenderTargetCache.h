#pragma once
// RenderTargetCache: the GL storage behind the game's render textures (live
// previews). Each texture the game creates gets one framebuffer with a colour
// texture and a depth buffer of its size, found again by the texture's
// identity, not its address: a released texture's memory may hold the next
// one. Storage whose texture is gone or released is freed at the next sweep,
// so previews replaced again and again leave nothing behind.
#include <functional>
#include <memory>
#include <vector>

#include "app/desktop/FrameDescription.h"
#include "engine/render/RenderTexture.h"

namespace app::desktop {

struct RenderTarget {
    unsigned framebuffer = 0;
    unsigned colour = 0;  // the GL texture an image shows
    unsigned depth = 0;   // depth and stencil renderbuffer; 0 for a texture without depth
    int width = 0, height = 0;
};

class RenderTargetCache {
public:
    // How storage is made and freed: GL in the game, counted in tests.
    struct Backend {
        std::function<RenderTarget(int width, int height, bool depth)> make;
        std::function<void(const RenderTarget&)> free;
    };
    static Backend Gl();

    explicit RenderTargetCache(Backend backend = Gl());
    ~RenderTargetCache();
    RenderTargetCache(const RenderTargetCache&) = delete;
    RenderTargetCache& operator=(const RenderTargetCache&) = delete;

    // The storage a camera draws this texture into: made on first use, and
    // made again when the texture's size has changed.
    const RenderTarget& For(const engine::RenderTexture& texture);
    // The storage of a texture that is alive and created, or null.
    const RenderTarget* Find(const engine::RenderTexture& texture) const;
    // Frees the storage of every texture that is gone or released.
    void Sweep();
    size_t size() const { return entries_.size(); }

    // Gives each canvas item that shows a preview the GL texture its camera
    // draws into, turned right way up; items whose texture no camera has
    // drawn into have no picture yet and are dropped.
    void Resolve(std::vector<UiDraw>& items) const;

private:
    // What the texture asked for (the storage may be cut to the driver's limit).
    struct Shape {
        int width = 0, height = 0;
        bool depth = false;
        bool operator==(const Shape&) const = default;
    };
    struct Entry {
        std::shared_ptr<engine::LifeToken> token;  // held, so its address names no other texture
        const engine::RenderTexture* texture = nullptr;  // read only while the token is alive
        Shape shape;
        RenderTarget target;
    };
    static bool Live(const Entry& e) { return e.token->alive && e.texture->IsCreated(); }

    Backend backend_;
    std::vector<Entry> entries_;  // a handful at most: one per preview on screen
};

}  // namespace app::desktop
