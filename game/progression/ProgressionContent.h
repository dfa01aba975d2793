#pragma once
// Registers the progression components (upgrades, passive income, chests)
// with the content layer.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterProgressionContent(engine::ComponentRegistry& registry);

}  // namespace game
