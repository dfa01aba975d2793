#pragma once
// Physics: queries over the current world's colliders, and the settings they
// share. Queries see colliders where the last physics step (or their
// enabling) left them; call SyncTransforms first to see later moves, or set
// autoSyncTransforms.
#include <limits>
#include <span>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider of `layerMask` along the ray within maxDistance.
    // Colliders that contain the origin are not reported.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Writes the colliders of `layerMask` that overlap the sphere into buffer,
    // nearest first, at most buffer.size() of them; entries past the count
    // are left as they were. Returns the count written.
    static int OverlapSphereNonAlloc(const glm::vec3& centre, float radius, std::span<Collider*> buffer,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings every collider to its object's current transform.
    static void SyncTransforms();

    // Settings of the current process.
    static glm::vec3 gravity;
    static bool queriesHitTriggers;  // what UseGlobal means; true by default
    static bool autoSyncTransforms;  // sync before every query; false by default

    // Layer pairs that never meet: character controllers pass through
    // colliders of an ignored layer and triggers do not report them.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static bool LayersCollide(int layer1, int layer2) { return !GetIgnoreLayerCollision(layer1, layer2); }
    static void ResetLayerCollisions();
};

}  // namespace engine
