#pragma once
// TeamManager: the tamed dinosaurs that follow the keeper, in the order they
// joined, up to maxTeamNumber of them. Reports the count to the interface
// (OnFollowerTextUpdate) and shows the full-team image while the team is full.
//
// Followers live in the level copy, so the team is emptied whenever a level is
// loaded or the world map opens; the report then says 0 of the maximum.
#include <string>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "game/core/DinosaurType.h"
#include "game/core/InterfaceRef.h"
#include "game/player/ICharmTarget.h"

namespace game {

class TeamManager : public engine::Component {
public:
    static TeamManager* instance();

    // (current, max), both truncated to integers.
    static inline engine::Event<int, int> OnFollowerTextUpdate;

    // Authored.
    float maxTeamNumber = 3.0f;
    engine::Ref<engine::Image> maxImage;  // shown while the team is full

    // State.
    float maxTeamNumberInit = 0.0f;
    float currentTeamNumber = 0.0f;
    std::vector<InterfaceRef<ICharmTarget>> followers;

    // Joins a tamed dinosaur to the team, unless the team is full.
    void AddTeam(ICharmTarget& dino);
    // True while the team has room.
    bool CheckTeamCount() const { return currentTeamNumber < maxTeamNumber; }
    // Removes and returns the followers of that species, in joining order.
    std::vector<ICharmTarget*> GetDinosaurs(DinosaurType dinoType);
    void UpgradeFollowerCount(float amount);
    void TurnOnOffMaxImage(bool onOff);
    // Back to the authored maximum; the count text and the full image follow.
    void ResetUpgrades();
    // Forgets every follower (they went with the level copy) and reports 0.
    void ClearTeam();
    // {count, max, full, followers: [{name, type}]} for the state dump.
    nlohmann::json Report() const;

    TeamManager() = default;
    TeamManager(const TeamManager&) = default;
    ~TeamManager() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "TeamManager"; }

private:
    void ReportCount();
    void OnLevelLoad(int level);
    void Subscribe();
    void Unsubscribe();
    bool busSubscribed_ = false;
};

}  // namespace game
