/*
 * Pops the building's label up when a collider tagged Player enters the trigger and down when it
 * leaves; without a label nothing happens.
 */
#include "game/park/Building.h"

namespace game {

void Building::ApproachBuilding() {
    if (label) label->PopUp();
}

void Building::LeaveBuilding() {
    if (label) label->PopDown();
}

void Building::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) ApproachBuilding();
}

void Building::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player")) LeaveBuilding();
}

}  // namespace game
