#pragma once
// Registers the world map and navigation aids' components with the content layer.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterWorldContent(engine::ComponentRegistry& registry);

}  // namespace game
