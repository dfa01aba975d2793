#pragma once
// Registers the interface types with the content registry: RectTransform,
// Canvas, CanvasScaler, CanvasGroup, Image, Text, Button and FloatingJoystick.
namespace engine {
class ComponentRegistry;
void RegisterUiContent(ComponentRegistry& registry);
}  // namespace engine
