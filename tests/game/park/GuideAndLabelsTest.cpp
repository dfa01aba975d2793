// The guide arrow, world labels, walkways that stay open across restarts,
// enclosure spots with their species flag, and the navigation rebuilds.
#include "ParkScene.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/Preferences.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "game/core/PlayerData.h"
#include "game/park/Building.h"
#include "game/park/Enclosure.h"
#include "game/park/EnclosureDataManager.h"
#include "game/park/WorldLabel.h"
#include "game/world/NavmeshBaker.h"

namespace game::test {
namespace {

using GuideTest = ParkScene;

// The arrow stays where the fixture created it and only the target moves along x, so the distance
// is the x value. Somewhere between 2.9 and 4.5 the arrow changes from hidden to shown. The length
// of 0 in the last case is never read, because the loop moves on once the arrow is known to be
// hidden.
TEST_F(GuideTest, TheArrowStretchesToItsTargetAndHidesClose) {
    GameObject* target = GameObject::Create("Target");
    struct Case {
        float distance;
        bool shown;
        float length;
    } cases[] = {{4.5f, true, 4.5f}, {12.0f, true, 12.0f}, {2.9f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        target->transform().SetPosition({c.distance, 0, 0});
        arrow->SetArrowTransform(&target->transform());
        Step();
        EXPECT_EQ(arrow->arrowModel->activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(arrow->transform().localScale().z, c.length, 1e-4f);
        MaterialPropertyBlock block;
        arrow->shaderRenderer->GetPropertyBlock(block);
        // The texture repeats once per 1.5 units of length so that its pattern is not stretched:
        // 4.5 gives 3 repeats and 12 gives 8.
        EXPECT_NEAR(block.GetVector("_Tiling").y, c.length / 1.5f, 1e-4f);
        // The target lies on +x while an unturned arrow points along +z, hence a yaw of 90
        // degrees.
        EXPECT_NEAR(EulerFromQuat(arrow->transform().rotation()).y, 90.0f, 0.01f);
    }
}

TEST_F(GuideTest, TheArrowFollowsTheWalkableWayRoundAWall) {
    // Ground all round and a wall straight between the arrow and its target:
    // the arrow points round the wall's end, never through it.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.1f, 0});
    ground->AddComponent<NavMeshSurface>()->size = {40, 0.2f, 40};
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({4, 1, 0});
    wall->AddComponent<NavMeshObstacle>()->size = {1, 2, 12};
    NavMesh::Build();
    GameObject* target = GameObject::Create("Target");
    target->transform().SetPosition({8, 0, 1});
    arrow->SetArrowTransform(&target->transform());
    Step();
    Step();
    ASSERT_TRUE(arrow->arrowModel->activeSelf());
    const float heading = EulerFromQuat(arrow->transform().rotation()).y;
    // Straight at the target would be about 83 degrees; round either end of
    // the wall (z -6.5 or 6.5 with the walker's clearance) is far off that.
    EXPECT_GT(std::abs(heading - 82.9f), 45.0f) << "the arrow points through the wall: " << heading;
    const float length = arrow->transform().localScale().z;
    EXPECT_GT(length, 1.0f);
    EXPECT_LT(length, 7.5f) << "stretched to the way's first corner, not to the target";

    // Without the wall the way is straight again.
    wall->SetActive(false);
    Run(0.5);
    EXPECT_NEAR(EulerFromQuat(arrow->transform().rotation()).y, 82.9f, 1.0f);
    EXPECT_NEAR(arrow->transform().localScale().z, glm::length(glm::vec2(8, 1)), 0.05f);
}

// While isOnTutorial is set, SetArrowTransform only remembers the spot. The arrow goes over to it
// when it comes near enclosurePurchase. The second half checks that a later tutorial target can be
// dropped again with GetBackToNormal, which returns to the remembered spot.
TEST_F(GuideTest, DuringTheTutorialPurchaseTargetsWaitAndTheFirstEnclosureHandsOver) {
    GameObject* enclosure = GameObject::Create("FirstEnclosure");
    enclosure->transform().SetPosition({0, 0, 20});
    GameObject* spot = GameObject::Create("NextSpot");
    spot->transform().SetPosition({20, 0, 0});
    arrow->enclosurePurchase = &enclosure->transform();
    arrow->isOnTutorial = true;
    arrow->targetTransform = &enclosure->transform();
    arrow->SetArrowTransform(&spot->transform());
    Step();
    EXPECT_EQ(ArrowTarget(), "FirstEnclosure") << "a purchase target does not move the arrow during the tutorial";
    // The enclosure is at z 20, so the arrow is now 5.5 away; in the step before it was still 20
    // away.
    arrow->transform().SetPosition({0, 0, 14.5f});  // within 6 of the enclosure
    Step();
    EXPECT_EQ(ArrowTarget(), "NextSpot");
    arrow->SetTargetTutorial(&enclosure->transform());
    arrow->GetBackToNormal();
    EXPECT_EQ(ArrowTarget(), "NextSpot");
}

using LabelTest = ParkScene;

// Each pop is called twice to show that a repeated call neither disturbs the running animation nor
// raises onHidden again. The end scale decides the rest: a label that shrinks to 0 is deactivated
// and reports it once, while one that shrinks to 0.8 stays active and reports nothing.
TEST_F(LabelTest, LabelsPopUpAndDownOnceEachAndOnlyAZeroScaleHides) {
    struct Case {
        float minScale;
        bool hiddenAtEnd;
    } cases[] = {{0.0f, true}, {0.8f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minScale);
        GameObject* o = GameObject::Create("Label");
        auto* label = o->AddComponent<WorldLabel>();
        label->startHidden = true;
        label->minScale = c.minScale;
        int hides = 0;
        label->onHidden.Add([&hides] { ++hides; });
        Step();
        // startHidden puts the label in its popped-down state, so the 0.8 label is already active
        // before the first PopUp.
        EXPECT_EQ(o->activeSelf(), c.minScale != 0.0f);
        label->PopUp();
        label->PopUp();
        // 0.42 s is 21 frames, enough for one pop to finish, so the scale can be compared with its
        // end value.
        Run(0.42);
        EXPECT_TRUE(o->activeSelf());
        EXPECT_NEAR(o->transform().localScale().x, 1.0f, 1e-4f);
        label->PopDown();
        label->PopDown();
        Run(0.42);
        EXPECT_EQ(!o->activeSelf(), c.hiddenAtEnd);
        EXPECT_EQ(hides, c.hiddenAtEnd ? 1 : 0);
        EXPECT_NEAR(o->transform().localScale().x, c.minScale, 1e-4f);
    }
}

using PathTest = ParkScene;

// The tile itself has no saved purchase here; the stored preference alone opens the group. The key
// starts with the number of walkways in the group, followed by the name of its tile, so the
// two-path Gate group reads "2_Gate (TilePurchase)_" and the group with one path and no tile reads
// "1__". Changing the number of paths in a group therefore changes its key.
TEST_F(PathTest, AnOpenedWalkwayIsShownWhenTheLevelIsCreatedAgain) {
    // The preference has to be stored before Build, because the walkways are shown or hidden as
    // the level wakes.
    Preferences::SetInt("2_Gate (TilePurchase)_", 1);
    Spot gate = Tile("Gate", 10, 0);
    GameObject* w1 = GameObject::Create("W1", level);
    GameObject* w2 = GameObject::Create("W2", level);
    GameObject* closed = GameObject::Create("Closed", level);
    auto* paths = GameObject::Create("Paths", level)->AddComponent<PathManager>();
    PathUnlock open;
    open.paths = {w1->AddComponent<VisitorPath>(), w2->AddComponent<VisitorPath>()};
    open.onThisTilePurchase = gate.tile;
    PathUnlock shut;
    shut.paths = {closed->AddComponent<VisitorPath>()};
    paths->pathUnlocks = {open, shut};
    Build();
    EXPECT_TRUE(w1->activeSelf());
    EXPECT_TRUE(w2->activeSelf());
    EXPECT_FALSE(closed->activeSelf());
    EXPECT_EQ(paths->Report(), (nlohmann::json::array({{{"key", "2_Gate (TilePurchase)_"}, {"open", true}},
                                                       {{"key", "1__"}, {"open", false}}})));
}

class EnclosureSpotTest : public ParkScene {
protected:
    // Makes a pen and the spot that sells it as two separate objects under the level, since the
    // spot goes inactive when the pen appears. penObject keeps the pen made last, so a test with
    // several pens must store the earlier ones itself.
    EnclosurePurchase* Pen(const std::string& name, DinosaurType type, int cost, int group) {
        GameObject* pen = GameObject::Create(name + "Pen", level);
        penObject = pen;
        auto* e = pen->AddComponent<Enclosure>();
        e->dinosaurType = type;
        GameObject* o = GameObject::Create(name, level);
        // Records in the save state are found by this id, so a test that stores one for the spot
        // must use "id-" and the same name.
        o->AddComponent<SaveableEntity>()->_id.Value = "id-" + name;
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        auto* p = o->AddComponent<EnclosurePurchase>();
        p->cost = cost;
        p->priorityOrder = group;
        p->enclosureToUnlock = e;
        p->triggerCollider = box;
        p->UIHolder = GameObject::Create("UI", o);
        p->coinText = GameObject::Create("Price", p->UIHolder.Get())->AddComponent<Text>();
        return p;
    }
    // Adds one unpurchased entry per species and a manager that works on them. Call it before
    // Build, like Pen, so that the manager wakes with its data set.
    EnclosureDataManager* Flags(std::vector<DinosaurType> types) {
        for (auto t : types) {
            EnclosurePurchaseData d;
            d.type = t;
            asset.enclosurePurchaseDatas.push_back(d);
        }
        GameObject* o = GameObject::Create("EnclosureData", level);
        o->AddComponent<SaveableEntity>()->_id.Value = "id-flags";
        auto* m = o->AddComponent<EnclosureDataManager>();
        m->purchaseData = &asset;
        return m;
    }
    // The manager keeps the address of this asset, so it is a member and not a local of Flags.
    EnclosurePurchaseDataSO asset;
    GameObject* penObject = nullptr;
};

// Paying the last coin and showing the pen are two moments. The species flag is set inside
// SpendMoney, while the pen, the sound, the level-up event and the analytics entry follow a second
// later.
TEST_F(EnclosureSpotTest, TheSpeciesFlagRisesAtPriceZeroAndThePenAppearsASecondLater) {
    PlayerData::SetCurrentLevel(0);
    auto* flags = Flags({DinosaurType::Stegosaurus, DinosaurType::TRex});
    EnclosurePurchase* spot = Pen("StegoSpot", DinosaurType::Stegosaurus, 200, 0);
    std::vector<Enclosure*> greeted;
    // The event is reached through a static call and the listener refers to a local vector, so it
    // has to be removed before the test ends.
    EventToken t = Enclosure::OnLevelUp().Add([&](Enclosure* e) { greeted.push_back(e); });
    Build();
    EXPECT_FALSE(penObject->activeSelf());
    EXPECT_TRUE(spot->OnOffer());
    EXPECT_EQ(ArrowTarget(), "StegoSpot");
    spot->SpendMoney(200);
    EXPECT_TRUE(flags->IsPurchased(DinosaurType::Stegosaurus));
    EXPECT_FALSE(flags->IsPurchased(DinosaurType::TRex));
    EXPECT_FALSE(penObject->activeSelf());
    // 53 frames of 0.02 s, just past the one-second reveal.
    Run(1.06);
    EXPECT_TRUE(penObject->activeSelf());
    EXPECT_TRUE(spot->EnclosureToUnlock()->IsPurchased());
    EXPECT_FALSE(spot->gameObject().activeSelf());
    EXPECT_EQ(greeted.size(), 1u);
    EXPECT_EQ(Plays("buy_enclosure"), 1u);
    ASSERT_EQ(Progressions().size(), 1u);
    // The entry is built from the current level, 0, and the name of the pen object, not that of
    // the spot.
    EXPECT_EQ(Progressions()[0], "0_StegoSpotPen_Purchase");
    Enclosure::OnLevelUp().Remove(t);
}

// A restored purchase skips the one-second wait: the pen is up right after Build and the spot is
// gone.
TEST_F(EnclosureSpotTest, ABoughtPenIsBackAtOnceAfterARestartWithoutEffects) {
    EnclosurePurchase::SaveData d;
    d.isPurchased = true;
    engine::nrbf::StringMap entity;
    entity.Set("EnclosurePurchase", engine::nrbf::ToRecord(d));
    // Must happen before Build, since the spot reads its record when the level wakes.
    saves->stateFile.Set("id-Spot", entity.ToValue());
    EnclosurePurchase* spot = Pen("Spot", DinosaurType::TRex, 500, 0);
    Build();
    EXPECT_TRUE(penObject->activeSelf());
    EXPECT_TRUE(spot->EnclosureToUnlock()->IsPurchased());
    EXPECT_FALSE(spot->gameObject().activeSelf());
    // Longer than the reveal delay, so a sound or analytics entry that was merely late would show
    // up here too.
    Run(2.0);
    EXPECT_EQ(Plays("buy_enclosure"), 0u);
    EXPECT_TRUE(Progressions().empty());
    // A spot restored as bought does not count as open in its priority group.
    EXPECT_EQ(priority->priortyList[0], 0);
}

using NavTest = ParkScene;

// Each request starts its own one-second wait, and a second one neither replaces nor prolongs the
// first.
TEST_F(NavTest, TheMeshIsRebuiltASecondAfterStartAndAfterEachRequest) {
    GameObject* ground = GameObject::Create("Ground", level);
    auto* baker = ground->AddComponent<NavmeshBaker>();
    GameObject* plate = GameObject::Create("Plate", ground);
    plate->AddComponent<NavMeshSurface>()->size = {10, 1, 10};
    Build();
    // The baker was given no surface; it finds the one on its child.
    EXPECT_EQ(baker->exampleSurface->gameObject().name(), "Plate");
    Run(0.9);
    EXPECT_EQ(baker->Bakes(), 0);
    Run(0.2);
    EXPECT_EQ(baker->Bakes(), 1);
    NavmeshBakeRequest::Raise();
    Run(0.5);
    NavmeshBakeRequest::Raise();  // two requests within a second: two rebuilds
    // Now 1.06 s after the first request but only 0.56 s after the second, so just one more
    // rebuild has run. The next half second completes the other.
    Run(0.56);
    EXPECT_EQ(baker->Bakes(), 2);
    Run(0.5);
    EXPECT_EQ(baker->Bakes(), 3);
}

}  // namespace
}  // namespace game::test
