/*
 * Checks how notifications are scheduled, shown and stored. The static Notifications calls pass
 * through a back end, here a NotificationSchedule that is either in memory or tied to a file.
 * Nothing is shown by itself: a test advances the fake clock and then calls DeliverDue, which
 * returns what has become due and moves it from the scheduled to the displayed list. The later
 * tests read the schedule file directly to check what was saved and how broken content is
 * reported. Back end, handler, clock and data folder are shared static state, so the fixture
 * resets them after each test.
 */
#include "engine/platform/Notifications.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FakeWallClock.h"
#include "engine/platform/Files.h"
#include "engine/platform/NotificationSchedule.h"
#include "support/TempFolder.h"
#include "engine/platform/TimeZoneGuard.h"
#include "engine/platform/WallClock.h"

using engine::DateTime;
using engine::Notification;
using engine::NotificationSchedule;
using engine::Notifications;
using engine::ScheduledNotification;

namespace {

// Registered only by the tests that expect something to be shown; a notification on an
// unregistered channel is dropped when due.
const engine::NotificationChannel Channel{"OfflineRewards", "Default Channel", "Generic notifications",
                                          engine::NotificationImportance::High};

// The text is made from the title, so the expected log line for "x" reads "x - x text".
Notification Note(const std::string& title, DateTime fireTime) {
    return Notification{title, title + " text", "icon_0", "icon_1", fireTime, ""};
}

// Keeps the order of the list, so a comparison also checks the sorting.
std::vector<std::string> Titles(const std::vector<ScheduledNotification>& list) {
    std::vector<std::string> out;
    for (auto& s : list) out.push_back(s.notification.title);
    return out;
}

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Midnight UTC is 01:00 in Berlin, which is one hour ahead in December.
        clock = engine::WallClock::UseFake(DateTime::ParseIso8601("2026-12-23T00:00:00Z"));
        schedule = std::make_shared<NotificationSchedule>();
        Notifications::SetBackend(schedule);
    }
    void TearDown() override {
        Notifications::SetBackend(nullptr);
        Notifications::SetShownHandler(nullptr);
        engine::WallClock::UseReal();
        engine::DataFolder::Set({});
    }
    // Counts from the clock's present time, so the same argument gives a later instant after an
    // Advance.
    DateTime In(double minutes) const { return engine::WallClock::Now().AddMinutes(minutes); }

    // As a member it is built before SetUp runs and destroyed after TearDown, so the zone holds
    // for the whole test.
    testing_platform::TimeZoneGuard zone{testing_platform::Berlin};
    std::shared_ptr<engine::FakeWallClock> clock;
    std::shared_ptr<NotificationSchedule> schedule;
};

TEST_F(NotificationsTest, IdsAreGivenOrTakenAndExplicitOnesReplace) {
    // Automatic ids start at 1. The explicit 2 is then in use, so the next automatic one is 3.
    EXPECT_EQ(Notifications::SendNotification(Note("a", In(60)), "OfflineRewards"), 1);
    Notifications::SendNotificationWithExplicitId(Note("trex", In(30)), "OfflineRewards", 2);
    EXPECT_EQ(Notifications::SendNotification(Note("b", In(10)), "OfflineRewards"), 3);  // 2 is taken
    Notifications::SendNotificationWithExplicitId(Note("trex again", In(90)), "OfflineRewards", 2);
    auto s = schedule->Snapshot();
    // The fire times are 10, 60 and 90 minutes. Reusing id 2 removed the entry at 30 minutes
    // instead of adding a fourth.
    EXPECT_EQ(Titles(s.scheduled), (std::vector<std::string>{"b", "a", "trex again"}));  // by fire time
    Notifications::CancelNotification(1);
    Notifications::CancelNotification(42);  // unknown: nothing
    EXPECT_EQ(Titles(schedule->Snapshot().scheduled), (std::vector<std::string>{"b", "trex again"}));
}

