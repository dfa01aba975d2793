// A pen restored from hostile records: the enclosure and its feeder each take
// their own record, checked against the content; a record that does not fit
// costs only itself and is saved back as it was, and a landing at the count's
// limit holds there.
#include <gtest/gtest.h>

#include <climits>

#include "engine/serial/NrbfTypes.h"
#include "game/park/EnclosureFeed.h"
#include "game/player/Drop.h"
#include "tests/game/park/EnclosureScene.h"

namespace game::test {
namespace {

using nrbf::Value;

// An "Enclosure+SaveData" record with the given members (a field of another
// type, a member missing).
Value EnclosureRecord(const std::vector<std::pair<std::string, Value>>& members) {
    auto record = std::make_shared<nrbf::ClassObject>("Enclosure+SaveData", std::string(nrbf::kGameLibrary), true);
    for (const auto& [name, value] : members) {
        const nrbf::MemberType type = value.TryGet<std::string>() ? nrbf::MemberType::String()
                                                                  : nrbf::MemberType::Primitive(value.Primitive());
        record->Add(name, type, value);
    }
    return Value(record);
}
Value EnclosureRecord(int coins, int caught, int level) {
    return nrbf::ToRecord(Enclosure::SaveData{coins, caught, level});
}
Value FoodRecord(int count) { return nrbf::ToRecord(EnclosureFeed::SaveData{count}); }

// A pen's entity state with the pairs in this order; a key may repeat.
Value PenState(const std::vector<std::pair<std::string, Value>>& pairs) {
    nrbf::StringMap map;
    for (size_t i = 0; i < pairs.size(); ++i) map.Set("k" + std::to_string(i), pairs[i].second);
    auto object = map.ToObject();
    const auto& entries = object->members.back().value.AsArray()->elements;
    for (size_t i = 0; i < pairs.size(); ++i)
        for (auto& m : entries[i].AsClass()->members)
            if (m.name == "key") m.value = Value(pairs[i].first);
    return Value(object);
}

class PenRestoreTest : public EnclosureScene {
protected:
    PenRestoreTest() {
        meat = GameObject::CreateTemplate("Meat");
        meat->AddComponent<Drop>();
    }
    void SetUp() override { Ground(); }
    // A pen with its feeder, as the content builds it (dinoLevels {3, 6, 10},
    // a pile of 12, food for 20).
    Pen FedPen(const std::string& name) {
        Pen p = MakePen(name, {0, 0, 10});
        auto* f = p.object->AddComponent<EnclosureFeed>();
        f->maxFood = 20;
        f->meatObject = TemplateRef(meat.get(), "Meat");
        p.ui->foodText = GameObject::Create("Food", &p.ui->gameObject())->AddComponent<Text>();
        feed = f;
        return p;
    }
    // What the pen's entity would write now.
    nrbf::StringMap Captured(const Pen& p) const { return p.object->GetComponent<SaveableEntity>()->CaptureState(); }

