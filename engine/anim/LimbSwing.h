#pragma once
// LimbSwing: poses an object's parts by the state its Animator plays, so that
// a figure built of separate parts walks and idles without bones: each motion
// swings a child about an axis and lifts it along y as a sine of the state's
// normalised time. Parts not moved by the current state ease back to the pose
// they were authored in. It only moves the parts it names (visual children);
// nothing else reads them.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

struct LimbMotion {
    std::string state;               // the Animator state it plays in ("Walk")
    std::string target;              // path of the part below this object ("Body/ArmL")
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // in the part's parent space
    float angle = 0.0f;              // degrees each way
    float lift = 0.0f;               // metres up and down
    float cycles = 1.0f;             // sines per play of the state
    float phase = 0.0f;              // turns, 0 to 1
};

class LimbSwing : public Component {
public:
    // Authored.
    Ref<Animator> animator;  // whose states drive the motions
    std::vector<LimbMotion> motions;
    float blendSpeed = 10.0f;  // 1/s: how fast a part follows its pose

    // Finds the parts and takes their authored pose, before the first frame.
    void Start() override;
    void LateUpdate() override;

private:
    struct Part {
        Ref<Transform> transform;
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restPosition{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // as posed now, relative to rest
        glm::vec3 offset{0.0f};
    };
    Part* PartFor(const std::string& path);
    std::vector<std::pair<std::string, Part>> parts_;
};

}  // namespace engine
