#pragma once
// Small helpers shared across the game.
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace game {

class ExtensionMethods {
public:
    // Linear remapping of value from one range to another, not clamped.
    static float Map(float value, float fromSource, float toSource, float fromTarget, float toTarget);
    // A point of the arc from start to end peaking `height` above the straight
    // line: x, z and the base height follow t clamped to 0..1, the arc 4h(t - t²)
    // uses t as given.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);
    // Whether an agent has arrived: off the mesh counts as arrived; a pending
    // path or a remaining distance beyond the stopping distance does not; then
    // arrived when it has no path or stands still.
    static bool IsPathCompleted(const engine::NavMeshAgent& agent);
    // Destroys every direct child (at the end of the frame).
    static void RemoveAllChildren(engine::Transform& parent);
    static void RemoveAllChildren(engine::GameObject& parent);
};

}  // namespace game
