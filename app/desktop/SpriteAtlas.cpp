#include "app/desktop/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"

namespace app::desktop {
namespace {

// Transparent pixels around each raster so filtering never reaches a neighbour.
constexpr int kPadding = 2;
constexpr int kSmallest = 8;
// Starting afresh again within this many frames means one screen's sprites
// do not fit: about a second at 60 frames a second.
constexpr uint64_t kSettleFrames = 60;

}  // namespace

SpriteAtlas::SpriteAtlas(const engine::SpriteCatalog& catalog, int pageSize, int maxPages, Rasterize rasterize)
    : catalog_(catalog), pageSize_(pageSize), maxPages_(std::max(1, maxPages)), rasterize_(std::move(rasterize)) {
    if (!rasterize_)
        rasterize_ = [](const engine::SpriteInfo& info, int w, int h) { return sprites::SvgRasterizer::Render(info.file, w, h); };
}

int SpriteAtlas::LargestStep() const { return std::max(kSmallest, pageSize_ / 2 - 2 * kPadding); }

int SpriteAtlas::Step(float pixels) const {
    const int largest = LargestStep();
    if (!(pixels > kSmallest)) return kSmallest;
    if (pixels >= static_cast<float>(largest)) return largest;
    // Half-octave steps: 8, 12, 16, 23, 32, 46, 64, 91, 128 ...
    float k = std::ceil(2.0f * std::log2(pixels) - 1e-4f);
    int step = static_cast<int>(std::ceil(std::exp2(k * 0.5f) - 1e-3f));
    return std::clamp(std::max(step, static_cast<int>(std::ceil(pixels))), kSmallest, largest);
}

void SpriteAtlas::BeginFrame() {
    ++frame_;
    if (!full_) return;
    full_ = false;
    if (freshOnce_ && frame_ - lastFresh_ <= kSettleFrames && maxPages_ < kMostPages) {
        maxPages_ = std::min(kMostPages, std::max(maxPages_ + 1, static_cast<int>(pages_.size())));
        engine::Log::Info("sprites: the screen's sprites need more atlas pages; keeping " + std::to_string(maxPages_));
        return;
    }
    freshOnce_ = true;
    lastFresh_ = frame_;
    regions_.clear();
    rasters_ = 0;
    pages_.clear();
    engine::Log::Info("sprites: the atlas was full; drawing the sprites again at today's sizes");
}

bool SpriteAtlas::Place(const sprites::Raster& raster, SpriteRegion& region) {
    const int w = raster.width + 2 * kPadding, h = raster.height + 2 * kPadding;
    if (w > pageSize_ || h > pageSize_) return false;
    auto fits = [&](Shelves& s) {
        if (s.x + w > pageSize_) {  // next shelf
            s.y += s.height;
            s.height = 0;
            s.x = 0;
        }
        return s.y + h <= pageSize_;
    };
    size_t index = pages_.size();
    for (size_t i = 0; i < pages_.size(); ++i) {
        // fits opens a new shelf in whatever it is given, so pages are tried on a copy and only
        // the chosen one is changed.
        Shelves probe = pages_[i].shelves;
        if (fits(probe)) {
            index = i;
            break;
        }
    }
    if (index == pages_.size()) {
        // Past the last page allowed the frame still draws; the next one starts afresh.
        if (static_cast<int>(pages_.size()) >= maxPages_) full_ = true;
        Page fresh;
        fresh.rgba.assign(static_cast<size_t>(pageSize_) * static_cast<size_t>(pageSize_) * 4, 0);
        pages_.push_back(std::move(fresh));
    }
    Page& page = pages_[index];
    fits(page.shelves);
    const int x = page.shelves.x + kPadding, y = page.shelves.y + kPadding;
    for (int row = 0; row < raster.height; ++row)
        std::copy_n(raster.At(0, row), static_cast<size_t>(raster.width) * 4,
                    &page.rgba[(static_cast<size_t>(y + row) * static_cast<size_t>(pageSize_) + static_cast<size_t>(x)) * 4]);
    page.shelves.x += w;
    page.shelves.height = std::max(page.shelves.height, h);
    // Equal bounds mean no rows are waiting; taking the minimum with their 0 would stretch the
    // upload to the top of the page.
    if (page.dirtyMax == page.dirtyMin) {
        page.dirtyMin = y;
        page.dirtyMax = y + raster.height;
    } else {
        page.dirtyMin = std::min(page.dirtyMin, y);
        page.dirtyMax = std::max(page.dirtyMax, y + raster.height);
    }
    const float size = static_cast<float>(pageSize_);
    region.page = static_cast<int>(index);
    region.uvMin = glm::vec2(static_cast<float>(x), static_cast<float>(y)) / size;
    region.uvMax = glm::vec2(static_cast<float>(x + raster.width), static_cast<float>(y + raster.height)) / size;
    region.pixels = {raster.width, raster.height};
    return true;
}

SpriteRegion SpriteAtlas::Get(std::string_view name, float longSide) {
    const engine::SpriteInfo* info = catalog_.Find(name);
    if (!info || failed_.count(name)) return {};
    const int step = Step(longSide);
    auto named = regions_.find(name);
    if (named == regions_.end()) named = regions_.emplace(std::string(name), std::map<int, SpriteRegion>()).first;
    if (auto it = named->second.find(step); it != named->second.end()) return it->second;
    const float scale = static_cast<float>(step) / std::max(info->size.x, info->size.y);
    // A 200 x 100 sprite at step 64 becomes 64 x 32; the floor of 1 keeps a very thin sprite from
    // rounding to nothing.
    const int w = std::max(1, static_cast<int>(std::lround(info->size.x * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(info->size.y * scale)));
    SpriteRegion region;
    try {
        sprites::Raster raster = rasterize_(*info, w, h);
        if (!Place(raster, region)) throw std::runtime_error("does not fit a page of the atlas");
    } catch (const std::exception& e) {
        engine::Log::Error("sprites: " + std::string(name) + ": " + e.what());
        failed_.emplace(name);
        return {};
    }
    named->second.emplace(step, region);
    ++rasters_;
    return region;
}

}  // namespace app::desktop
