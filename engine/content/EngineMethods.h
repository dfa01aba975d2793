#pragma once
// Registers the engine's own bindable methods ("GameObject.SetActive",
// "GameObject.Destroy", "Component.SetEnabled") with the MethodRegistry; a
// content loader does it when it is made. Idempotent.
namespace engine {
void RegisterEngineMethods();
}  // namespace engine
