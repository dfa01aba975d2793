#include "game/park/Visitor.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/BusSystem.h"
#include "game/core/Constants.h"
#include "game/core/ExtensionMethods.h"
#include "game/park/Enclosure.h"
#include "game/park/VisitorManager.h"
#include "game/player/Coin.h"

namespace game {

const char* VisitorStateName(VisitorState state) {
    switch (state) {
        case VisitorState::Wait: return "Wait";
        case VisitorState::GoToEnclosure: return "GoToEnclosure";
        case VisitorState::OnEnclosure: return "OnEnclosure";
        case VisitorState::OnPatrol: return "OnPatrol";
        case VisitorState::GoingToExit: return "GoingToExit";
        case VisitorState::None: return "None";
    }
    return "";
}

namespace {
bool TutorialRunning() { return engine::Preferences::GetInt(Constants::IsFirstVisitorLeaved, 0) == 0; }

// The part of a payment that does not lie on a pile goes straight to the cash.
void PayIntoCash(int amount) {
    if (amount <= 0) return;
    if (auto* bus = BusSystem::Bus()) bus->CallAddCash(amount);
}
}  // namespace

// Only the settings and the agent and animator references are copied. The queue place and reserved
// room stay with the original; a copy that took them over would give them back a second time when
// disabled.
Visitor::Visitor(const Visitor& other)
    : engine::Component(other),
      maxWaitTime(other.maxWaitTime),
      timeBetweenMoneySpawns(other.timeBetweenMoneySpawns),
      cashTemplate(other.cashTemplate),
      sadParticle(other.sadParticle),
      foodBuildingTutorialAction(other.foodBuildingTutorialAction),
      agent(other.agent),
      anim(other.anim) {}

void Visitor::Awake() {
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!anim) anim = GetComponentInChildren<engine::Animator>(true);
}

void Visitor::OnEnable() {
    state = VisitorState::Wait;
    waitTime = 0.0f;
    watching_ = false;
}

// A visitor taken out of the park in the middle of a visit gives back what
// it held: its viewing spot and the pile places promised to its coins.
void Visitor::OnDisable() {
    // Only the part of the reservation not yet turned into coins is returned. The fields are
    // cleared afterwards, so disabling twice does not release the room twice.
    if (Enclosure* e = reservedAt_.Get()) e->ReleaseReservedRoom(reserved_);
    reserved_ = 0;
    reservedAt_ = nullptr;
    if (Enclosure* e = currentEnclosure.Get(); e && queueIndex >= 0) e->FreeQueuePosition(queueIndex);
    currentEnclosure = nullptr;
    queueIndex = -1;
    watching_ = false;
}

void Visitor::InitializeEnclosures() {
    enclosuresToVisit.clear();
    VisitorManager* manager = visitorManager.Get();
    if (!manager) return;
    for (int i = 0; i < howManyCagesWillVisit; ++i) {
        const int index = manager->SelectEnclosureIndex();
        // A negative index means the manager has nothing to choose, so the list may end up shorter
        // than asked for, or empty.
        if (index < 0) break;
        enclosuresToVisit.emplace_back(manager->EnclosuresWithDinos()[static_cast<size_t>(index)]);
    }
}

void Visitor::SelectDestination(const glm::vec3& target) {
    if (!agent) return;
    engine::NavMeshHit hit;
    // The target is moved to the nearest walkable point within twice the agent's height. If there
    // is none, or the agent is off the mesh, the previous destination stays in force.
    if (engine::NavMesh::SamplePosition(target, hit, agent->height * 2.0f, agent->areaMask) && agent->isOnNavMesh())
        agent->SetDestination(hit.position);
}

// A visitor without an agent counts as arrived at once, so it passes through the walking states
// instead of staying in them forever.
bool Visitor::Arrived() const { return !agent || ExtensionMethods::IsPathCompleted(*agent); }

void Visitor::Patrol() {
    if (VisitorManager* m = visitorManager.Get())
        if (engine::Transform* p = m->RandomPatrolPoint()) SelectDestination(p->position());
}

