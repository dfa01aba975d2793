// The stable and the special capture records: the first kind always
// available, a tamed alpha's kind available the next time the panel shows,
// the ridden kind's button marked and not pressable, a press moving the mark
// to the slot of the kind pressed and exchanging the keeper's mount.
#include <string>
#include <vector>

#include "../player/KeeperScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/collection/DinosaurStable.h"
#include "game/collection/DinosaurStableUI.h"
#include "game/collection/DinosaurStableUIItem.h"
#include "game/collection/SpecialDinosaurCaptureDataSO.h"
#include "game/core/PlayerData.h"
#include "game/core/PreferenceKeys.h"
#include "game/dinosaurs/Dinosaur.h"

namespace game::test {
namespace {

using K = SpecialDinosaurType;

SpecialDinosaurCaptureDataSO Kinds(std::vector<K> kinds) {
    SpecialDinosaurCaptureDataSO so;
    for (K k : kinds) so.specialDinosaurDatas.emplace_back().type = k;
    return so;
}

class StableTest : public KeeperScene {
protected:
    StableTest() : data(Kinds({K::Velociraptor, K::Trex, K::Triceratops, K::Oviraptor})) {
        MakeKeeper({-5, 1.2f, 0}, {K::Trex, K::Triceratops, K::Velociraptor, K::Oviraptor});
        StartPlay();
    }
    // The stable with its panel's slots in `order` (the panel finds them by kind).
    void MakeStable(std::vector<K> order) {
        GameObject* s = GameObject::Create("Stable");
        s->SetActive(false);
        GameObject::Create("Building", s);
        stable = s->AddComponent<DinosaurStable>();
        stable->dataSO = &data;
        holder = GameObject::Create("PanelHolder", s);
        holder->SetActive(false);
        GameObject* p = GameObject::Create("Panel", holder);
        panel = p->AddComponent<DinosaurStableUI>();
        for (K k : order) {
            GameObject* slot = GameObject::Create(std::string(SpecialDinosaurTypeName(k)) + "Slot", p);
            auto* item = slot->AddComponent<DinosaurStableUIItem>();
            item->type = k;
            item->dinoImage = GameObject::Create("Picture", slot)->AddComponent<Image>();
            item->dinoImage->sprite = "lock";
            item->openedImage = "special_" + std::string(SpecialDinosaurTypeName(k));
            item->rideButtonImage = "play";
            item->ridingButtonImage = "check";
            GameObject* b = GameObject::Create("RideButton", slot);
            b->AddComponent<Image>();
            b->AddComponent<Button>();
        }
        s->SetActive(true);
        world.Step(Dt);
    }
    void ShowPanel() {
        holder->SetActive(false);
        holder->SetActive(true);
        world.Step(Dt);
    }
    DinosaurStableUIItem* Slot(K k) const { return panel->SlotOf(k); }
    // Per slot in the panel's order: "-" no button, "ride" pressable, "riding".
    std::vector<std::string> Buttons() const {
        std::vector<std::string> out;
        for (const auto& item : panel->uiItems) {
            const Button* b = item->button.Get();
            out.push_back(!b || !b->gameObject().activeSelf() ? "-" : b->interactable ? "ride" : "riding");
        }
        return out;
    }
    using Row = std::vector<std::string>;

