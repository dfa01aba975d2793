#pragma once
// The kinds of special ("alpha") dinosaur, which are also the kinds of mount
// the keeper can ride. Stored as their numbers, which differ from the
// ordinary species' numbers for the same animal (DinosaurType).
#include <array>
#include <string_view>

namespace game {

enum class SpecialDinosaurType { None = 0, Trex = 1, Triceratops = 2, Velociraptor = 3, Oviraptor = 4, Brachiosaurus = 5 };

inline constexpr std::array<std::string_view, 6> SpecialDinosaurTypeNames = {"None",         "Trex",      "Triceratops",
                                                                            "Velociraptor", "Oviraptor", "Brachiosaurus"};

// The name of a special kind; "" for a number outside the list.
inline std::string_view SpecialDinosaurTypeName(SpecialDinosaurType type) {
    int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(SpecialDinosaurTypeNames.size()) ? SpecialDinosaurTypeNames[static_cast<size_t>(i)]
                                                                           : std::string_view{};
}

// Large mounts pull the camera further out than small ones.
inline bool IsLargeMount(SpecialDinosaurType type) {
    return type == SpecialDinosaurType::Trex || type == SpecialDinosaurType::Triceratops ||
           type == SpecialDinosaurType::Brachiosaurus;
}

}  // namespace game
