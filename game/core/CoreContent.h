#pragma once
// Registers the game frame's components, their authored fields and their
// bindable methods with the content layer.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterCoreContent(engine::ComponentRegistry& registry);

}  // namespace game
