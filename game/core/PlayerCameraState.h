#pragma once
// How the keeper travels; selects the camera offset.

namespace game {

enum class PlayerCameraState { OnFoot = 0, SmallMount = 1, LargeMount = 2 };

}  // namespace game
