#pragma once
// Registers the interface shell's components with the content layer.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterUiContent(engine::ComponentRegistry& registry);

}  // namespace game
