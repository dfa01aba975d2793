/*
 * Turns a species number into its name by position in a constant table, so the names must stand in
 * the order of the enumeration's values. For example 5 gives "TRex", while -1 and 17 fail the
 * range test and give an empty view.
 */
#include "game/core/DinosaurType.h"

#include <array>

namespace game {

std::string_view DinosaurTypeName(DinosaurType type) {
    static constexpr std::array<std::string_view, kDinosaurTypeCount> names = {
        "Brachiosaurus", "Iguanadon",   "Pachycephalosaurus", "Parasaurolophus", "Stegosaurus",   "TRex",
        "Triceratops",   "Velociraptor", "Spinosaurus",       "Ankylosaurus",    "Oviraptor",     "Protoceratops",
        "Dilophosaurus", "Styracosaurus", "Compsognathus",    "Dimetrodon",      "Kentrosaurus"};
    auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kDinosaurTypeCount ? names[static_cast<size_t>(index)] : std::string_view();
}

}  // namespace game
