/*
 * Builds a new texture with the description's size, depth and format, marked created before the
 * caller receives it.
 */
#include "engine/render/RenderTexture.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::CreateLike(const RenderTexture& description) {
    auto t = std::make_shared<RenderTexture>();
    t->width = description.width;
    t->height = description.height;
    t->depth = description.depth;
    t->format = description.format;
    t->Create();
    return t;
}

}  // namespace engine
