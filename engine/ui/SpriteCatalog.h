#pragma once
// SpriteCatalog: the sprites a content folder provides, by name, with the
// size each is drawn at by default and its nine-slice borders. Both front
// ends load it; the headless run needs only names and sizes, the desktop
// rasterises the files behind them.
//
// A sprite is content/sprites/<name>.svg. Its size is the root element's
// width and height (plain numbers or "px"), else its viewBox, in canvas
// units. A sprite drawn sliced declares its borders on the root element:
//   <svg ... data-slice="28">             all four sides
//   <svg ... data-slice="28 40">          top and bottom, left and right
//   <svg ... data-slice="28 40 20 40">    top, right, bottom, left
// in the same units, as CSS orders them. The corners keep their size in
// canvas units whatever the image's size, so a panel's rounding stays the same.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/ContentError.h"
#include "engine/scene/World.h"

namespace engine {

struct SpriteInfo {
    std::string name;
    std::filesystem::path file;
    glm::vec2 size{0.0f};  // canvas units, both above 0
    // Borders in canvas units: left, bottom, right, top. All 0: not sliceable.
    glm::vec4 border{0.0f};
    bool sliceable() const { return border != glm::vec4(0.0f); }
};

class SpriteCatalog : public WorldSystem {
public:
    explicit SpriteCatalog(World&) {}
    SpriteCatalog() = default;

    // Reads every sprites/*.svg under the content root. Files that cannot be
    // read are left out and reported, naming the file and the place in it.
    std::vector<ContentProblem> Load(const std::filesystem::path& contentRoot);

    const SpriteInfo* Find(std::string_view name) const;
    const std::map<std::string, SpriteInfo, std::less<>>& all() const { return sprites_; }
    bool empty() const { return sprites_.empty(); }

    // One file's size and borders; throws ContentError naming the file and place.
    static SpriteInfo Read(const std::filesystem::path& file, const std::string& shownName);
    // Parses the root element of SVG text; shownName names it in errors.
    static SpriteInfo Parse(std::string_view svg, const std::string& shownName);

private:
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
};

// The part of box (x, y, width, height) an image of this aspect fills when it
// keeps its aspect: as large as fits, centred.
glm::vec4 FitPreservingAspect(glm::vec4 box, glm::vec2 spriteSize);

}  // namespace engine
