#pragma once
// StickSteering: moves the on-screen joystick the way a finger would (a press
// on its area, then a drag towards the wanted direction), so steering from the
// keys on the desktop or from a script goes through the same input path as a
// touch. Both front ends use it.
#include <stdexcept>

#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace app {

// Thrown when the scene has no joystick to steer.
struct SteeringError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class StickSteering {
public:
    // Holds the stick towards (x, z), each in [-1, 1]; (0, 0) lets it go.
    // Letting go when there is no joystick is not an error.
    void Steer(engine::World& world, float x, float z);

private:
    // The primary pointer: the game only steers with the first finger.
    static constexpr int kStickPointer = 0;
    bool held_ = false;
    glm::vec2 centre_{0.0f};
};

}  // namespace app
