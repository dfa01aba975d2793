#pragma once
// The game's name for engine::BindMethod (engine/content/BindMethod.h), which
// registers "Type.Method" for authored bindings; include that header in new code.
#include "engine/content/BindMethod.h"

namespace game {
using engine::BindMethod;
}  // namespace game
