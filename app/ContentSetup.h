#pragma once
namespace engine {
class ComponentRegistry;
}

namespace app {
// Registers every module's authored component fields and bindable methods.
// Safe to call more than once.
void RegisterAllContent(engine::ComponentRegistry& registry);
}  // namespace app
