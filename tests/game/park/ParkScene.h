/*
 * Gives the purchase tests a sleeping level to fill, a way to move time on, and readers for the
 * effects of a purchase. SetUp creates the services and the inactive level root; a test then adds
 * its spots, may store records for them, and calls Build once. After that Buy or SpendMoney starts
 * a purchase and Run plays its timeline frame by frame. The results are read back from the
 * recorded analytics and audio events, the arrow's target and the count of bake requests. Fields
 * and records must be in place before Build, because the components read them as they wake.
 */
#pragma once
// A small park level for the purchase rules: a save manager, a sound manager
// with the demo sounds, the guide arrow, and a level root holding the
// priority manager, the walkways and the spots the test adds. The level wakes
// when Build() activates it, so the priority manager is there before any spot.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Level.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/SoundLibrary.h"
#include "game/core/SoundManager.h"
#include "game/dinosaurs/Arrow.h"
#include "game/park/EnclosurePurchase.h"
#include "game/park/NavmeshBakeRequest.h"
#include "game/park/PathManager.h"
#include "game/park/PriorityManager.h"
#include "game/park/TilePurchase.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {

using namespace engine;

class ParkScene : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Analytics::Initialize();
        SoundLibrary::SetFolder(std::filesystem::path(SAURPARK_SOURCE_DIR) / "content" / "sounds");
        GameObject* sound = GameObject::Create("Sound");
        // Kept inactive until soundsArray is filled, so that the sound manager wakes with its clip
        // names.
        sound->SetActive(false);
        sound->AddComponent<SoundManager>()->soundsArray = {"tile_purchase", "buy_enclosure"};
        sound->SetActive(true);
        saves = GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
        GameObject* keeperArrow = GameObject::Create("Arrow");
        // The model comes before the Arrow component, so the child is there when the component is
        // added.
        GameObject::Create("Model", keeperArrow)->AddComponent<MeshRenderer>();
        arrow = keeperArrow->AddComponent<Arrow>();
        // The listener refers to this fixture, so TearDown has to remove it; otherwise a request
        // in a later test would call into a destroyed object.
        bakeToken = NavmeshBakeRequest::OnRequested().Add([this] { ++bakeRequests; });
        level = GameObject::Create("Level");
        level->SetActive(false);
        level->AddComponent<Level>();
        priority = GameObject::Create("Priority", level)->AddComponent<PriorityManager>();
        // Two groups, 0 and 1, with no open spots yet. The spots raise the counts as the level
        // wakes.
        priority->priortyList = {0, 0};
    }
    void TearDown() override {
        NavmeshBakeRequest::OnRequested().Remove(bakeToken);
        CoreTest::TearDown();
    }

    // Handles to the parts of one tile spot. The world owns the objects, so the pointers are of no
    // use once the level is destroyed.
    struct Spot {
        TilePurchase* tile = nullptr;
        GameObject* content = nullptr;
        Text* label = nullptr;
        GameObject* ui = nullptr;
    };
    // A tile spot at x with its content (a child "Content" of the level).
    Spot Tile(const std::string& name, int cost, int group, float x = 0, bool skip = false) {
        Spot s;
        s.content = GameObject::Create(name + "Content", level);
        GameObject* o = GameObject::Create(name, level);
        o->SetTag("Purchasable");
        o->transform().SetPosition({x, 0, 0});
        // Saved stores its record under the same "id-" and name.
        o->AddComponent<SaveableEntity>()->_id.Value = "id-" + name;
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        s.ui = GameObject::Create("UI", o);
        s.label = GameObject::Create("Price", s.ui)->AddComponent<Text>();
        GameObject* prio = GameObject::Create("Prio", o);
        s.tile = o->AddComponent<TilePurchase>();
        s.tile->cost = cost;
        s.tile->priorityOrder = group;
        s.tile->isSkipPriority = skip;
        s.tile->tileToUnlock = s.content;
        s.tile->triggerCollider = box;
        s.tile->UIHolder = s.ui;
        s.tile->coinText = s.label;
        s.tile->squareImage = GameObject::Create("Square", s.ui)->AddComponent<Image>();
        s.tile->mapPrio = prio->AddComponent<MapPrioNo>();
        return s;
    }
    // Stores a record for the spot's entity before the level wakes.
    void Saved(const std::string& name, bool bought, int currentCost) {
        TilePurchase::SaveData d;
        d.isPurchased = bought;
        d.currentCost = currentCost;
        engine::nrbf::StringMap entity;
        entity.Set("TilePurchase", engine::nrbf::ToRecord(d));
        saves->stateFile.Set("id-" + name, entity.ToValue());
    }
    // Wakes the level and runs its first frame and physics step.
    void Build() {
        level->SetActive(true);
        Step(2);
    }
    // Pays exactly what is left, so it also completes a spot that was partly paid.
    void Buy(PurchaseSpot& spot) { spot.SpendMoney(spot.CurrentCost()); }
    void Run(double seconds) {
        // Steps whole frames of 0.02 s and rounds up: 0.06 gives 3 frames, and so does 0.05. The
        // small margin keeps the rounding error that builds up in t from adding a frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.02) Step();
    }
    // Progression entries in the order they were recorded since the test began; other kinds of
    // event are left out.
    std::vector<std::string> Progressions() const {
        std::vector<std::string> out;
        for (auto& e : analytics->Events())
            if (e.kind == AnalyticsEvent::Kind::Progression) out.push_back(e.progression);
        return out;
    }
    size_t Plays(const std::string& clip) const {
        size_t n = 0;
        for (auto& e : audio->Events())
            if (e.kind == AudioEvent::Kind::Play && e.clip == clip) ++n;
        return n;
    }
    // An empty string means that the arrow has no target.
    std::string ArrowTarget() const {
        return arrow->targetTransform ? arrow->targetTransform->gameObject().name() : "";
    }

    SavingLoadingManager* saves = nullptr;
    Arrow* arrow = nullptr;
    GameObject* level = nullptr;
    PriorityManager* priority = nullptr;
    EventToken bakeToken = 0;
    int bakeRequests = 0;
};

}  // namespace game::test
