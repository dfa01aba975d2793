/*
 * Times a random pause and then hands the dinosaur on to wandering, in the wild or in its
 * enclosure. Enter restarts the clock and draws the length, unless it redirects a friendly
 * dinosaur to following first.
 */
#include "game/dinosaurs/IdleState.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"

namespace game {

float RandomIdleWait(const DinosaurBrain& owner) {
    const Dinosaur* d = owner.dinosaur.Get();
    // Without a Dinosaur the pause is 0, so the first Execute ends it.
    if (!d) return 0.0f;
    // The + 1 is part of the rule: with 1 and 3 the pause lies between 1 and 4 s.
    return engine::Random::Range(d->idleWaitTimeMin, d->idleWaitTimeMax + 1.0f);
}

IdleState::IdleState(DinosaurBrain& owner, bool inCage, engine::Component* enclosure)
    : owner(owner), inCage(inCage), enclosure(enclosure) {}

void IdleState::Enter() {
    time = 0.0f;
    // Both conditions must hold for a friendly dinosaur to rest: an idle state made for a cage,
    // and the caged layer set by GoToEnclosureState.
    if (owner.isFriendlyDino && (!inCage || owner.gameObject().layer() != Dinosaur::CagedLayer)) {
        owner.GoFollow();
        return;
    }
    randomWaitTime = RandomIdleWait(owner);
}

void IdleState::Execute() {
    time += owner.world().time().deltaTime;
    // Blends toward the walking speed during the pause, so a dinosaur coming from a flight does
    // not keep its run speed.
    if (owner.dinosaur) owner.BlendSpeed(owner.dinosaur->speed);
    if (time >= randomWaitTime) {
        if (inCage)
            owner.GoWanderInCage(enclosure.Get());
        else
            owner.GoWander();
    }
}

}  // namespace game
