#pragma once
// The physics components and the fields content files author for them.

namespace engine {

class ComponentRegistry;

void RegisterPhysicsContent(ComponentRegistry& registry);

}  // namespace engine
