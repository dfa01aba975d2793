#include "engine/render/VisualPop.h"
#include "engine/render/RenderContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void RegisterRenderContent(ComponentRegistry& registry) {
    if (registry.Find(typeid(MeshRenderer))) return;  // already there
    registry.Enum<CameraClearFlags>("CameraClearFlags", {{"SolidColor", 0}, {"Depth", 1}, {"Nothing", 2}});
    registry.Enum<ParticleShape>("ParticleShape", {{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}, {"Point", 3}});

    registry.Record<MaterialFloat>("MaterialFloat").Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
    registry.Record<MaterialVector>("MaterialVector")
        .Field("name", &MaterialVector::name)
        .Field("value", &MaterialVector::value);
    registry.Asset<Material>("Material")
        .Field("name", &Material::name)
        .Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("transparent", &Material::transparent)
        .Field("floats", &Material::floats)
        .Field("vectors", &Material::vectors);
    registry.Asset<RenderTexture>("RenderTexture")
        .Field("width", &RenderTexture::width, {1, 8192})    // pixels
        .Field("height", &RenderTexture::height, {1, 8192})  // pixels
        .Field("depth", &RenderTexture::depth, {0, 32})      // depth buffer bits
        .Field("format", &RenderTexture::format);

    registry.Component<MeshFilter>("MeshFilter").Field("meshName", &MeshFilter::meshName);
    registry.Record<Renderer>("Renderer")
        .Field("sharedMaterials", &Renderer::sharedMaterials)
        .Field("sortingOrder", &Renderer::sortingOrder);
    registry.Component<MeshRenderer>("MeshRenderer").Inherit<Renderer>();

    registry.Component<VisualPop>("VisualPop").Field("animator", &VisualPop::animator).Field("state", &VisualPop::state);
    registry.Component<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("skyTopColor", &Camera::skyTopColor)
        .Field("cullingMask", &Camera::cullingMask, ValueRange::Mask())
        .Field("depth", &Camera::depth)
        .Field("targetTexture", &Camera::targetTexture);

    registry.Record<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count, {0, 10'000})
        .Field("cycles", &ParticleBurst::cycles, {0, 10'000})
        .Field("interval", &ParticleBurst::interval);
    registry.Component<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles, {0, 100'000})
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("seed", &ParticleSystem::seed);
}

}  // namespace engine
