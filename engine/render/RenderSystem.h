#pragma once
// RenderSystem: the renderers, cameras and particle effects that are active
// in a world. Each frame it moves particle playback on (in the animation
// hook) and, in the render hook, works out which renderers some camera sees
// and tells the objects whose visibility changed. It runs before any other
// render hook, so a drawing back end finds visibility up to date.
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Camera;
class ParticleSystem;
class Renderer;

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    void Add(Renderer& r);
    void Remove(Renderer& r);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);

    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }  // in the order they were enabled
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    Camera* MainCamera() const;
    std::vector<Camera*> CamerasByDepth() const;

    void FrameUpdate(float dt) override;
    void Render() override { UpdateVisibility(); }
    void UpdateVisibility();

    // In a world that is not drawn (World::drawn) only the renderers whose
    // object has a component that hears visibility (Component::HearsVisibility)
    // are looked at: those hear what the cameras see as in a drawn world, the
    // others keep the visibility they had.

private:
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleSystem*> particles_;
    World& world_;
    static bool Heard(const Renderer& r);  // a component on its object hears visibility
    // Scratch lists kept between frames, so a steady frame allocates nothing.
    struct View;
    std::vector<View> views_;
    std::vector<Renderer*> walkRenderers_;
    std::vector<ParticleSystem*> walkParticles_;
};

}  // namespace engine
