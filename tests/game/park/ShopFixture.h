#pragma once
// A world for the upgrade shops' tests: simulated rewarded videos (loaded in
// 0.1 s, watched in 1 s), recording analytics, the bus keeping the stored
// cash and the keeper's wallet that takes the shops' prices.
#include <memory>

#include "engine/platform/Analytics.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"
#include "game/player/PlayerMoneyManager.h"
#include "tests/game/core/CoreFixture.h"

namespace fixture {

class ShopTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::AdsSettings settings;
        settings.simulation.loadSeconds = 0.1;
        settings.simulation.videoSeconds = 1.0;
        engine::AdsManager::Configure(settings);
        engine::Analytics::Initialize();
        bus = std::make_unique<game::BusSystem>();
        cashToken = bus->OnUpdateCash.Add([](int v) { game::PlayerData::SetCash(v); });
        engine::GameObject::Create("Keeper")->AddComponent<game::PlayerMoneyManager>();
    }
    void TearDown() override {
        engine::AdsManager::DestroyInstance();
        world.reset();
        bus.reset();
        CoreTest::TearDown();
    }

    std::unique_ptr<game::BusSystem> bus;
    engine::EventToken cashToken = 0;
};

}  // namespace fixture
