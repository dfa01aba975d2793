#pragma once
// AutoplayBot: a player inside the game. A few times a second it reads the
// state the headless dump publishes (cash, purchases, pens and piles, the
// team, the wild dinosaurs, the panels showing) and picks what a good player
// would do next; every frame it steers the on-screen joystick toward that and
// taps the buttons a finger would. It charms by keeping a dinosaur in the
// keeper's view cone (walking up and turning to face it), never by the
// script's charm shortcut.
//
// What it sees happen (a purchase, a catch, an upgrade, a video, a claimed
// reward) it hands out as events, one JSON object each.
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace app {

class GameHost;
class SimInput;

class AutoplayBot {
public:
    // The bot drives `host` through `input` (the canvas input of the sim);
    // `seed` makes its own choices repeat (the game's random source is left
    // alone).
    AutoplayBot(GameHost& host, SimInput& input, uint64_t seed);

    // Every frame, before the game steps: looks at the state now and then,
    // steers, taps.
    void Frame(double time);

    // Events since the last call, oldest first: {"kind": "purchase", ...}.
    std::vector<nlohmann::json> TakeEvents();
    // The last state read (null before the first look).
    const nlohmann::json& state() const { return state_; }
    // What the bot is doing now, in a few words ("buy PlazaSpot", "idle").
    const std::string& goal() const { return goal_.what; }
    // Whether it has nothing to afford or do right now.
    bool idle() const { return goal_.idle; }

    // How often it looks (game seconds) and how long it waits between two
    // videos it watches of its own choosing (the chests' and the income's
    // aside).
    static constexpr double LookEvery = 0.5;
    static constexpr double VideoEvery = 90.0;

private:
    struct Goal {
        std::string what = "start";
        engine::Ref<engine::GameObject> target;
        glm::vec3 aim{0.0f};    // where to go when there is no target object
        bool hasAim = false;
        float within = 0.5f;
        bool hold = false;      // stand still once there
        bool chase = false;     // a dinosaur: come near and face it
        bool idle = false;
    };

    void Look(double time);
    void NoteChanges(const nlohmann::json& before, const nlohmann::json& now);
    bool HandlePanels(double time);
    Goal Choose(double time);
    bool UpgradeHere(const char* station, const char* rowKey, const std::vector<std::string>& rows, double time);
    void Steer(double time);
    glm::vec3 Waypoint(const glm::vec3& from, const glm::vec3& to, double time);
    void Stick(float x, float z);
    bool StickHeld() const;
    bool WorthBuying(int price, int cash) const;
    bool Tap(const std::string& path);
    void WatchVideo(const std::string& what, double time);
    void Emit(nlohmann::json event);

    engine::GameObject* Keeper() const;
    glm::vec3 KeeperPosition() const;
    glm::vec3 GoalPosition() const;
    bool Blocked(const engine::GameObject* target, double time) const;

    GameHost& host_;
    SimInput& input_;
    std::mt19937_64 rng_;
    nlohmann::json state_;
    double nextLook_ = 0.0;
    Goal goal_;
    std::vector<nlohmann::json> events_;

    // Steering along the navigation mesh, replanned now and then.
    std::vector<glm::vec3> path_;
    size_t corner_ = 0;
    double plannedAt_ = -1.0;
    const engine::GameObject* plannedFor_ = nullptr;

    // Getting unstuck: the distance to the goal seen a few seconds ago, a
    // sidestep under way, and targets given up on for a while.
    double progressAt_ = 0.0;
    float bestDistance_ = 1e9f;
    double sidestepUntil_ = -1.0;
    glm::vec3 sidestep_{0.0f};
    int sidesteps_ = 0;
    std::map<const engine::GameObject*, double> blockedUntil_;

    glm::vec2 stick_{0.0f};  // the stick as last pushed
    double stickSentAt_ = -1.0;
    int reserve_ = 0;  // cash kept for the spot the arrow shows
    double lastVideo_ = -1e9;
    double teamOutSince_ = -1.0;
    double chaseCharm_ = 0.0, chaseProgressAt_ = 0.0;  // the charm of the chased dinosaur, and since when
    double lastPanelTap_ = -1e9;
    int cashBeforeIncome_ = -1;
    std::set<std::string> tutorialVisited_;  // tutorial targets walked to this sitting
    std::set<std::string> chestsWatched_;  // offers answered this sitting
    bool finishedNoted_ = false;
};

}  // namespace app
