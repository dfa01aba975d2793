#pragma once
// ModelSheet: every model the game builds on one PNG, each in a cell with
// its name under it, drawn as the park camera sees it, so a maintainer sees
// the whole set at a glance.
#include <filesystem>

namespace app::sprites {

class ModelSheet {
public:
    static constexpr int kCell = 200;     // pixels per cell, square
    static constexpr int kPicture = 180;  // the square a model is fitted into
    static constexpr int kColumns = 7;

    // Writes the sheet; throws std::runtime_error naming the file when it
    // cannot be written. Returns the number of models drawn.
    static size_t Write(const std::filesystem::path& png);
};

}  // namespace app::sprites
