#include "app/desktop/FrameCollector.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VisualPop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace app::desktop {
namespace {

SurfaceLook LookOf(const engine::Renderer& renderer) {
    SurfaceLook look;
    look.color = renderer.EffectiveColor();
    look.clip = std::clamp(renderer.EffectiveFloat("_Clip"), 0.0f, 1.0f);
    look.fresnelPower = std::max(renderer.EffectiveFloat("_FresnelPower"), 0.0f);
    look.pattern = static_cast<int>(std::clamp(renderer.EffectiveFloat("_Pattern"), 0.0f, 6.0f) + 0.5f);
    if (const engine::Material* m = renderer.sharedMaterial()) {
        look.transparent = m->transparent;
        look.lit = m->shader.find("Unlit") == std::string::npos;
    }
    return look;
}

// Grounds, floors, paving and the like lie on the ground; their shadow would
// only darken it (and, drawn first, keep every other shadow off it). Judged
// by what is drawn in the world: a unit box stretched into a 40 m plate is
// as flat as a plane.
bool IsFlat(const engine::Renderer& renderer) {
    const engine::Bounds b = renderer.bounds();
    const glm::vec3 e = b.extents;
    return e.y <= 0.05f * std::max({e.x, e.z, 1e-6f}) || b.max().y <= 0.15f;
}

// Icons floating well over the ground (a price's coin, the "Zzz" of a
// sleeper) throw no shadow: theirs would be a blot on the ground beside them.
bool IsFloating(const engine::Renderer& renderer) { return renderer.bounds().min().y > 1.8f; }

}  // namespace

engine::Camera* FrameCollector::ScreenCamera(engine::World& world) {
    auto* system = world.FindSystem<engine::RenderSystem>();
    if (!system) return nullptr;
    engine::Camera* main = system->MainCamera();
    if (main && !main->targetTexture) return main;
    engine::Camera* best = nullptr;
    for (engine::Camera* c : system->CamerasByDepth())
        if (!c->targetTexture) best = c;
    return best;
}

std::vector<engine::Camera*> FrameCollector::OffscreenCameras(engine::World& world) {
    std::vector<engine::Camera*> out;
    auto* system = world.FindSystem<engine::RenderSystem>();
    if (!system) return out;
    for (engine::Camera* c : system->CamerasByDepth()) {
        const engine::RenderTexture* t = c->targetTexture.Get();
        if (c->isActiveAndEnabled() && t && t->IsCreated() && t->width > 0 && t->height > 0) out.push_back(c);
    }
    return out;
}

FrameDescription FrameCollector::Collect(engine::World& world) {
    if (engine::Camera* camera = ScreenCamera(world)) return Collect(world, *camera);
    FrameDescription frame;
    frame.camera.background = {0.08f, 0.09f, 0.1f, 1.0f};
    return frame;
}

FrameDescription FrameCollector::Collect(engine::World& world, const engine::Camera& camera) {
    FrameDescription frame;
    auto* system = world.FindSystem<engine::RenderSystem>();
    const engine::Transform& ct = camera.transform();
    frame.camera.position = ct.position();
    frame.camera.rotation = ct.rotation();
    frame.camera.orthographic = camera.orthographic;
    frame.camera.orthographicSize = camera.orthographicSize;
    frame.camera.fieldOfView = camera.fieldOfView;
    frame.camera.nearClip = camera.nearClipPlane;
    frame.camera.farClip = camera.farClipPlane;
    frame.camera.background = camera.backgroundColor;
    frame.camera.skyTop = camera.skyTopColor;
    frame.camera.clearFlags = camera.clearFlags;
    if (!system) return frame;

    // What pops into view just now is drawn grown about its own middle.
    std::vector<const engine::VisualPop*> pops;
    for (engine::VisualPop* pop : world.FindObjectsOfType<engine::VisualPop>())
        if (pop->scale() != 1.0f) pops.push_back(pop);
    auto popped = [&](const engine::Renderer& r, glm::mat4 model) {
        for (const engine::VisualPop* pop : pops)
            for (const engine::Transform* t = &r.transform(); t; t = t->parent())
                if (t == &pop->transform()) {
                    model = pop->Apply(model);
                    break;
                }
        return model;
    };

    for (engine::Renderer* r : system->renderers()) {
        auto* meshRenderer = dynamic_cast<engine::MeshRenderer*>(r);
        if (!meshRenderer || !r->isActiveAndEnabled() || !r->isVisible()) continue;
        if (!camera.CullsLayer(r->gameObject().layer())) continue;
        std::shared_ptr<const engine::Mesh> mesh = meshRenderer->mesh();
        if (!mesh || mesh->triangles.empty()) continue;
        MeshDraw draw;
        draw.mesh = mesh;
        draw.model = pops.empty() ? r->transform().localToWorldMatrix() : popped(*r, r->transform().localToWorldMatrix());
        draw.look = LookOf(*r);
        const auto* filter = r->gameObject().GetComponent<engine::MeshFilter>();
        draw.doubleSided = !filter || mesh != engine::MeshLibrary::Find(filter->meshName);
        draw.castShadow = !draw.doubleSided && !IsFlat(*r) && !IsFloating(*r);
        frame.meshes.push_back(std::move(draw));
    }

    std::vector<engine::Particle> live;
    for (engine::ParticleSystem* p : system->particleSystems()) {
        if (!p->isActiveAndEnabled() || !camera.CullsLayer(p->gameObject().layer())) continue;
        p->Sample(live);
        const glm::mat4 toWorld = p->transform().localToWorldMatrix();
        for (const auto& particle : live) {
            ParticleDraw d;
            d.position = glm::vec3(toWorld * glm::vec4(particle.position, 1.0f));
            d.size = particle.size;
            d.color = particle.color;
            frame.particles.push_back(d);
        }
    }
    return frame;
}

}  // namespace app::desktop
