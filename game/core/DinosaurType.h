#pragma once
// The ordinary species. Stored as their numbers in the save file and the
// preferences, so the values never change; the special (mount) kinds number
// the same animals differently and are a separate enumeration.
#include <cstdint>
#include <string_view>

namespace game {

enum class DinosaurType : int32_t {
    Brachiosaurus = 0,
    Iguanadon = 1,
    Pachycephalosaurus = 2,
    Parasaurolophus = 3,
    Stegosaurus = 4,
    TRex = 5,
    Triceratops = 6,
    Velociraptor = 7,
    Spinosaurus = 8,
    Ankylosaurus = 9,
    Oviraptor = 10,
    Protoceratops = 11,
    Dilophosaurus = 12,
    Styracosaurus = 13,
    Compsognathus = 14,
    Dimetrodon = 15,
    Kentrosaurus = 16,
};

inline constexpr int kDinosaurTypeCount = 17;

// The species' name as content writes it ("TRex"); "" for a number outside the table.
std::string_view DinosaurTypeName(DinosaurType type);

}  // namespace game
