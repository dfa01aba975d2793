#pragma once
// A small park for the enclosure and visitor rules: the dinosaurs' flat land
// (80 x 80 of walkable mesh) with pens laid out the way the content lays
// them out: the pen's floor of the "Enclosure" area, the landing point in
// its middle, the coin pile's origin and the viewing spots outside, one model
// per level, a feeder stack and the floating label. A save manager over a
// private data folder, the enclosure manager and a keeper with a Player (the
// one delivering dinosaurs) complete it.
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/serial/RecordCodec.h"
#include "engine/serial/StringMap.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/park/Enclosure.h"
#include "game/park/EnclosureManager.h"
#include "game/park/EnclosureUI.h"
#include "game/player/Coin.h"
#include "game/player/Player.h"
#include "game/player/Stack.h"
#include "support/TempFolder.h"
#include "tests/game/dinosaurs/DinoScene.h"

namespace game::test {

struct Pen {
    GameObject* object = nullptr;
    Enclosure* enclosure = nullptr;
    EnclosureUI* ui = nullptr;
    Stack* food = nullptr;
    std::vector<GameObject*> models;
    std::vector<GameObject*> spots;
};

class EnclosureScene : public DinoScene {
protected:
    EnclosureScene() {
        DataFolder::Set(folder.Path());
        saves = GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
        manager = GameObject::Create("Enclosures")->AddComponent<EnclosureManager>();
        // Coins as the content makes them: a pick-up trigger and a Coin.
        coinTemplate = GameObject::CreateTemplate("Coin");
        coinTemplate->SetTag("Money");
        auto* trigger = coinTemplate->AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        coinTemplate->AddComponent<Coin>();
    }
    ~EnclosureScene() override { DataFolder::Set({}); }

    // A pen at `at` for `type`; the caller may change fields before Wake().
    Pen MakePen(const std::string& name, glm::vec3 at, DinosaurType type = DinosaurType::Velociraptor, int spots = 2) {
        Pen p;
        p.object = GameObject::Create(name);
        p.object->SetActive(false);
        p.object->SetTag("Enclosure");
        p.object->transform().SetPosition(at);
        p.object->AddComponent<SaveableEntity>()->_id.Value = "id-" + name;
        auto* volume = p.object->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {8, 2, 8};
        p.food = p.object->AddComponent<Stack>();
        p.enclosure = p.object->AddComponent<Enclosure>();
        Enclosure& e = *p.enclosure;
        e.dinosaurType = type;
        e.cashReward = 20;
        e.visuallyShownDinoCount = 8;
        e.dinoLevels = {3, 6, 10};
        e.levelUpMultiplier = {5, 10, 20};
        e.levelUpBonus = {100, 250, 500};
        e.enclosureWanderRadius = 3.0f;
        e.waitTimeBetweenDinos = 0.5f;
        e.maxXYZ = {3, 2, 2};
        e.coinTemplate = TemplateRef(coinTemplate.get(), "Coin");
        GameObject* floor = GameObject::Create("Floor", p.object);
        auto* surface = floor->AddComponent<NavMeshSurface>();
        surface->area = "Enclosure";
        surface->center = {0, -0.1f, 0};
        surface->size = {10, 0.2f, 10};
        e.goToPoint = &GameObject::Create("GoToPoint", p.object)->transform();
        GameObject* pile = GameObject::Create("Pile", p.object);
        pile->transform().SetLocalPosition({6, 0, -6});
        e.moneyInstantiatePoint = &pile->transform();
        GameObject* queue = GameObject::Create("Queue", p.object);
        for (int i = 0; i < spots; ++i) {
            GameObject* s = GameObject::Create("Spot" + std::to_string(i), queue);
            s->transform().SetLocalPosition({-2.0f + 2.0f * static_cast<float>(i), 0, -7});
            p.spots.push_back(s);
        }
        e.queueParent = &queue->transform();
        for (int level = 0; level <= 3; ++level) {
            GameObject* m = GameObject::Create("Model" + std::to_string(level), p.object);
            p.models.push_back(m);
            e.upgradeModels.emplace_back(m);
        }
        GameObject* label = GameObject::Create("Label", p.object);
        p.ui = label->AddComponent<EnclosureUI>();
        p.ui->levelText = GameObject::Create("Level", label)->AddComponent<Text>();
        p.ui->levelBar = GameObject::Create("Bar", label)->AddComponent<Image>();
        return p;
    }
    void Wake(Pen& p) {
        p.object->SetActive(true);
        NavMesh::Build();
    }
    // A record for the pen before it wakes.
    void Saved(const std::string& name, int coins, int caught, int level) {
        Enclosure::SaveData d;
        d.coinAmount = coins;
        d.catchedDinosaurCount = caught;
        d.level = level;
        nrbf::StringMap entity;
        entity.Set("Enclosure", nrbf::ToRecord(d));
        saves->stateFile.Set("id-" + name, entity.ToValue());
    }
    // A dinosaur of the test species as the pen re-creates them on a load.
    void UseDinosaurTemplate(Pen& p) {
        Dino d = MakeDino({0, 0, -30}, nullptr, nullptr, false, "CagedRaptor");
        d.object->SetActive(false);
        p.enclosure->dinosaurTemplate = TemplateRef(d.object, "CagedRaptor");
    }
    // The keeper as the deliveries see it: an object with a Player.
    GameObject* KeeperWithPlayer(glm::vec3 at) {
        GameObject* k = Keeper(at);
        k->AddComponent<Player>();
        return k;
    }
    void Feed(Pen& p) { p.food->AddToStack(GameObject::Create("Meat")); }
    int CoinsOnPile(const Enclosure& e) const {
        int n = 0;
        for (Coin* c : Coin::All())
            if (c->enclosure.Get() == &e) ++n;
        return n;
    }

    testsupport::TempFolder folder;
    SavingLoadingManager* saves = nullptr;
    EnclosureManager* manager = nullptr;
    std::unique_ptr<GameObject> coinTemplate;
};

}  // namespace game::test
