#pragma once
// StandStillStation: something whose panel opens when the keeper stands still
// on its ring (the feeder upgrade station, the upgrade house, the world map
// ring, the collection area, the stable). The station owns the ring's state;
// a StandStillRing on the ring's trigger volume feeds it the keeper's visits.
//
// Entering sets the ring animator's "Selecting". Standing still grows the
// timer and eases the animator's "timer" towards the fill; once the timer
// reaches timeToOpenUI the panel opens (the station delays it 0.25 s). Leaving
// resets the timer but not canOpen, so the keeper must leave and come back to
// open the panel a second time, and closes the panel: a panel left open over
// a building the keeper has walked away from only covers the next one.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class StandStillStation : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Animator> circleAnimator;  // bool "Selecting", float "timer"
    float timeToOpenUI = 1.0f;

    // State.
    float timer = 0.0f;    // seconds stood still since entering
    bool canOpen = false;  // from entering until the panel opens

    static constexpr float PanelOpenDelay = 0.25f;

    // The panel is showing (opening it again is pointless).
    virtual bool IsPanelOpen() const { return false; }
    // Opens the panel; called once per visit, after timeToOpenUI of stillness.
    virtual void OpenUI() {}
    // Closes the panel, or stops one about to open; called when the keeper leaves the ring.
    virtual void CloseUI() {}

    void RingEnter();
    // One physics step of the keeper inside the ring.
    void RingStay(float deltaTime, bool keeperMoving);
    void RingExit();

    std::string TypeName() const override { return "StandStillStation"; }

private:
    void SetSelecting(bool on);
};

}  // namespace game