// The list order is the order of preference: the first enclosure that grants a place is taken, and
// full ones stay in the list for a later try. On success the place is already held while the
// visitor walks there.
bool Visitor::SelectEnclosureToVisit() {
    for (const auto& ref : enclosuresToVisit) {
        Enclosure* e = ref.Get();
        if (!e) continue;
        glm::vec3 spot{0.0f};
        int index = -1;
        if (!e->GetQueuePosition(spot, index)) continue;
        currentEnclosure = e;
        queueIndex = index;
        SelectDestination(spot);
        state = VisitorState::GoToEnclosure;
        return true;
    }
    return false;
}

void Visitor::Update() {
    if (!shouldStart) return;
    if (anim && agent) anim->SetBool("isMoving", glm::length(agent->velocity()) > MovingThreshold);
    switch (state) {
        case VisitorState::Wait:
            // Enclosures gone with their level are dropped from the list.
            enclosuresToVisit.erase(std::remove_if(enclosuresToVisit.begin(), enclosuresToVisit.end(),
                                                   [](const engine::Ref<Enclosure>& e) { return !e; }),
                                    enclosuresToVisit.end());
            // An empty list means that all visits are done, whereas a list with only full
            // enclosures sends the visitor on patrol.
            if (enclosuresToVisit.empty()) {
                Leave();
            } else if (!SelectEnclosureToVisit()) {
                Patrol();
                state = VisitorState::OnPatrol;
            }
            break;
        case VisitorState::GoToEnclosure:
            if (!currentEnclosure) {
                state = VisitorState::Wait;
            } else if (Arrived()) {
                state = VisitorState::OnEnclosure;
            }
            break;
        case VisitorState::OnEnclosure:
            // Watch has to move the state away from OnEnclosure before its first wait, otherwise
            // the next update would start a second routine for the same visit.
            StartRoutine(Watch());
            break;
        case VisitorState::OnPatrol:
            // A free place is looked for on every update, even halfway to a patrol point; a new
            // point is chosen only after arrival with all enclosures still full.
            if (!SelectEnclosureToVisit() && Arrived()) Patrol();
            break;
        case VisitorState::GoingToExit:
            if (Arrived()) {
                if (VisitorManager* m = visitorManager.Get()) m->activeVisitors -= 1;
                // Clearing this stops further updates from acting, so the visitor is subtracted
                // from the manager's count just once.
                shouldStart = false;
                gameObject().SetActive(false);
                if (engine::Preferences::GetInt(Constants::IsFirstVisitorLeaved, 0) != 1) {
                    // OnDisable has cleared the current enclosure by now but leaves the last paid
                    // one alone, which is why this step can still reach it.
                    if (Enclosure* last = lastVisitedEnclosure.Get()) last->MakeDinosaursSleep(true);
                    foodBuildingTutorialAction.Invoke();
                    engine::Preferences::SetInt(Constants::IsFirstVisitorLeaved, 1);
                    engine::Preferences::Save();
                }
            }
            break;
        case VisitorState::None:
            break;
    }
}

void Visitor::Leave() {
    VisitorManager* m = visitorManager.Get();
    engine::Transform* exit = m ? m->SelectClosestEntrance(transform().position()) : nullptr;
    if (!exit) {
        // Nowhere to walk out: the visitor leaves the park where it stands.
        engine::Log::Error(gameObject().name() + ": no active entrance to leave by; the visitor leaves where it is",
                           this);
    } else {
        SelectDestination(exit->position());
    }
    state = VisitorState::GoingToExit;
}

