#pragma once
// A headless park level for the landmarks, the lairs and the navigation: a
// fake wall clock that moves with the frames, a save manager, a keeper's
// collider tagged "Player" and a level chain (Playzone/Level0/Wild) for the
// landmarks to stand in, with a coin template for their rewards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/TemplateRef.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/NotificationSchedule.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/player/Coin.h"
#include "support/Animators.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {

using engine::GameObject;

class WorldScene : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        clock = engine::WallClock::UseFake(engine::DateTime::FromCivil(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        notifications = std::make_shared<engine::NotificationSchedule>();
        engine::Notifications::SetBackend(notifications);
        coinTemplate = GameObject::CreateTemplate("Coin");
        coinTemplate->AddComponent<engine::SphereCollider>()->isTrigger = true;
        coinTemplate->AddComponent<Coin>()->rewardAmount = 1;
        Boot();
    }
    void TearDown() override {
        CoreTest::TearDown();
        engine::Notifications::SetBackend(nullptr);
        engine::WallClock::UseReal();
    }
    virtual void Boot() {
        saves = GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
        GameObject* k = GameObject::Create("Keeper");
        k->SetTag("Player");
        keeper = k->AddComponent<engine::BoxCollider>();
        level = GameObject::Create("Wild", GameObject::Create("Level0", GameObject::Create("Playzone")));
    }
    // Frames of 0.02 s; the wall clock moves with them, as in play.
    void Run(double seconds) {
        for (long i = 0, n = std::lround(seconds / 0.02); i < n; ++i) {
            clock->Advance(0.02);
            Step();
        }
    }
    // The game closed (saved) and started again `away` seconds later.
    void Restart(double away) {
        saves->Save();
        world->SendApplicationQuit();
        world = std::make_unique<engine::World>();
        clock->Advance(away);
        Boot();
    }
    // A landmark object under the level, inactive until `Show`.
    template <class T> T* Landmark(const std::string& name, int reward = 0, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent ? parent : level);
        o->SetActive(false);
        auto* trigger = o->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        T* poi = o->AddComponent<T>();
        poi->poiName = name;
        poi->rewardAmount = reward;
        poi->moneyTemplate = engine::TemplateRef(coinTemplate.get(), "Coin");
        poi->triggerCollider = trigger;
        return poi;
    }
    static void Show(engine::Component* c) { c->gameObject().SetActive(true); }
    // Coins alive that the landmarks threw (the template's are not in the scene).
    static int CoinsOut() { return static_cast<int>(Coin::All().size()); }

    std::shared_ptr<engine::FakeWallClock> clock;
    std::shared_ptr<engine::NotificationSchedule> notifications;
    std::unique_ptr<GameObject> coinTemplate;
    SavingLoadingManager* saves = nullptr;
    engine::BoxCollider* keeper = nullptr;
    GameObject* level = nullptr;
};

}  // namespace game::test
