#pragma once
// The kinds of special ("alpha") dinosaur, which are also the kinds of mount
// the keeper can ride. Stored as their numbers.

namespace game {

enum class SpecialDinosaurType { None = 0, Trex = 1, Triceratops = 2, Velociraptor = 3, Oviraptor = 4, Brachiosaurus = 5 };

// Large mounts pull the camera further out than small ones.
inline bool IsLargeMount(SpecialDinosaurType type) {
    return type == SpecialDinosaurType::Trex || type == SpecialDinosaurType::Triceratops ||
           type == SpecialDinosaurType::Brachiosaurus;
}

}  // namespace game
