#pragma once
// Registers the guide arrow with the content layer.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterArrowContent(engine::ComponentRegistry& registry);

}  // namespace game