    std::unique_ptr<GameObject> meat;
    EnclosureFeed* feed = nullptr;
};

TEST_F(PenRestoreTest, EachRecordIsCheckedOnceAndTheCheckedValuesAreWhatIsSaved) {
    struct Case {
        const char* name;
        Value state;
        int level, caught, coins, food;
        const char* error;  // the one error line holds it; empty: no line
        // What the next save writes for each record (null: the pen's own values).
        Value savedEnclosure, savedFood;
    };
    const Value wrongKindFood = EnclosureRecord(1, 2, 3);
    const Value textLevel = EnclosureRecord({{"coinAmount", Value(int32_t{7})},
                                             {"catchedDinosaurCount", Value(int32_t{4})},
                                             {"level", Value("3")}});
    const Value missingLevel =
        EnclosureRecord({{"coinAmount", Value(int32_t{7})}, {"catchedDinosaurCount", Value(int32_t{4})}});
    const Case cases[] = {
        {"level 99", PenState({{"Enclosure", EnclosureRecord(0, 0, 99)}, {"EnclosureFeed", FoodRecord(3)}}), 3, 0, 0, 3,
         "(level 99, 0 dinosaurs, 0 coins) does not fit its content; it is now level 3", {}, {}},
        {"level INT_MIN", PenState({{"Enclosure", EnclosureRecord(0, 0, INT_MIN)}}), 0, 0, 0, 0, "it is now level 0", {},
         {}},
        {"level INT_MAX", PenState({{"Enclosure", EnclosureRecord(0, 0, INT_MAX)}}), 3, 0, 0, 0, "it is now level 3", {},
         {}},
        {"caught -5", PenState({{"Enclosure", EnclosureRecord(0, -5, 1)}, {"EnclosureFeed", FoodRecord(2)}}), 1, 0, 0, 2,
         "it is now level 1, 0 dinosaurs", {}, {}},
        {"caught INT_MAX", PenState({{"Enclosure", EnclosureRecord(0, INT_MAX, 3)}}), 3, ICage::MaxCatchedDinosaurCount,
         0, 0, "1000000 dinosaurs", {}, {}},
        {"coins beyond the pile", PenState({{"Enclosure", EnclosureRecord(40, 1, 0)}}), 0, 1, 12, 0, "12 coins", {}, {}},
        // More caught than the saved level: the level is worked out once, and stays.
        {"7 caught at level 0", PenState({{"Enclosure", EnclosureRecord(0, 7, 0)}, {"EnclosureFeed", FoodRecord(5)}}), 2,
         7, 0, 5, "", {}, {}},
        // One broken record beside a good one: the good one is restored.
        {"broken food", PenState({{"Enclosure", EnclosureRecord(7, 4, 1)}, {"EnclosureFeed", wrongKindFood}}), 1, 4, 7, 0,
         "\"EnclosureFeed\" record cannot be used", {}, wrongKindFood},
        {"enclosure level as text", PenState({{"Enclosure", textLevel}, {"EnclosureFeed", FoodRecord(6)}}), 0, 0, 0, 6,
         "\"Enclosure\" record cannot be used", textLevel, {}},
        {"enclosure level missing", PenState({{"EnclosureFeed", FoodRecord(6)}, {"Enclosure", missingLevel}}), 0, 0, 0, 6,
         "\"Enclosure\" record cannot be used", missingLevel, {}},
        {"food key twice", PenState({{"Enclosure", EnclosureRecord(7, 4, 1)}, {"EnclosureFeed", FoodRecord(3)},
                                     {"EnclosureFeed", FoodRecord(9)}}),
         1, 4, 7, 0, "appears 2 times with different values", {}, FoodRecord(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Pen") + std::to_string(&c - cases);
        saves->stateFile.Set("id-" + name, c.state);
        ErrorLog errors;
        Pen pen = FedPen(name);
        Wake(pen);
        Run(0.5);
        Enclosure& e = *pen.enclosure;
        EXPECT_EQ(e.Level(), c.level);
        EXPECT_EQ(e.CatchedDinosaurCount(), c.caught);
        EXPECT_EQ(e.OccupiedCount(), c.coins);
        EXPECT_EQ(feed->SavedFoodCount(), c.food);
        if (*c.error) {
            ASSERT_EQ(errors.lines.size(), 1u);
            EXPECT_NE(errors.lines[0].find(name), std::string::npos) << errors.lines[0];
            EXPECT_NE(errors.lines[0].find(c.error), std::string::npos) << errors.lines[0];
        } else {
            EXPECT_TRUE(errors.lines.empty()) << errors.lines[0];
        }
        const nrbf::StringMap saved = Captured(pen);
        const Value ownEnclosure = EnclosureRecord(c.coins, c.caught, c.level);
        EXPECT_TRUE(saved.At("Enclosure").Equals(c.savedEnclosure.IsNull() ? ownEnclosure : c.savedEnclosure));
        EXPECT_TRUE(saved.At("EnclosureFeed").Equals(c.savedFood.IsNull() ? FoodRecord(c.food) : c.savedFood));
        world.Destroy(pen.object);
        Step();
    }
}

// The payment and the passive income follow the checked level, not the raw one.
TEST_F(PenRestoreTest, ALevelBeyondTheThresholdsPaysTheTopLevelOnly) {
    saves->stateFile.Set("id-Pen", PenState({{"Enclosure", EnclosureRecord(0, 2, 99)}, {"EnclosureFeed", FoodRecord(1)}}));
    Pen pen = FedPen("Pen");
    Wake(pen);
    Step();
    EXPECT_EQ(pen.enclosure->Level(), 3);
    EXPECT_EQ(pen.enclosure->CashReward(), 20 + 5 + 10 + 20);
    EXPECT_EQ(pen.models[3]->activeSelf(), true);
}

// A count at the limit: another landing holds it there instead of wrapping.
TEST_F(PenRestoreTest, ALandingAtTheCountsLimitHoldsIt) {
    saves->stateFile.Set("id-Pen", PenState({{"Enclosure", EnclosureRecord(0, INT_MAX, 3)}}));
    KeeperWithPlayer({0, 0, 0});
    Pen pen = FedPen("Pen");
    Wake(pen);
    EXPECT_EQ(pen.enclosure->CatchedDinosaurCount(), ICage::MaxCatchedDinosaurCount);
    Dino d = MakeDino({1, 0, 0}, nullptr, nullptr, false, "Late");
    d.brain->isFriendlyDino = true;
    d.object->SetLayer(Dinosaur::TamedLayer);
    d.brain->Restart();
    Step();
    pen.enclosure->AddDinosaurs(std::vector<Dinosaur*>{d.dino});
    Run(2.0);
    EXPECT_EQ(pen.enclosure->CatchedDinosaurCount(), ICage::MaxCatchedDinosaurCount);
    pen.enclosure->SetCatchedDinosaurCount(INT_MAX);
    EXPECT_EQ(pen.enclosure->CatchedDinosaurCount(), ICage::MaxCatchedDinosaurCount);
}

}  // namespace
}  // namespace game::test
