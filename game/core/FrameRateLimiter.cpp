/*
 * Waking only keeps the object across scene loads; the authored rate reaches the device when
 * ChangeLimit is called.
 */
#include "game/core/FrameRateLimiter.h"

#include "engine/scene/World.h"
#include "game/core/Device.h"

namespace game {

void FrameRateLimiter::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void FrameRateLimiter::ChangeLimit() { Device::SetTargetFrameRate(frameRateLimit); }

}  // namespace game