// The enclosure leaves the list whether or not it earned anything, so a pen without food is not
// tried again and again. Only a paid visit is remembered as the last one.
void Visitor::LeaveSpot(bool paid) {
    Enclosure* e = currentEnclosure.Get();
    if (e) {
        auto it = std::find(enclosuresToVisit.begin(), enclosuresToVisit.end(), e);
        if (it != enclosuresToVisit.end()) enclosuresToVisit.erase(it);
        if (queueIndex >= 0) e->FreeQueuePosition(queueIndex);
        if (paid) lastVisitedEnclosure = e;
    }
    queueIndex = -1;
    currentEnclosure = nullptr;
    state = VisitorState::Wait;
}

engine::Routine Visitor::Watch() {
    state = VisitorState::None;
    watching_ = true;
    engine::Ref<Enclosure> at = currentEnclosure;
    if (Enclosure* e = at.Get()) {
        if (e->HasFood() || TutorialRunning()) {
            if (anim) anim->SetTrigger("clap");
        } else if (sadParticle) {
            sadParticle->Play();
        }
    }
    while (waitTime < maxWaitTime) {
        co_await engine::NextFrame();
        const float dt = world().time().deltaTime;
        if (Enclosure* e = at.Get(); e && e->GoToPoint()) {
            glm::vec3 look = e->GoToPoint()->position() - transform().position();
            look.y = 0.0f;
            if (glm::length(look) > 1e-4f) {
                const glm::quat want = glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0));
                transform().SetRotation(glm::slerp(transform().rotation(), want, std::min(1.0f, dt * TurnSpeed)));
            }
        }
        waitTime += dt;
    }
    waitTime = 0.0f;
    Enclosure* e = at.Get();
    // A pen gone with its level, or one without food, earns nothing.
    if (!e || (!e->HasFood() && !TutorialRunning())) {
        LeaveSpot(false);
        watching_ = false;
        co_return;
    }
    // The pile takes the coins it has room for and the rest of the payment
    // goes straight into the cash: a pen whose payment outgrows its pile, or
    // whose pile lies full, still earns from every visit, and every coin on
    // a pile is worth the same, so a pile restored from its count gives back
    // what it held.
    const int coins = std::max(0, e->CashReward() / CoinValue);
    const int onPile = std::min(coins, e->RoomForMoney());
    PayIntoCash((coins - onPile) * CoinValue);
    if (onPile > 0 && e->ReserveRoomForMoney(onPile)) {
        reserved_ = onPile;
        reservedAt_ = e;
        for (int i = 0; i < onPile; ++i) {
            Enclosure* pile = at.Get();
            if (!pile) {
                // The pen went while the coins flew: the rest is paid all the same.
                PayIntoCash((onPile - i) * CoinValue);
                break;
            }
            --reserved_;
            ThrowOne(*pile);
            co_await engine::Wait(timeBetweenMoneySpawns);
        }
        reserved_ = 0;
        reservedAt_ = nullptr;
    }
    LeaveSpot(true);
    watching_ = false;
}

void Visitor::ThrowOne(Enclosure& enclosure) {
    if (!cashTemplate) {
        enclosure.ReleaseReservedRoom(1);
        PayIntoCash(CoinValue);
        return;
    }
    engine::Transform* pile = enclosure.moneyInstantiatePoint ? enclosure.moneyInstantiatePoint.Get() : &enclosure.transform();
    engine::GameObject* coin =
        world().Instantiate(*cashTemplate, transform().position() + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0), pile);
    coin->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* c = coin->GetComponent<Coin>()) {
        c->Init(CoinValue, &enclosure);
    } else {
        enclosure.ReleaseReservedRoom(1);
        PayIntoCash(CoinValue);
        world().Destroy(coin);
    }
}

nlohmann::json Visitor::Report() const {
    nlohmann::json names = nlohmann::json::array();
    // Enclosures destroyed since the list was made are skipped, as the list itself is cleaned only
    // in the Wait state.
    for (const auto& e : enclosuresToVisit)
        if (e) names.push_back(e->gameObject().name());
    const glm::vec3 p = transform().position();
    return {{"name", gameObject().name()},
            {"state", VisitorStateName(state)},
            {"enclosures", names},
            {"position", {p.x, p.y, p.z}}};
}

}  // namespace game
