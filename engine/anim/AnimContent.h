#pragma once
// Registers the animation types with the content registry: the Animator
// component and the AnimatorController data asset with its records.
namespace engine {
class ComponentRegistry;
void RegisterAnimContent(ComponentRegistry& registry);
}  // namespace engine