TEST_F(NotificationsTest, DueNotificationsAreShownOnceWithALogLineAndTheHandler) {
    Notifications::RegisterNotificationChannel(Channel);
    Notifications::SendNotification(Note("Your bag is full of cash!", In(30)), "OfflineRewards");
    Notifications::SendNotification(Note("Your dinosaurs miss you! 🌟", In(23.5 * 60)), "OfflineRewards");
    std::vector<std::string> shown;
    // The handler refers to a local vector, so it must not be called after this test; TearDown
    // removes it.
    Notifications::SetShownHandler([&](const ScheduledNotification& n) { shown.push_back(n.notification.title); });
    engine::LogCapture log;

    EXPECT_TRUE(Notifications::DeliverDue().empty());
    clock->Advance(29 * 60);
    EXPECT_TRUE(Notifications::DeliverDue().empty());
    // 29 minutes plus 60 seconds is exactly the fire time of 30 minutes, which already counts as
    // due.
    clock->Advance(60);
    EXPECT_EQ(Titles(Notifications::DeliverDue()), std::vector<std::string>{"Your bag is full of cash!"});
    EXPECT_TRUE(log.Contains("Notification shown: Your bag is full of cash! - Your bag is full of cash! text"));
    EXPECT_TRUE(Notifications::DeliverDue().empty());  // not twice
    EXPECT_EQ(schedule->Snapshot().displayed, std::vector<int>{1});

    // The clock now stands at 24.5 hours, past the second fire time of 23.5 hours.
    clock->Advance(24 * 3600);
    EXPECT_EQ(Notifications::DeliverDue().size(), 1u);
    EXPECT_EQ(shown.size(), 2u);
    Notifications::CancelAllDisplayedNotifications();
    EXPECT_TRUE(schedule->Snapshot().displayed.empty());
    EXPECT_EQ(schedule->CancelAllDisplayedCalls(), 1);
}

TEST_F(NotificationsTest, UnregisteredChannelsAreDroppedWhenDue) {
    // Sending accepts an unknown channel; it is looked up only at delivery. The entry then leaves
    // the schedule, so it is not tried again.
    Notifications::SendNotification(Note("x", In(1)), "Nowhere");
    engine::LogCapture log;
    clock->Advance(120);
    EXPECT_TRUE(Notifications::DeliverDue().empty());
    EXPECT_TRUE(log.Contains("Notification 1 \"x\" dropped: channel \"Nowhere\" is not registered"));
    EXPECT_TRUE(schedule->Snapshot().scheduled.empty());
}

TEST_F(NotificationsTest, UtcAndLocalFireTimesCompareAsInstants) {
    Notifications::RegisterNotificationChannel(Channel);
    // 00:30 UTC and 01:20 local (00:20 UTC): the local one is due first.
    Notifications::SendNotification(Note("utc", DateTime::ParseIso8601("2026-12-23T00:30:00Z")), "OfflineRewards");
    Notifications::SendNotification(Note("local", DateTime::ParseIso8601("2026-12-23T01:20:00")), "OfflineRewards");
    EXPECT_EQ(Titles(schedule->Snapshot().scheduled), (std::vector<std::string>{"local", "utc"}));
    // 00:25 UTC lies between the two fire times. Compared by their written hours alone, 00:30
    // would wrongly come before 01:20.
    clock->Advance(25 * 60);
    EXPECT_EQ(Titles(Notifications::DeliverDue()), std::vector<std::string>{"local"});
}

TEST_F(NotificationsTest, WithoutABackEndCallsDoNothing) {
    Notifications::SetBackend(nullptr);
    // Real ids start at 1, so 0 tells the caller that nothing was scheduled.
    EXPECT_EQ(Notifications::SendNotification(Note("a", In(1)), "OfflineRewards"), 0);
    Notifications::CancelAllDisplayedNotifications();
    EXPECT_TRUE(Notifications::DeliverDue().empty());
}

