#pragma once
// FrameRateLimiter: requests an authored frame rate when told to; lives across scene loads.
#include "engine/scene/Component.h"

namespace game {

class FrameRateLimiter : public engine::Component {
public:
    int frameRateLimit = 0;  // authored

    void ChangeLimit();
    void Awake() override;
};

}  // namespace game
