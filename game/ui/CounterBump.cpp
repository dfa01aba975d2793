#include "game/ui/CounterBump.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/core/BusSystem.h"

namespace game {

void CounterBump::Subscribe() {
    if (subscribed_) return;
    if (auto* bus = BusSystem::Bus()) {
        bus->OnUpdateCashText.Add(this, &CounterBump::HandleCash);
        subscribed_ = true;
    }
}

void CounterBump::OnEnable() { Subscribe(); }

// The bus may be created after this component was first enabled.
void CounterBump::Start() { Subscribe(); }

void CounterBump::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* bus = BusSystem::Bus()) bus->OnUpdateCashText.Remove(this, &CounterBump::HandleCash);
    engine::Tweens::Kill(&transform(), true);
    known_ = false;
}

void CounterBump::HandleCash(int cash) {
    const bool rose = known_ && cash > last_;
    known_ = true;
    last_ = cash;
    if (!rose) return;
    // A bump already under way ends at its rest size before the next starts.
    engine::Tweens::Kill(&transform(), true);
    engine::Tweens::PunchScale(transform(), glm::vec3(punch), duration, 6, 0.6f);
}

}  // namespace game
