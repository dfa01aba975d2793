#pragma once
// Registers the keeper's components, their authored fields and their
// bindable methods with the content layer.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterPlayerContent(engine::ComponentRegistry& registry);

}  // namespace game
