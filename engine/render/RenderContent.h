#pragma once
// Registers the rendering types with the content registry: MeshFilter,
// MeshRenderer, Camera and ParticleSystem components, and the Material and
// RenderTexture data assets.
namespace engine {
class ComponentRegistry;
void RegisterRenderContent(ComponentRegistry& registry);
}  // namespace engine
