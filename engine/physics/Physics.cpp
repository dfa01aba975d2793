/*
 * Passes each query to the PhysicsWorld of the current world and holds the settings that queries,
 * triggers and character moves share. The settings and the layer table are static, so they outlive
 * a world and carry over to the next one until changed or reset.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace engine {

glm::vec3 Physics::gravity{0.0f, -9.81f, 0.0f};
bool Physics::queriesHitTriggers = true;
bool Physics::autoSyncTransforms = false;

namespace {
std::array<uint32_t, 32> ignoredLayers{};  // bit j of entry i: layers i and j never meet

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The null hit asks only whether something was struck; the other overload has the details
    // filled in.
    return PhysicsWorld::Of(World::Get()).Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Of(World::Get()).Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& centre, float radius, std::span<Collider*> buffer, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return PhysicsWorld::Of(World::Get()).OverlapSphere(centre, radius, buffer, layerMask, triggers);
}

void Physics::SyncTransforms() { PhysicsWorld::Of(World::Get()).SyncTransforms(); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    if (ignore) {
        // Both directions are written, which keeps the table symmetric and lets a lookup read a
        // single entry. Ignoring layers 2 and 5 sets bit 5 of entry 2 and bit 2 of entry 5.
        ignoredLayers[layer1] |= 1u << layer2;
        ignoredLayers[layer2] |= 1u << layer1;
    } else {
        ignoredLayers[layer1] &= ~(1u << layer2);
        ignoredLayers[layer2] &= ~(1u << layer1);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer gives false, so LayersCollide answers true for it.
    return ValidLayer(layer1) && ValidLayer(layer2) && ((ignoredLayers[layer1] >> layer2) & 1u);
}

void Physics::ResetLayerCollisions() { ignoredLayers.fill(0); }

}  // namespace engine
