#include "app/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/glm.hpp>

#include "app/GameHost.h"
#include "app/sim/SimDriver.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/player/Coin.h"
#include "game/player/PlayerFOV.h"
#include "game/player/PlayerMove.h"

namespace app {

using nlohmann::json;

namespace {

// Reads of the state go through these: a key the state lacks (a subsystem
// not loaded yet, the loading screen) reads as empty rather than failing.
const json& Get(const json& j, const char* key) {
    static const json none;
    return j.is_object() && j.contains(key) ? j.at(key) : none;
}
int Int(const json& j, const char* key, int fallback = 0) {
    const json& v = Get(j, key);
    return v.is_number() ? v.get<int>() : fallback;
}
bool Flag(const json& j, const char* key) {
    const json& v = Get(j, key);
    return v.is_boolean() && v.get<bool>();
}
std::string Text(const json& j, const char* key) {
    const json& v = Get(j, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}
glm::vec3 Vec(const json& j, const char* key) {
    const json& v = Get(j, key);
    if (!v.is_array() || v.size() != 3) return glm::vec3(0.0f);
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}
bool Contains(const json& list, const std::string& text) {
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const json& v) { return v.is_string() && v.get<std::string>() == text; });
}

float Flat(glm::vec3 a, glm::vec3 b) {
    a.y = b.y = 0.0f;
    return glm::length(a - b);
}

// The first active descendant of the name, depth first.
engine::GameObject* Descendant(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (const auto& child : root->children()) {
        if (!child->activeInHierarchy()) continue;
        if (child->name() == name) return child.get();
        if (auto* found = Descendant(child.get(), name)) return found;
    }
    return nullptr;
}

// A price label ("120") as a number; "Free" is 0, "MAX" and the like -1.
int Price(const std::string& label) {
    if (label == "Free") return 0;
    if (label.empty() || label.size() > 9 || !std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return std::stoi(label);
}

// Where a player walks to touch an object: the middle of its trigger box when
// it has one (a pile's box sits beside the pile's own point), else the object.
glm::vec3 TouchPoint(engine::GameObject& object) {
    if (auto* box = object.GetComponent<engine::BoxCollider>())
        return object.transform().TransformPoint(box->center);
    return object.transform().position();
}

}  // namespace

AutoplayBot::AutoplayBot(GameHost& host, SimInput& input, uint64_t seed) : host_(host), input_(input), rng_(seed) {}

std::vector<json> AutoplayBot::TakeEvents() { return std::exchange(events_, {}); }

void AutoplayBot::Emit(json event) { events_.push_back(std::move(event)); }

engine::GameObject* AutoplayBot::Keeper() const {
    auto* move = game::PlayerMove::Instance();
    return move ? &move->gameObject() : nullptr;
}

glm::vec3 AutoplayBot::KeeperPosition() const {
    auto* keeper = Keeper();
    return keeper ? keeper->transform().position() : glm::vec3(0.0f);
}

glm::vec3 AutoplayBot::GoalPosition() const {
    if (auto* target = goal_.target.Get()) return goal_.chase ? target->transform().position() : TouchPoint(*target);
    return goal_.aim;
}

bool AutoplayBot::Blocked(const engine::GameObject* target, double time) const {
    auto it = blockedUntil_.find(target);
    return it != blockedUntil_.end() && it->second > time;
}

void AutoplayBot::Frame(double time) {
    if (time >= nextLook_) {
        nextLook_ = time + LookEvery;
        Look(time);
    }
    Steer(time);
}

// An upgrade is worth its price when the spot the arrow shows can still be
// paid after it, or when it costs little beside that spot.
bool AutoplayBot::WorthBuying(int price, int cash) const {
    return price >= 0 && price <= cash && (cash - price >= reserve_ || price * 4 <= reserve_);
}

bool AutoplayBot::StickHeld() const {
    auto* stick = host_.world().FindObjectOfType<engine::FloatingJoystick>();
    return stick && stick->IsHeld();
}

void AutoplayBot::Stick(float x, float z) {
    // A finger held still needs no new drag each frame (finding the stick
    // costs a walk over the scene); it is pressed again now and then in case
    // the game let it go meanwhile.
    const double now = host_.world().time().time;
    if (std::abs(x - stick_.x) < 0.02f && std::abs(z - stick_.y) < 0.02f && now - stickSentAt_ < 0.25) return;
    stick_ = {x, z};
    stickSentAt_ = now;
    // No stick on screen (loading, a cut scene): the finger has nothing to push.
    try {
        input_.Joystick(host_, x, z);
    } catch (const SimFailure&) {
    }
}

bool AutoplayBot::Tap(const std::string& path) {
    try {
        if (input_.Tap(host_, path)) return true;
        Emit({{"kind", "tapFailed"}, {"target", path}, {"why", "no such object"}});
    } catch (const SimFailure& e) {
        Emit({{"kind", "tapFailed"}, {"target", path}, {"why", e.what()}});
    }
    return false;
}

void AutoplayBot::WatchVideo(const std::string& what, double time) {
    auto& ads = engine::AdsManager::Instance();
    ads.SetRewardedReady(true);
    ads.SetRewardedOutcome(engine::RewardedOutcome::Watched);
    lastVideo_ = time;
    Emit({{"kind", "video"}, {"what", what}});
}

void AutoplayBot::Look(double time) {
    json now = SimDriver::StateOf(host_);
    // Changes count from the first look at the park: what a save brought
    // back was bought in an earlier sitting.
    auto parkShown = [](const json& s) { return Get(s, "purchases").is_array() && !Get(s, "purchases").empty(); };
    if (parkShown(state_) && parkShown(now)) NoteChanges(state_, now);
    state_ = std::move(now);
    if (HandlePanels(time)) {
        // Hands off the stick while a panel waits for its answer.
        goal_ = Goal{};
        goal_.what = "answer a panel";
        return;
    }
    Goal next = Choose(time);
    const bool same = next.what == goal_.what && next.target == goal_.target.Get();
    if (!same) {
        plannedAt_ = -1.0;
        progressAt_ = time;
        bestDistance_ = 1e9f;
        sidesteps_ = 0;
    }
    goal_ = std::move(next);
}

// Events from what changed between two looks.
void AutoplayBot::NoteChanges(const json& before, const json& now) {
    const json& oldPurchases = Get(before, "purchases");
    for (const auto& p : Get(now, "purchases")) {
        if (!Flag(p, "isPurchased")) continue;
        const std::string name = Text(p, "name");
        bool had = false;
        for (const auto& o : oldPurchases)
            if (Text(o, "name") == name) had = Flag(o, "isPurchased");
        if (!had) Emit({{"kind", "purchase"}, {"name", name}, {"cost", Int(p, "cost")}, {"what", Text(p, "kind")}});
    }
    for (const auto& e : Get(now, "enclosures")) {
        int old = 0;
        for (const auto& o : Get(before, "enclosures"))
            if (Text(o, "name") == Text(e, "name")) old = Int(o, "caughtCount");
        for (int i = old; i < Int(e, "caughtCount"); ++i) Emit({{"kind", "caught"}, {"type", Text(e, "type")}});
        int oldLevel = 0;
        for (const auto& o : Get(before, "enclosures"))
            if (Text(o, "name") == Text(e, "name")) oldLevel = Int(o, "level");
        if (Int(e, "level") > oldLevel && oldLevel > 0)
            Emit({{"kind", "penLevel"}, {"pen", Text(e, "name")}, {"level", Int(e, "level")}});
    }
    static const char* const houseTracks[] = {"team", "speed", "charm", "radius", "stack"};
    static const char* const feederTracks[] = {"hire", "workerSpeed", "workerCapacity", "production", "foodCapacity"};
    auto levels = [&](const char* key, const char* const* names) {
        const json& a = Get(Get(before, key), "levels");
        const json& b = Get(Get(now, key), "levels");
        if (!a.is_array() || !b.is_array() || a.size() != b.size()) return;
        for (size_t i = 0; i < b.size() && i < 5; ++i)
            if (b.at(i).is_number() && a.at(i).is_number() && b.at(i).get<int>() > a.at(i).get<int>())
                Emit({{"kind", "upgrade"}, {"track", names[i]}, {"level", b.at(i).get<int>()}});
    };
    levels("upgradeHouse", houseTracks);
    levels("feederUpgrades", feederTracks);
    for (const auto& f : Get(Get(now, "team"), "followers")) {
        bool had = false;
        for (const auto& o : Get(Get(before, "team"), "followers")) had = had || Text(o, "name") == Text(f, "name");
        if (!had) Emit({{"kind", "tamed"}, {"name", Text(f, "name")}, {"type", Text(f, "type")}});
    }
    const json& lesson = Get(now, "tutorial");
    if (lesson.is_object() && (Int(lesson, "step", -2) != Int(Get(before, "tutorial"), "step", -2) ||
                               Text(lesson, "name") != Text(Get(before, "tutorial"), "name")))
        Emit({{"kind", "tutorial"}, {"step", Int(lesson, "step", -1)}, {"name", Text(lesson, "name")},
              {"finished", Flag(lesson, "finished")}, {"target", Text(lesson, "target")}});
    if (Int(now, "currentLevel", -1) != Int(before, "currentLevel", -1))
        Emit({{"kind", "level"}, {"from", Int(before, "currentLevel")}, {"to", Int(now, "currentLevel")}});
    // The park is done once every spot it offers has been bought.
    const json& groups = Get(Get(now, "priority"), "groups");
    if (groups.is_array() && !groups.empty() && !finishedNoted_) {
        int left = 0;
        for (const auto& g : groups) left += g.is_number() ? g.get<int>() : 0;
        if (left == 0) {
            finishedNoted_ = true;
            Emit({{"kind", "finished"}, {"level", Int(now, "currentLevel")}});
        }
    }
}

// The panels a player answers before anything else: the first press, a pen's
// level-up reward, the income pop-up, a chest's offer.
bool AutoplayBot::HandlePanels(double time) {
    engine::World& w = host_.world();
    // Whether a finger can tap now: not before the last tap took its effect,
    // and only once it has lifted off the stick.
    auto ready = [&] {
        if (time - lastPanelTap_ < 0.6) return false;
        if (StickHeld()) {
            Stick(0.0f, 0.0f);
            return false;
        }
        lastPanelTap_ = time;
        return true;
    };
    if (engine::GameObject* loading = w.Find("LoadMenu"); loading && loading->activeInHierarchy()) return true;
    const json& open = Get(Get(state_, "ui"), "open");
    if (Contains(open, "LevelUpPanel")) {
        if (engine::GameObject* claim = Descendant(w.Find("LevelUpPanel"), "Claim")) {
            if (ready() && Tap(claim->Path())) Emit({{"kind", "claim"}});
            return true;
        }
    }
    if (Contains(open, "IncomePopUp")) {
        engine::GameObject* popup = w.Find("IncomePopUp");
        engine::GameObject* collect = Descendant(popup, "Collect");
        if (collect) {
            // The video pays the period in full, the plain button a third.
            if (engine::GameObject* video = Descendant(collect, "Video")) {
                if (ready()) {
                    cashBeforeIncome_ = Int(state_, "cash");
                    WatchVideo("income", time);
                    Tap(video->Path());
                }
                return true;
            }
        } else if (engine::GameObject* close = Descendant(popup, "Close")) {
            if (ready()) Tap(close->Path());
            return true;
        }
    } else if (cashBeforeIncome_ >= 0 && Int(state_, "cash") != cashBeforeIncome_) {
        Emit({{"kind", "income"}, {"amount", Int(state_, "cash") - cashBeforeIncome_}});
        cashBeforeIncome_ = -1;
    }
    // The first press comes after the pop-ups shown over the menu.
    if (engine::GameObject* start = w.Find("StartPress"); start && start->activeInHierarchy()) {
        if (ready()) Tap(start->Path());
        return true;
    }
    for (const auto& chest : Get(state_, "chests")) {
        const std::string name = Text(chest, "name");
        if (!Flag(chest, "label")) chestsWatched_.erase(name);
        if (!Flag(chest, "label") || Flag(chest, "rewarded") || chestsWatched_.count(name)) continue;
        engine::GameObject* watch = Descendant(w.Find(name), "Watch");
        if (!watch) continue;
        if (ready()) {
            chestsWatched_.insert(name);
            WatchVideo("chest " + name, time);
            Emit({{"kind", "chest"}, {"name", name}, {"cash", Int(state_, "cash")}});
            Tap(watch->Path());
        }
        return true;
    }
    return false;
}

// Stands on a station's ring and buys what is worth it there. True while it
// still has something to buy at that station.
bool AutoplayBot::UpgradeHere(const char* station, const char* rowKey, const std::vector<std::string>& rows, double time) {
    const json& report = Get(state_, rowKey);
    if (!Flag(report, "panelOpen")) return false;
    // The finger leaves the stick first; the tap comes at the next look.
    if (StickHeld()) {
        Stick(0.0f, 0.0f);
        return true;
    }
    const json& shown = Get(report, "rows");
    const int cash = Int(state_, "cash");
    engine::GameObject* panel = Descendant(host_.world().Find(station), "Panel");
    if (!panel || !shown.is_array()) return false;
    for (size_t i = 0; i < rows.size() && i < shown.size(); ++i) {
        const std::string visible = Text(shown.at(i), "visible");
        const int price = Price(Text(shown.at(i), "label"));
        engine::GameObject* row = Descendant(panel, rows[i] + "Row");
        if (!row || price < 0) continue;
        if (visible == "cash" && WorthBuying(price, cash)) {
            if (engine::GameObject* button = Descendant(row, rows[i] + "Button")) {
                lastPanelTap_ = time;
                Tap(button->Path());
                return true;
            }
        }
        if ((visible == "rv" || visible == "video") && time - lastVideo_ > VideoEvery) {
            if (engine::GameObject* button = Descendant(row, rows[i] + "RVButton")) {
                WatchVideo(std::string("upgrade ") + rows[i], time);
                lastPanelTap_ = time;
                Tap(button->Path());
                return true;
            }
        }
    }
    return false;
}

AutoplayBot::Goal AutoplayBot::Choose(double time) {
    engine::World& w = host_.world();
    const json& s = state_;
    const glm::vec3 here = KeeperPosition();
    const int cash = Int(s, "cash");
    Goal g;
    auto walkTo = [&](engine::GameObject* target, std::string what, float within, bool hold) {
        Goal out;
        out.what = std::move(what);
        out.target = target;
        out.within = within;
        out.hold = hold;
        return out;
    };
    if (!Keeper() || !Get(s, "purchases").is_array()) {
        g.what = "waiting for the park";
        return g;
    }

    // Followers go home first: once the team is full, nothing is left to
    // charm, or they have been out a while.
    const json& team = Get(s, "team");
    const json& followers = Get(team, "followers");
    std::set<std::string> bought;
    for (const auto& e : Get(s, "enclosureData"))
        if (Flag(e, "isPurchased")) bought.insert(Text(e, "type"));
    std::vector<const json*> wild;
    for (const auto& d : Get(s, "dinosaurs"))
        if (Int(d, "layer") == 3 && !Flag(d, "replenishing") && !Flag(d, "isDead") && Flag(d, "isTameable") &&
            bought.count(Text(d, "type")))
            wild.push_back(&d);
    if (followers.is_array() && !followers.empty()) {
        if (teamOutSince_ < 0) teamOutSince_ = time;
        if (Flag(team, "full") || wild.empty() || time - teamOutSince_ > 120.0) {
            const std::string type = Text(followers.at(0), "type");
            for (const auto& e : Get(s, "enclosures"))
                if (Text(e, "type") == type)
                    if (auto* entry = Descendant(w.Find(Text(e, "name")), "PenEntry"))
                        return walkTo(entry, "lead " + type + " home", 0.5f, true);
        }
    } else {
        teamOutSince_ = -1.0;
    }

    // A spot it can pay: the one the arrow shows, else the cheapest.
    const json* buy = nullptr;
    int nextCost = 0;
    // The tutorial's arrow, while it shows one, says where to go next.
    const json& lesson = Get(s, "tutorial");
    const std::string lessonTarget = Flag(lesson, "finished") ? std::string() : Text(lesson, "target");
    std::string arrow = Text(Get(s, "priority"), "arrowTarget");
    for (const auto& p : Get(s, "purchases"))
        if (!lessonTarget.empty() && Text(p, "name") == lessonTarget && Flag(p, "onOffer") && !Flag(p, "isPurchased"))
            arrow = lessonTarget;
    // The spot the arrow shows comes first, then the cheapest other one on
    // the way; a side spot (one the arrow never shows: the houses, the
    // kiosk) only when the cash pays for both, so it never holds the way on.
    for (const auto& p : Get(s, "purchases"))
        if (Text(p, "name") == arrow && Flag(p, "onOffer") && !Flag(p, "isPurchased")) nextCost = Int(p, "currentCost");
    for (const auto& p : Get(s, "purchases")) {
        if (!Flag(p, "onOffer") || Flag(p, "isPurchased") || Text(p, "kind") == "collider") continue;
        const int cost = Int(p, "currentCost");
        const bool onTheWay = Text(p, "name") == arrow || !Flag(p, "skipPriority");
        if (cost > cash || (!onTheWay && cost + nextCost > cash) || Blocked(w.Find(Text(p, "name")), time)) continue;
        if (!buy || onTheWay || (Text(*buy, "name") != arrow && cost < Int(*buy, "currentCost"))) buy = &p;
    }
    reserve_ = nextCost;
    if (nextCost == 0)
        for (const auto& p : Get(s, "purchases"))
            if (Flag(p, "onOffer") && !Flag(p, "isPurchased") && Text(p, "kind") != "collider" &&
                (nextCost == 0 || Int(p, "currentCost") < nextCost))
                nextCost = Int(p, "currentCost");
    // On a spot already: stay until it is bought or the cash runs out.
    if (goal_.what.rfind("buy ", 0) == 0 && goal_.target && cash > 0) {
        for (const auto& p : Get(s, "purchases"))
            if (Text(p, "name") == goal_.target->name() && !Flag(p, "isPurchased") && Flag(p, "onOffer"))
                return walkTo(goal_.target.Get(), goal_.what, 0.3f, true);
    }
    if (buy) return walkTo(w.Find(Text(*buy, "name")), "buy " + Text(*buy, "name"), 0.3f, true);

    // Hungry pens: fetch meat and carry it in while no worker keeps up.
    const json& keeper = Get(s, "keeper");
    const int carried = Int(Get(keeper, "stack"), "count");
    engine::GameObject* feeder = w.Find("FeederHouse");
    for (const auto& f : Get(s, "feeds")) {
        const std::string pen = Text(f, "enclosure");
        bool housed = false;
        for (const auto& e : Get(s, "enclosures")) housed = housed || (Text(e, "name") == pen && Int(e, "caughtCount") > 0);
        if (!housed || Int(f, "count") > 1 || !feeder) continue;
        if (Get(s, "workers").is_array() && !Get(s, "workers").empty() && Int(f, "count") > 0) continue;
        if (carried > 0)
            if (auto* entry = Descendant(w.Find(pen), "PenEntry")) return walkTo(entry, "feed " + pen, 0.5f, true);
        if (auto* mat = Descendant(feeder, "Mat")) {
            int pile = 0;
            for (const auto& b : Get(s, "feederBuildings")) pile += Int(b, "count");
            if (pile > 0 || goal_.what == "fetch meat") return walkTo(mat, "fetch meat", 0.3f, true);
        }
    }
    if (carried > 0 && goal_.what.rfind("feed ", 0) == 0 && goal_.target) return goal_;

    // Coins: a pile worth the walk, then coins lying about.
    const json* fullest = nullptr;
    for (const auto& e : Get(s, "enclosures")) {
        const int count = Int(Get(e, "pile"), "count");
        if (count > 0 && (!fullest || count > Int(Get(*fullest, "pile"), "count"))) fullest = &e;
    }
    auto pileOf = [&](const json& e) { return Descendant(w.Find(Text(e, "name")), "Pile"); };
    if (fullest) {
        const int count = Int(Get(*fullest, "pile"), "count"), max = std::max(1, Int(Get(*fullest, "pile"), "max"));
        // Worth it when the pile is getting full or its coins buy the next spot.
        const int worth = count * std::max(1, Int(*fullest, "cashReward"));
        if (count * 3 >= max || (nextCost > 0 && cash + worth >= nextCost))
            if (auto* pile = pileOf(*fullest)) return walkTo(pile, "collect a pile", 0.6f, false);
    }
    engine::GameObject* nearest = nullptr;
    float nearestDistance = 1e9f;
    for (game::Coin* coin : game::Coin::All()) {
        if (coin->IsFlying() || coin->enclosure || !coin->isActiveAndEnabled()) continue;
        if (coin->triggerCollider && !coin->triggerCollider->enabled()) continue;
        const float d = Flat(coin->transform().position(), here);
        if (d < nearestDistance && !Blocked(&coin->gameObject(), time)) {
            nearest = &coin->gameObject();
            nearestDistance = d;
        }
    }
    if (nearest) return walkTo(nearest, "pick up coins", 0.3f, false);

    // Wild dinosaurs of the species with a pen: the nearest, while the team has room.
    if (!Flag(team, "full") && !wild.empty()) {
        const json* best = nullptr;
        float bestDistance = 1e9f;
        for (const json* d : wild) {
            engine::GameObject* object = w.Find(Text(*d, "name"));
            if (!object || Blocked(object, time)) continue;
            const float dist = Flat(Vec(*d, "position"), here);
            // Keep on the one being charmed.
            const float bias = goal_.chase && goal_.target == object ? 0.5f : 1.0f;
            if (dist * bias < bestDistance) {
                best = d;
                bestDistance = dist * bias;
            }
        }
        if (best) {
            Goal out = walkTo(w.Find(Text(*best, "name")), "charm " + Text(*best, "name"), 0.0f, false);
            out.chase = true;
            // A chase whose charm has not grown for a while is given up for a
            // minute: the dinosaur keeps out of the cone (behind a rock, faster).
            const double charm = Get(*best, "currentHealth").is_number() ? Get(*best, "currentHealth").get<double>() : 0.0;
            if (!(goal_.chase && goal_.target == out.target.Get()) || charm > chaseCharm_ + 1e-6) {
                chaseCharm_ = charm;
                chaseProgressAt_ = time;
            } else if (time - chaseProgressAt_ > 25.0) {
                blockedUntil_[out.target.Get()] = time + 60.0;
                Emit({{"kind", "unreachable"}, {"goal", out.what}, {"why", "its charm did not grow for 25 s"}});
            }
            return out;
        }
    }

    // Chests on offer.
    for (const auto& chest : Get(s, "chests")) {
        if (!Flag(chest, "available") || Flag(chest, "started") || Flag(chest, "finished") || Flag(chest, "respawning"))
            continue;
        engine::GameObject* object = w.Find(Text(chest, "name"));
        if (object && !Blocked(object, time)) return walkTo(object, "open " + Text(chest, "name"), 1.0f, true);
    }

    // Upgrades: at a station, buy what the cash pays for, when it leaves
    // enough for the next spot or costs little beside it.
    struct Station {
        const char* object;
        const char* ring;
        const char* key;
        std::vector<std::string> rows;
    };
    static const Station stations[] = {
        {"UpgradeHouse", "Ring", "upgradeHouse", {"Team", "Speed", "Charm", "Radius", "Stack"}},
        {"FeederHouse", "Ring", "feederUpgrades", {"Hire", "Speed", "Carry", "Production", "Capacity"}},
    };
    for (const auto& st : stations) {
        engine::GameObject* house = w.Find(st.object);
        engine::GameObject* ring = house ? Descendant(Descendant(house, "Station") ? Descendant(house, "Station") : house, st.ring)
                                         : nullptr;
        if (!ring) continue;
        bool worth = false;
        const json& rows = Get(Get(s, st.key), "rows");
        if (rows.is_array())
            for (const auto& r : rows) {
                const int price = Price(Text(r, "label"));
                const std::string visible = Text(r, "visible");
                if (visible == "cash" && price >= 0 && WorthBuying(price, cash))
                    worth = true;
                if ((visible == "rv" || visible == "video") && price >= 0 && time - lastVideo_ > VideoEvery) worth = true;
            }
        // The buying happens on the ring, once the panel opens (Steer).
        if (worth && !Blocked(ring, time)) return walkTo(ring, std::string("upgrade at ") + st.object, 0.5f, true);
    }

    // Small piles too, before waiting.
    if (fullest)
        if (auto* pile = pileOf(*fullest)) return walkTo(pile, "collect a pile", 0.6f, false);

    // Nothing of its own to do: where the tutorial points, if anywhere, once
    // (standing on there for good would stand in the visitors' way: a keeper
    // standing still before the park's exit keeps every visitor from leaving).
    if (!lessonTarget.empty() && !tutorialVisited_.count(lessonTarget))
        if (engine::GameObject* object = w.Find(lessonTarget); object && !Blocked(object, time)) {
            if (Flat(TouchPoint(*object), here) < 2.0f) tutorialVisited_.insert(lessonTarget);
            else return walkTo(object, "follow the tutorial to " + lessonTarget, 1.5f, false);
        }

    // Nothing to afford or do: wait by the spot the arrow shows.
    g.what = "idle";
    g.idle = true;
    if (engine::GameObject* next = arrow.empty() ? nullptr : w.Find(arrow)) {
        g.aim = TouchPoint(*next) + glm::vec3(0.0f, 0.0f, -2.0f);
        g.hasAim = true;
        g.within = 1.0f;
    }
    return g;
}

glm::vec3 AutoplayBot::Waypoint(const glm::vec3& from, const glm::vec3& to, double time) {
    constexpr double ReplanEvery = 0.5;
    constexpr float CornerReached = 0.4f;
    auto* nav = host_.world().FindSystem<engine::NavigationSystem>();
    if (!nav || nav->tileCount() == 0) return to;
    if (plannedAt_ < 0 || time - plannedAt_ >= ReplanEvery) {
        plannedAt_ = time;
        corner_ = 1;
        if (nav->CalculatePath(from, to, engine::NavMesh::AllAreas, path_) == engine::NavMeshPathStatus::PathInvalid)
            path_.clear();
    }
    while (corner_ < path_.size() && Flat(path_[corner_], from) < CornerReached) ++corner_;
    return corner_ < path_.size() ? path_[corner_] : to;
}

void AutoplayBot::Steer(double time) {
    engine::GameObject* keeper = Keeper();
    if (!keeper || (!goal_.target && !goal_.hasAim)) {
        Stick( 0.0f, 0.0f);
        return;
    }
    const glm::vec3 from = keeper->transform().position();
    const glm::vec3 to = GoalPosition();
    const float distance = Flat(from, to);

    // Getting unstuck: no nearer for three seconds means a sidestep; a few in
    // a row give the target up for a minute.
    if (time < sidestepUntil_) {
        Stick( sidestep_.x, sidestep_.z);
        return;
    }
    const bool arrived = goal_.chase ? false : distance <= goal_.within;
    if (!arrived) {
        if (distance < bestDistance_ - 0.5f) {
            bestDistance_ = distance;
            progressAt_ = time;
        } else if (time - progressAt_ > 3.0 && !(goal_.chase && distance < 8.0f)) {
            if (++sidesteps_ > 4) {
                blockedUntil_[goal_.target.Get()] = time + 60.0;
                Emit({{"kind", "unreachable"}, {"goal", goal_.what}, {"distance", distance}});
                sidesteps_ = 0;
            }
            std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
            const float a = angle(rng_);
            sidestep_ = glm::vec3(std::cos(a), 0.0f, std::sin(a));
            sidestepUntil_ = time + 0.8;
            progressAt_ = time;
            bestDistance_ = distance;
            plannedAt_ = -1.0;
            return;
        }
    }
    if (arrived) {
        // Standing still is what pays a spot and opens a panel.
        Stick( 0.0f, 0.0f);
        progressAt_ = time;
        if (goal_.what.rfind("upgrade at ", 0) == 0 && time - lastPanelTap_ > 0.6) {
            static const std::vector<std::string> house{"Team", "Speed", "Charm", "Radius", "Stack"};
            static const std::vector<std::string> feeder{"Hire", "Speed", "Carry", "Production", "Capacity"};
            if (goal_.what == "upgrade at UpgradeHouse") UpgradeHere("UpgradeHouse", "upgradeHouse", house, time);
            else UpgradeHere("FeederHouse", "feederUpgrades", feeder, time);
        }
        return;
    }
    glm::vec3 aim = (goal_.chase ? to : Waypoint(from, to, time)) - from;
    aim.y = 0.0f;
    if (glm::length(aim) < 1e-4f) aim = to - from;
    aim.y = 0.0f;
    if (glm::length(aim) < 1e-4f) {
        Stick( 0.0f, 0.0f);
        return;
    }
    aim = glm::normalize(aim);
    float strength = 1.0f;
    if (goal_.chase) {
        // Within the view: creep, so the body turns toward the dinosaur without
        // running it off; the charm fills while it stays in the cone.
        const auto* fov = keeper->GetComponentInChildren<game::PlayerFOV>();
        const float radius = fov ? fov->viewRadius : 5.0f;
        if (distance < radius * 0.55f) strength = 0.15f;
        else if (distance < radius * 0.8f) strength = 0.4f;
    }
    Stick( aim.x * strength, aim.z * strength);
}

}  // namespace app
