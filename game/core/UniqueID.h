#pragma once
// The identifier of a saveable object: the 36-character text of a random
// 128-bit identifier ("8-4-4-4-12" lower-case hexadecimal groups), authored
// once per object and unique across every scene and level template.
#include <string>

namespace game {

struct UniqueID {
    std::string Value;

    // A fresh random identifier drawn from the game's random source.
    static UniqueID NewRandom();
    // True for the 36-character "8-4-4-4-12" lower-case hexadecimal form.
    static bool IsWellFormed(const std::string& text);
};

}  // namespace game
