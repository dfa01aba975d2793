#pragma once
// Registers the capture collection's components and assets with the content layer.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterCollectionContent(engine::ComponentRegistry& registry);

}  // namespace game
