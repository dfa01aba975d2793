#include "game/world/Waterfall.h"

#include "game/player/Coin.h"

namespace game {

engine::Routine Waterfall::DoAnimation() { co_await engine::NextFrame(); }

void Waterfall::ThrowMoney() {
    for (Coin* coin : SpawnCoins()) coin->Splatter(transform());
}

}  // namespace game