TEST_F(NotificationsTest, TheFileScheduleSurvivesARestartAndShowsLater) {
    testsupport::TempFolder dir;
    engine::DataFolder::Set(dir.Path());
    // The data folder has to be set first, since the schedule file is placed in it. This replaces
    // the in-memory back end from SetUp.
    Notifications::UseDataFolder();
    Notifications::RegisterNotificationChannel(Channel);
    Notifications::SendNotificationWithExplicitId(Note("Alpha T-Rex is ready to ride!", In(240)), "OfflineRewards", 1);
    Notifications::SendNotification(Note("later", In(600)), "OfflineRewards");

    // Next run, four hours later.
    clock->Advance(4 * 3600);
    // Opening the folder again stands for a new run: channels and notifications must come from the
    // file, not from the earlier object.
    Notifications::UseDataFolder();
    EXPECT_EQ(Titles(Notifications::DeliverDue()), std::vector<std::string>{"Alpha T-Rex is ready to ride!"});

    // Read straight from disk, this shows that the delivery itself was saved: id 1 is now
    // displayed and only id 2 is still scheduled.
    auto onDisk = NotificationSchedule::ReadFile(dir / NotificationSchedule::FileName);
    EXPECT_EQ(onDisk.channels.size(), 1u);
    EXPECT_EQ(onDisk.channels[0].importance, engine::NotificationImportance::High);
    ASSERT_EQ(onDisk.scheduled.size(), 1u);
    EXPECT_EQ(onDisk.scheduled[0].id, 2);
    EXPECT_EQ(onDisk.scheduled[0].notification.smallIcon, "icon_0");
    EXPECT_EQ(onDisk.scheduled[0].notification.fireTime.Kind(), engine::DateTimeKind::Local);
    // 600 minutes after midnight UTC is 10:00 UTC, which is 11:00 in Berlin. The offset must
    // survive being stored.
    EXPECT_EQ(onDisk.scheduled[0].notification.fireTime.ToIso8601(), "2026-12-23T11:00:00+01:00");
    EXPECT_EQ(onDisk.displayed, std::vector<int>{1});
    EXPECT_EQ(onDisk.nextId, 3);
}

TEST_F(NotificationsTest, ABrokenScheduleFileIsMovedAside) {
    testsupport::TempFolder dir;
    auto file = dir / NotificationSchedule::FileName;
    {
        std::ofstream out(file);
        // The JSON is valid, but the scheduled entry has only an id, so the first field found
        // missing is its channel.
        out << R"({"nextId": 2, "channels": [], "scheduled": [{"id": 1}], "displayed": []})";
    }
    try {
        NotificationSchedule::ReadFile(file);
        FAIL() << "read a broken schedule";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "notification schedule " + file.string() + ": $.scheduled[0].channel is missing");
    }
    engine::LogCapture log;
    // ReadFile throws on such a file, while OpenFile logs the error, keeps the bad file under
    // another name and goes on empty.
    auto schedule = NotificationSchedule::OpenFile(file);
    auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("$.scheduled[0].channel is missing; starting with an empty schedule, the old file is kept as " +
                             file.string() + ".corrupt-"),
              std::string::npos)
        << errors[0];
    EXPECT_TRUE(schedule->Snapshot().scheduled.empty());
    schedule->Schedule(Note("fresh", In(5)), "OfflineRewards");
    // Schedule writes the file at once, so the new entry can be read back without closing
    // anything.
    EXPECT_EQ(NotificationSchedule::ReadFile(file).scheduled.size(), 1u);
}

TEST_F(NotificationsTest, ReadFileNamesWhatIsWrong) {
    testsupport::TempFolder dir;
    auto file = dir / "n.json";
    EXPECT_TRUE(NotificationSchedule::ReadFile(file).scheduled.empty());  // missing = empty
    // Each message gives the place as a path from the root "$". The third case also lacks the
    // lists, but nextId is checked first and is the one reported.
    struct Case {
        const char* content;
        const char* message;
    } cases[] = {
        {"{not json", "not JSON"},
        {"[]", "$ is not an object"},
        {R"({"nextId": "1"})", "$.nextId has the wrong type (string)"},
        {R"({"nextId": 1, "channels": [], "scheduled": [{"id": 1, "channel": "c", "title": "t", "text": "x",)"
         R"( "smallIcon": "", "largeIcon": "", "customData": "", "fireTime": "soon"}], "displayed": []})",
         "$.scheduled[0].fireTime: \"soon\" is not a binary date"},
        {R"({"nextId": 1, "channels": [], "scheduled": [], "displayed": ["x"]})", "$.displayed[0] is not a number"},
    };
    for (const auto& c : cases) {
        {
            // The inner block closes the stream, so the content is on disk before ReadFile opens
            // it.
            std::ofstream out(file);
            out << c.content;
        }
        try {
            NotificationSchedule::ReadFile(file);
            ADD_FAILURE() << c.content;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
