/*
 * Connects the feeder's track types to the panel's labels: the track's static type picks the
 * overload, which hands ShowRow the matching index and that row's cash and rewarded-video texts.
 */
#include "game/park/FeederBuildingUI.h"

#include "game/park/FeederBuildingUpgrades.h"

namespace game {

using U = FeederBuildingUpgrades;

// The authored station reference supplies the shop behind the rows, so it must name the station
// that owns this panel.
TrackShop* FeederBuildingUI::Shop() const { return feederBuildingUpgrades.Get(); }

// The index has to agree with the station's RowAt, where Hire selects the same track.
void FeederBuildingUI::UpdateUI(const HireWorkerUpgrades& track, int level) {
    ShowRow(U::Hire, track, level, hireWorkerCash.Get(), hireWorkerRVCash.Get());
}
void FeederBuildingUI::UpdateUI(const WorkerSpeedUpgrades& track, int level) {
    ShowRow(U::WorkerSpeed, track, level, workerSpeedCash.Get(), workerSpeedRVCash.Get());
}
void FeederBuildingUI::UpdateUI(const WorkerCapacityUpgrades& track, int level) {
    ShowRow(U::WorkerCapacity, track, level, workerCapacityCash.Get(), workerCapacityRVCash.Get());
}
void FeederBuildingUI::UpdateUI(const FoodProductionUpgrades& track, int level) {
    ShowRow(U::FoodProduction, track, level, foodProductionCash.Get(), foodProductionRVCash.Get());
}
void FeederBuildingUI::UpdateUI(const FoodCapacityUpgrades& track, int level) {
    ShowRow(U::FoodCapacity, track, level, foodCapacityCash.Get(), foodCapacityRVCash.Get());
}

}  // namespace game
