#pragma once
// ContactSheet: every sprite of a content folder on one PNG, each at its
// own aspect in a cell with its name under it, over a checkerboard so
// transparent parts show, so a reviewer sees the whole set at a glance;
// below the grid, each sliced sprite stretched wide as the game slices it.
#include <filesystem>
#include <vector>

#include "engine/ui/SpriteCatalog.h"

namespace app::sprites {

class ContactSheet {
public:
    static constexpr int kCell = 176;     // pixels per cell, square
    static constexpr int kPicture = 128;  // the box a sprite is fitted into
    static constexpr int kColumns = 8;
    static constexpr int kSlicedRow = 160;  // height of a row of the sliced sprites drawn wide

    // Writes the sheet; throws std::runtime_error naming what failed
    // (a sprite that cannot be drawn, a file that cannot be written).
    // Returns the number of sprites drawn.
    static size_t Write(const engine::SpriteCatalog& catalog, const std::filesystem::path& png);
};

}  // namespace app::sprites
