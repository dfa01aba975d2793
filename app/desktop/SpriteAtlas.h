#pragma once
// SpriteAtlas: the sprites the interface draws, rasterised when first drawn
// at the size the screen shows them and packed into RGBA pages for the GPU.
// Sizes come in steps of a factor of about 1.41 (32, 45, 64, 91, 128 ...
// pixels on the longer side), rounded up, so a sprite is shrunk by at most
// that factor; a scale tween passes through a handful of steps instead of
// drawing the sprite anew every frame. No raster is longer than half a page
// (four fill one): a sprite shown larger is magnified from that, so however
// large a picture grows on screen it is drawn, and a page holds several.
// Knows nothing of GL: the renderer uploads the pages' changed rows.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "app/sprites/SvgRasterizer.h"
#include "engine/ui/SpriteCatalog.h"

namespace app::desktop {

struct SpriteRegion {
    int page = -1;
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // uv y runs down the page, as rows do
    glm::ivec2 pixels{0};                // the raster's size
};

class SpriteAtlas {
public:
    using Rasterize = std::function<sprites::Raster(const engine::SpriteInfo&, int width, int height)>;

    // Rasters are laid left to right on shelves, shelves top to bottom.
    struct Shelves {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        std::vector<uint8_t> rgba;  // premultiplied, pageSize x pageSize
        int dirtyMin = 0, dirtyMax = 0;  // rows changed since the last upload: [min, max)
        Shelves shelves;
    };

    // rasterize defaults to librsvg.
    explicit SpriteAtlas(const engine::SpriteCatalog& catalog, int pageSize = 2048, int maxPages = 4,
                         Rasterize rasterize = nullptr);

    // The smallest step at least this many pixels, capped at half a page.
    int Step(float pixels) const;
    int LargestStep() const;
    // name drawn with its longer side at least longSide pixels; nullopt-like
    // (page -1) when the catalog has no such sprite or it cannot be drawn (logged once).
    SpriteRegion Get(std::string_view name, float longSide);

    // Call once a frame before Get. When the pages filled up last frame,
    // everything is dropped and drawn again as it is asked for; but when they
    // fill up again within a second of starting afresh, what the screen shows
    // needs more pages than allowed, and the atlas keeps the pages it has
    // (up to kMostPages) rather than drawing every sprite anew each frame.
    void BeginFrame();
    static constexpr int kMostPages = 8;
    int maxPages() const { return maxPages_; }

    const std::vector<Page>& pages() const { return pages_; }
    void MarkUploaded(int page) { pages_[static_cast<size_t>(page)].dirtyMin = pages_[static_cast<size_t>(page)].dirtyMax = 0; }
    int pageSize() const { return pageSize_; }
    size_t rasterCount() const { return rasters_; }

private:
    bool Place(const sprites::Raster& raster, SpriteRegion& region);

    const engine::SpriteCatalog& catalog_;
    int pageSize_, maxPages_;
    Rasterize rasterize_;
    std::vector<Page> pages_;
    std::map<std::string, std::map<int, SpriteRegion>, std::less<>> regions_;  // by name, then step
    size_t rasters_ = 0;
    std::set<std::string, std::less<>> failed_;
    bool full_ = false;
    uint64_t frame_ = 0;
    uint64_t lastFresh_ = 0;  // the frame the atlas last started afresh
    bool freshOnce_ = false;  // it has started afresh at least once
};

}  // namespace app::desktop
