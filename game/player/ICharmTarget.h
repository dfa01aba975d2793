#pragma once
// ICharmTarget: a dinosaur as the keeper sees it. The keeper's view search
// finds it, the keeper charms it, and once tamed it follows the keeper. The
// dinosaur's component implements it; the keeper's folder comes before the
// dinosaurs' and never names their classes.
#include "engine/scene/GameObject.h"
#include "game/core/DinosaurType.h"

namespace game {

class ICharmTarget {
public:
    virtual ~ICharmTarget() = default;

    virtual engine::GameObject& CharmObject() = 0;  // the dinosaur's root object
    virtual DinosaurType CharmType() const = 0;
    virtual bool IsDead() const = 0;
    virtual bool IsSpecialDino() const = 0;
    virtual float CurrentHealth() const = 0;  // charm received so far
    virtual float Health() const = 0;         // charm that tames it

    // Adds charm; at full charm the dinosaur is tamed.
    virtual void TakeDamage(float damage) = 0;

    // The keeper charms it now: target circle and health bar shown, marked
    // targeted, any drain stopped.
    virtual void MarkTargeted() = 0;
    // The keeper switched to another target: target circle and health bar hidden, not targeted.
    virtual void UnmarkTargeted() = 0;
    // The keeper lost sight of it: target circle and no-cage icon off, not
    // targeted, and the charm starts draining.
    virtual void LoseSight() = 0;
    // The keeper would charm it but its species has no enclosure yet.
    virtual void ShowNoCageIcon() = 0;

    // Joining the keeper's followers: the model straightened and the brain
    // restarted, which starts it following.
    virtual void JoinTeam() = 0;
};

}  // namespace game
