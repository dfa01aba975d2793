#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

void Rigidbody::MovePosition(const glm::vec3& position) { transform().SetPosition(position); }
void Rigidbody::MoveRotation(const glm::quat& rotation) { transform().SetRotation(rotation); }

// Colliders learn which body they belong to at the next physics step.
void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).BodiesChanged(); }
void Rigidbody::OnDisable() { PhysicsWorld::Of(world()).BodiesChanged(); }

}  // namespace engine
