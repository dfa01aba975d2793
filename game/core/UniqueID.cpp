/*
 * Builds and checks identifier text one character at a time.
 */
#include "game/core/UniqueID.h"

#include <cstdint>
#include <random>

#include "engine/base/Random.h"

namespace game {

UniqueID UniqueID::NewRandom() {
    std::uniform_int_distribution<int> nibble(0, 15);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 32; ++i) {
        // i counts digits, not characters: the dashes land at text positions 8, 13, 18 and 23, the
        // ones IsWellFormed tests.
        if (i == 8 || i == 12 || i == 16 || i == 20) text.push_back('-');
        int n = nibble(engine::Random::Engine());
        if (i == 12) n = 4;                // a random (version 4) identifier
        // Keeps the two low bits and sets the top one: 6 becomes 8 | 2 = 10, digit 'a'. The result
        // is 8, 9, a or b.
        if (i == 16) n = 8 | (n & 3);      // of the standard variant
        text.push_back(digits[n]);
    }
    return {text};
}

bool UniqueID::IsWellFormed(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace game
