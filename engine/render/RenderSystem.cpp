#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
template <class T> void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
}  // namespace

// Complete before the constructor: clang needs the element type of views_
// where the constructor may have to destroy the list again.
struct RenderSystem::View {
    Frustum frustum;
    const Camera* camera;
};

RenderSystem::RenderSystem(World& world) : world_(world) { order = -100; }

void RenderSystem::Add(Renderer& r) { AddOnce(renderers_, r); }
void RenderSystem::Remove(Renderer& r) { std::erase(renderers_, &r); }
void RenderSystem::Add(Camera& c) { AddOnce(cameras_, c); }
void RenderSystem::Remove(Camera& c) { std::erase(cameras_, &c); }
void RenderSystem::Add(ParticleSystem& p) { AddOnce(particles_, p); }
void RenderSystem::Remove(ParticleSystem& p) { std::erase(particles_, &p); }

// With several tagged cameras the one enabled first wins; with none the result is null.
Camera* RenderSystem::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> RenderSystem::CamerasByDepth() const {
    std::vector<Camera*> out = cameras_;
    // The stable sort keeps cameras of equal depth in the order they were enabled: A, B, C with
    // depths 1, 0, 1 come out as B, A, C.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::FrameUpdate(float dt) {
    // A system may start or stop effects while they play: walk a copy.
    walkParticles_.assign(particles_.begin(), particles_.end());
    for (ParticleSystem* p : walkParticles_) p->Simulate(dt);
}

bool RenderSystem::Heard(const Renderer& r) {
    for (const auto& c : r.gameObject().components())
        if (c->HearsVisibility()) return true;
    return false;
}

void RenderSystem::UpdateVisibility() {
    views_.clear();
    for (const Camera* c : cameras_) views_.push_back({c->frustum(), c});
    // Visibility handlers may switch renderers on or off; walk a copy and
    // skip those that left the list on the way.
    walkRenderers_.assign(renderers_.begin(), renderers_.end());
    const bool drawn = world_.drawn();
    for (Renderer* r : walkRenderers_) {
        if (!r->isActiveAndEnabled()) continue;
        if (!drawn && !Heard(*r)) continue;
        const Bounds b = r->bounds();
        const int layer = r->gameObject().layer();
        bool seen = false;
        for (const auto& v : views_)
            if (v.camera->CullsLayer(layer) && v.frustum.Intersects(b)) {
                seen = true;
                break;
            }
        r->SetVisible(seen);
    }
}

}  // namespace engine
