// Local notifications: the one question whether to notify, the reminder on
// leaving the game, finished income and lair openings, on the desktop schedule.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/NotificationSchedule.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/ui/LocalNotificationManager.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {
namespace {

using engine::Preferences;

class LocalNotificationTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        clock = engine::WallClock::UseFake(engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        schedule = std::make_shared<engine::NotificationSchedule>();
        engine::Notifications::SetBackend(schedule);
    }
    void TearDown() override {
        world.reset();
        LocalNotificationManager::SetAuthorizationPrompt(nullptr);
        engine::Notifications::SetBackend(nullptr);
        engine::WallClock::UseReal();
        CoreTest::TearDown();
    }
    LocalNotificationManager* Make() {
        return engine::GameObject::Create("Notifications")->AddComponent<LocalNotificationManager>();
    }
    std::vector<engine::ScheduledNotification> Scheduled() const { return schedule->Snapshot().scheduled; }

    std::shared_ptr<engine::FakeWallClock> clock;
    std::shared_ptr<engine::NotificationSchedule> schedule;
};

TEST_F(LocalNotificationTest, TheFirstLaunchIsGrantedAfterOneFrameAndALossBeforeThatSchedulesNothing) {
    engine::LogCapture lines;
    LocalNotificationManager* m = Make();
    EXPECT_EQ(Preferences::GetInt("Local_Notification_Authorization"), 0);
    m->OnApplicationFocus(false);
    EXPECT_TRUE(Scheduled().empty());
    Step();
    EXPECT_EQ(Preferences::GetInt("Local_Notification_Authorization"), 1);
    EXPECT_TRUE(lines.Contains("[LocalNotificationManager] Notification auth granted"));
    m->OnApplicationFocus(true);
    m->OnApplicationFocus(true);
    const auto channels = schedule->Snapshot().channels;
    ASSERT_EQ(channels.size(), 1u) << "registered once a run";
    EXPECT_EQ(channels[0].id, "OfflineRewards");
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].importance, engine::NotificationImportance::High);
    EXPECT_EQ(schedule->CancelAllDisplayedCalls(), 2) << "every return clears what is on display";
}

TEST_F(LocalNotificationTest, ARefusalIsStoredAndNeverAskedAgain) {
    LocalNotificationManager::SetAuthorizationPrompt([] { return false; });
    engine::LogCapture lines;
    LocalNotificationManager* m = Make();
    Step(2);
    EXPECT_EQ(Preferences::GetInt("Local_Notification_Authorization"), -1);
    EXPECT_TRUE(lines.Contains("[LocalNotificationManager] Did not receive notification auth"));
    EXPECT_FALSE(LocalNotificationManager::CanAskForNotificationAuthorization());

    int asked = 0;
    LocalNotificationManager::SetAuthorizationPrompt([&] { return ++asked > 0; });
    engine::Destroy(&m->gameObject());
    Step();
    m = Make();
    Step(2);
    m->OnApplicationFocus(true);
    m->OnApplicationFocus(false);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(schedule->Snapshot().channels.empty());
    EXPECT_TRUE(Scheduled().empty()) << "no reminder without leave";
}

// Leaving the game again moves the one reminder instead of adding another.
TEST_F(LocalNotificationTest, TheReminderKeepsOneIdentifierAndFiresADayLessHalfAnHourAfterTheLastLeave) {
    Preferences::SetInt("Local_Notification_Authorization", 1);
    LocalNotificationManager* m = Make();
    m->OnApplicationFocus(false);
    clock->Advance(3600);
    m->OnApplicationFocus(true);
    m->OnApplicationFocus(false);
    const auto s = Scheduled();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].id, LocalNotificationManager::ReminderNotificationId);
    EXPECT_EQ(s[0].notification.title, "Your dinosaurs miss you! \xF0\x9F\x8C\x9F");
    EXPECT_EQ(s[0].notification.text, "There\xE2\x80\x99s more dinosaurs to be tamed!");
    EXPECT_EQ(s[0].notification.smallIcon, "icon_0");
    EXPECT_EQ(s[0].notification.largeIcon, "icon_1");
    EXPECT_EQ(s[0].notification.fireTime.ToUniversalTime().Ticks(),
              engine::DateTime::FromCivil(2026, 1, 2, 12, 30, 0, engine::DateTimeKind::Utc).Ticks());
}

TEST_F(LocalNotificationTest, OneLairNotificationAKindAndIncomeAtItsDueTimeWhateverTheAnswer) {
    Preferences::SetInt("Local_Notification_Authorization", -1);
    LocalNotificationManager* m = Make();
    const engine::DateTime now = engine::WallClock::Now();
    m->AddNotification(SpecialDinosaurType::Trex, now.AddHours(1));
    m->AddNotification(SpecialDinosaurType::Trex, now.AddHours(2));
    m->AddNotification(SpecialDinosaurType::Oviraptor, now.AddHours(3));
    PassiveIncomeTimerManager::OnNotificationSet().Invoke(now.AddHours(4));
    const auto s = Scheduled();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].id, 1);
    EXPECT_EQ(s[0].notification.title, "Alpha T-Rex is ready to ride!");
    EXPECT_EQ(s[0].notification.fireTime.Ticks(), now.AddHours(2).Ticks()) << "the later opening replaced the earlier";
    EXPECT_EQ(s[0].notification.text, "Expand your mount dino collection by discovering more!");
    EXPECT_EQ(s[1].id, 4);
    EXPECT_EQ(s[1].notification.title, "Alpha Oviraptor is ready to ride!");
    EXPECT_EQ(s[2].notification.title, "Your bag is full of cash!");
    EXPECT_EQ(s[2].notification.text, "Come back and collect it now!");
    EXPECT_EQ(s[2].notification.fireTime.Ticks(), now.AddHours(4).Ticks());
    EXPECT_EQ(s[2].channel, "OfflineRewards");

    engine::Destroy(&m->gameObject());
    Step();
    PassiveIncomeTimerManager::OnNotificationSet().Invoke(now.AddHours(5));
    EXPECT_EQ(Scheduled().size(), 3u) << "a manager gone no longer listens";
}

// A world torn down (the game quitting, a test's scene going) does not
// disable its components first; the income event must not keep a handler
// of the manager that went with it.
TEST_F(LocalNotificationTest, AManagerGoneWithItsWorldNoLongerHearsTheIncomeTimers) {
    Make();
    world = std::make_unique<engine::World>();
    PassiveIncomeTimerManager::OnNotificationSet().Invoke(engine::WallClock::Now().AddHours(1));
    EXPECT_TRUE(Scheduled().empty());
}

}  // namespace
}  // namespace game::test
