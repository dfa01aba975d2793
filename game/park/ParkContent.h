#pragma once
// The park's authored types.
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterParkContent(engine::ComponentRegistry& registry);

}  // namespace game