    SpecialDinosaurCaptureDataSO data;
    DinosaurStable* stable = nullptr;
    DinosaurStableUI* panel = nullptr;
    GameObject* holder = nullptr;
};

TEST_F(StableTest, AFreshGameOffersTheFirstKindAloneMarkedAsTheMount) {
    MakeStable({K::Velociraptor, K::Trex, K::Triceratops, K::Oviraptor});
    ShowPanel();
    EXPECT_TRUE(data.IsCatched(K::Velociraptor)) << "the list's first kind is always available";
    EXPECT_EQ(Buttons(), (Row{"riding", "-", "-", "-"}));
    EXPECT_EQ(Slot(K::Velociraptor)->dinoImage->sprite, "special_Velociraptor");
    EXPECT_EQ(Slot(K::Trex)->dinoImage->sprite, "lock") << "an uncaught kind keeps its authored picture";
    EXPECT_EQ(Slot(K::Velociraptor)->button->GetComponent<Image>()->sprite, "check");
}

TEST_F(StableTest, ATamedAlphaIsOfferedTheNextTimeThePanelShowsAndAnOrdinaryOneChangesNothing) {
    MakeStable({K::Velociraptor, K::Trex, K::Triceratops, K::Oviraptor});
    ShowPanel();
    GameObject* o = GameObject::Create("Stego1");
    o->SetActive(false);
    Dinosaur* stego = o->AddComponent<Dinosaur>();
    Dinosaur::OnDinosaurCatch().Invoke(*stego);
    GameObject* a = GameObject::Create("AlphaTriceratops");
    a->SetActive(false);
    Dinosaur* alpha = a->AddComponent<Dinosaur>();
    alpha->isSpecialDino = true;
    alpha->specialDinoType = K::Triceratops;
    Dinosaur::OnDinosaurCatch().Invoke(*alpha);
    EXPECT_EQ(data.Caught(), (std::vector<K>{K::Velociraptor, K::Triceratops}));
    EXPECT_EQ(Buttons(), (Row{"riding", "-", "-", "-"})) << "the shown panel waits for its next showing";
    ShowPanel();
    EXPECT_EQ(Buttons(), (Row{"riding", "-", "ride", "-"}));
}

// The slot marked is the one of the kind pressed, whatever order the panel
// holds its slots in.
TEST_F(StableTest, PressingAKindMovesTheMarkToItsSlotAndChangesTheMount) {
    data.OnCatch(K::Trex);
    data.OnCatch(K::Oviraptor);
    MakeStable({K::Oviraptor, K::Trex, K::Velociraptor, K::Triceratops});
    ShowPanel();
    EXPECT_EQ(Buttons(), (Row{"ride", "ride", "riding", "-"}));
    struct Press {
        K kind;
        Row buttons;
        K mount;
    };
    for (const Press& p : {Press{K::Trex, {"ride", "riding", "ride", "-"}, K::Trex},
                           Press{K::Trex, {"ride", "riding", "ride", "-"}, K::Trex},  // already ridden: nothing
                           Press{K::Oviraptor, {"riding", "ride", "ride", "-"}, K::Oviraptor}}) {
        Slot(p.kind)->button->Click();
        EXPECT_EQ(Buttons(), p.buttons) << SpecialDinosaurTypeName(p.kind);
        EXPECT_EQ(move->CurrentRidingDinoType(), p.mount);
        EXPECT_EQ(engine::Preferences::GetInt(PreferenceKeys::RidingDinoIndex(PlayerData::CurrentLevel())),
                  static_cast<int>(p.mount));
    }
    EXPECT_FALSE(Slot(K::Oviraptor)->button->IsInteractable()) << "the ridden kind cannot be pressed";
    ShowPanel();
    EXPECT_EQ(Buttons(), (Row{"riding", "ride", "ride", "-"})) << "shown again, the mark is on the mount";
}

TEST_F(StableTest, StandingStillOnTheRingOpensThePanel) {
    MakeStable({K::Velociraptor, K::Trex, K::Triceratops, K::Oviraptor});
    stable->timeToOpenUI = 1.0f;
    stable->RingEnter();
    for (int i = 0; i < 30; ++i) stable->RingStay(Dt, true);
    EXPECT_FLOAT_EQ(stable->timer, 0.0f) << "moving on the ring does not count";
    for (int i = 0; i < 51; ++i) stable->RingStay(Dt, false);
    EXPECT_FALSE(stable->canOpen) << "opening";
    Run(0.3);
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_TRUE(panel->gameObject().activeInHierarchy());
    EXPECT_TRUE(stable->IsPanelOpen());
    stable->RingExit();
    EXPECT_FLOAT_EQ(stable->timer, 0.0f);
}

TEST(SpecialCaptureDataTest, TheFirstRecordOfAKindAnswersAndIsMarked) {
    SpecialDinosaurCaptureDataSO so = Kinds({K::Trex, K::Trex, K::Oviraptor});
    EXPECT_FALSE(so.IsCatched(K::Trex));
    EXPECT_TRUE(so.OnCatch(K::Trex));
    EXPECT_TRUE(so.specialDinosaurDatas[0].IsCatched());
    EXPECT_FALSE(so.specialDinosaurDatas[1].IsCatched()) << "only the first of the kind";
    EXPECT_FALSE(so.OnCatch(K::Trex)) << "already caught";
    EXPECT_FALSE(so.OnCatch(K::Brachiosaurus)) << "a kind the list lacks";
    EXPECT_FALSE(so.IsCatched(K::Brachiosaurus));
}

}  // namespace
}  // namespace game::test
