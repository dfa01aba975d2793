#pragma once
// The navigation components and the fields content files author for them.

namespace engine {

class ComponentRegistry;

void RegisterNavContent(ComponentRegistry& registry);

}  // namespace engine
