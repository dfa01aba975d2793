#include "game/park/Enclosure.h"

namespace game {

engine::Event<Enclosure*>& Enclosure::OnLevelUp() {
    static engine::Event<Enclosure*> event;
    return event;
}

void Enclosure::OnPurchase() {
    OnLevelUp().Invoke(this);
    Invoke(ObstacleDelay, [this] {
        for (auto& o : navmeshObstacles)
            if (o) o->SetActive(true);
    });
}

}  // namespace game
