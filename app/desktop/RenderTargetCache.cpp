/*
 * Keeps one GL framebuffer for each render texture, matched by the texture's life token. A
 * camera's drawing goes through For, which makes or remakes storage; Resolve then points canvas
 * items at the pictures through Find, which makes nothing. Sweep frees what belongs to dead or
 * released textures, so it must not come between Resolve and the drawing of the resolved items.
 * With the GL backend, making and freeing storage, the destructor included, need a current
 * context.
 */
#include "app/desktop/RenderTargetCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"

namespace app::desktop {
namespace {

// Leaves framebuffer 0 bound and, on success, the viewport at the new size, so the caller must set
// its own before drawing. The sides are cut separately: with a limit of 4096, 8192 x 512 becomes
// 4096 x 512.
RenderTarget MakeGl(int width, int height, bool depth) {
    // An authored size beyond what the driver can hold is cut down to its limit.
    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // One size serves both texture and renderbuffer, so the smaller limit rules; at least 1 keeps
    // the clamp's bounds in order.
    const int limit = std::max(1, std::min(maxTexture, maxRenderbuffer));
    RenderTarget t;
    t.width = std::clamp(width, 1, limit);
    t.height = std::clamp(height, 1, limit);

    glGenTextures(1, &t.colour);
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps, and GL's default minifying filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    if (depth) {
        // Stencil too: the shadow pass darkens each pixel once, as on the screen.
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // A camera that never clears starts from a transparent picture, not leftovers.
        glViewport(0, 0, t.width, t.height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(status));
        engine::Log::Error("play: a " + std::to_string(t.width) + " x " + std::to_string(t.height) +
                           " preview texture cannot be drawn into (framebuffer status " + code + ")");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

void FreeGl(const RenderTarget& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    glDeleteTextures(1, &t.colour);
}

}  // namespace

RenderTargetCache::Backend RenderTargetCache::Gl() { return {MakeGl, FreeGl}; }

RenderTargetCache::RenderTargetCache(Backend backend) : backend_(std::move(backend)) {}

RenderTargetCache::~RenderTargetCache() {
    for (const Entry& e : entries_) backend_.free(e.target);
}

// The reference points into the vector, so it holds only until a later For adds an entry or Sweep
// erases one.
const RenderTarget& RenderTargetCache::For(const engine::RenderTexture& texture) {
    const engine::LifeToken* key = texture.Token().get();
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.token.get() == key; });
    // The requested size is compared, not the cut one; otherwise a texture above the driver's
    // limit would be remade on each call.
    const Shape shape{texture.width, texture.height, texture.depth > 0};
    if (it == entries_.end()) {
        entries_.push_back({texture.Token(), &texture, shape, backend_.make(shape.width, shape.height, shape.depth)});
        return entries_.back().target;
    }
    // Asked for again at another size: the old storage cannot hold it.
    if (it->shape != shape) {
        backend_.free(it->target);
        it->shape = shape;
        it->target = backend_.make(shape.width, shape.height, shape.depth);
    }
    return it->target;
}

// A dead or released texture gives null even while its storage still waits for Sweep.
const RenderTarget* RenderTargetCache::Find(const engine::RenderTexture& texture) const {
    const engine::LifeToken* key = texture.Token().get();
    for (const Entry& e : entries_)
        if (e.token.get() == key && Live(e)) return &e.target;
    return nullptr;
}

void RenderTargetCache::Sweep() {
    // erase_if asks about each entry once, so freeing inside the test frees each target once.
    std::erase_if(entries_, [&](const Entry& e) {
        if (Live(e)) return false;
        backend_.free(e.target);
        return true;
    });
}

void RenderTargetCache::Resolve(std::vector<UiDraw>& items) const {
    std::erase_if(items, [&](UiDraw& item) {
        if (!item.previewTexture) return false;
        const RenderTarget* target = Find(*item.previewTexture);
        if (!target) return true;
        item.texture = target->colour;
        // GL keeps a texture's rows bottom first; canvas items run from the top.
        item.uvMin = {0.0f, 1.0f};
        item.uvMax = {1.0f, 0.0f};
        return false;
    });
}

}  // namespace app::desktop
