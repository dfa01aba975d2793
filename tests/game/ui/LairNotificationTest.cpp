// A lair discovered schedules the reminder of its alpha's arrival, one per
// alpha kind, at the lair's opening time.
#include <gtest/gtest.h>

#include "game/ui/LocalNotificationManager.h"
#include "game/world/SpecialDinoLair.h"
#include "tests/game/world/WorldScene.h"

namespace game::test {
namespace {

class LairNotificationTest : public WorldScene {
protected:
    SpecialDinoLair* Lair(const std::string& name, SpecialDinosaurType kind, float seconds) {
        SpecialDinoLair* lair = Landmark<SpecialDinoLair>(name);
        lair->timeInSeconds = seconds;
        auto* alpha = GameObject::Create(name + "Alpha", level)->AddComponent<Dinosaur>();
        alpha->baseData = &species;
        alpha->specialDinoType = kind;
        lair->dinosaur = alpha;
        Show(lair);
        return lair;
    }
    DinosaurData species;
};

TEST_F(LairNotificationTest, EachKindHasOneReminderAtItsLairsOpening) {
    GameObject::Create("Notifications")->AddComponent<LocalNotificationManager>();
    SpecialDinoLair* first = Lair("RexLair", SpecialDinosaurType::Trex, 3600);
    SpecialDinoLair* second = Lair("RexLair2", SpecialDinosaurType::Trex, 600);
    SpecialDinoLair* ovi = Lair("OviLair", SpecialDinosaurType::Oviraptor, 1800);
    Run(0.1);
    for (SpecialDinoLair* l : {first, second, ovi}) {
        l->OnTriggerEnter(*keeper);
        Run(1);
    }
    const auto s = notifications->Snapshot().scheduled;
    ASSERT_EQ(s.size(), 2u) << "the second T-Rex lair replaced the first's reminder";
    EXPECT_EQ(s[0].id, 1);
    EXPECT_EQ(s[0].notification.title, "Alpha T-Rex is ready to ride!");
    EXPECT_EQ(s[0].notification.fireTime.Ticks(), second->systemOpeningTime.Ticks());
    EXPECT_EQ(s[1].id, 4);
    EXPECT_EQ(s[1].notification.title, "Alpha Oviraptor is ready to ride!");
    EXPECT_EQ(s[1].notification.fireTime.Ticks(), ovi->systemOpeningTime.Ticks());
    EXPECT_EQ(s[1].channel, "OfflineRewards");
}

}  // namespace
}  // namespace game::test
