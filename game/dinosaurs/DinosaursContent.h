#pragma once
// Registers the dinosaurs' components, data assets, enums and bindable
// methods with the content layer.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterDinosaursContent(engine::ComponentRegistry& registry);

}  // namespace game
