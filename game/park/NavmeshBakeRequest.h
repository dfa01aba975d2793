#pragma once
// The park asks for the walkable area to be rebuilt (a tile revealed, an
// obstacle dissolved); the level's navigation-mesh baker listens.
#include "engine/event/Event.h"

namespace game {

class NavmeshBakeRequest {
public:
    static engine::Event<>& OnRequested() {
        static engine::Event<> event;
        return event;
    }
    static void Raise() { OnRequested().Invoke(); }
};

}  // namespace game
