#pragma once
// Registers the special dinosaurs' capture records and the stable with the content layer.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterSpecialDinosaurContent(engine::ComponentRegistry& registry);

}  // namespace game
