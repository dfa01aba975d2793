#pragma once
// DinosaurData: the authored values of one species, shared by every dinosaur
// of that species. Dinosaurs copy them when they are created and other code
// reads the copies (only the icon is read from the asset itself).
#include <string>

#include "engine/content/DataAsset.h"
#include "game/core/DinosaurType.h"

namespace game {

class DinosaurData : public engine::DataAsset {
public:
    DinosaurType type = DinosaurType::Brachiosaurus;
    float health = 0.0f;        // charm needed to tame; content refuses 0 or less
    float speed = 0.0f;         // target speed while idling and wandering
    float runSpeed = 0.0f;      // target speed while fleeing
    float acceleration = 0.0f;  // how fast the speed blends toward its target
    float alertDistance = 0.0f; // the keeper this close alarms a wild one
    float stopDstToPlayer = 0.0f;  // a flight ends this far (horizontally) from the keeper
    float followerSpeed = 0.0f;
    float followerAngularSpeed = 0.0f;
    float followerStoppingDistance = 0.0f;
    float scalingFactor = 1.0f;    // size inside an enclosure
    float idleWaitTimeMin = 1.0f;  // pauses between walks
    float idleWaitTimeMax = 3.0f;
    std::string sprite;            // the species' icon
};

}  // namespace game
