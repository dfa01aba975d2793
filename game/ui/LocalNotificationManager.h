#pragma once
// LocalNotificationManager: the phone notifications that call the player
// back, on the channel "OfflineRewards": a reminder 23.5 hours after the game
// goes to the background (one at a time, under a fixed identifier, so each
// loss of focus moves it rather than adding another), one when a park level's
// passive income is ready, and one when a special dinosaur's lair opens (one
// per special kind, a later opening replacing an earlier one). It asks once
// whether it may notify and stores the answer under
// "Local_Notification_Authorization": 1 granted, -1 refused (never asked
// again), 0 not asked yet. It lives in the game scene, across level changes.
//
// Lairs: a lair discovered announces its opening time on
// SpecialDinoLair::OnDiscoverSpecialDinoLair, answered with
// AddNotification(its alpha's kind, the opening time).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "game/core/SpecialDinosaurType.h"
#include "game/ui/NotificationTexts.h"

namespace game {

class LocalNotificationManager : public engine::Component {
public:
    static constexpr const char* NotificationAuthorizationPrefKey = "Local_Notification_Authorization";
    static constexpr double NotificationIntervalHours = 23.5;
    // The reminder's identifier, clear of the special kinds' (0 to 5).
    static constexpr int ReminderNotificationId = 100;
    static constexpr const char* SmallIcon = "icon_0";
    static constexpr const char* LargeIcon = "icon_1";

    static const std::vector<NotificationTexts>& Texts();
    static const std::vector<NotificationTexts>& PassiveIncomeTexts();
    static const std::array<NotificationTexts, 6>& SpecialDinoTexts();

    bool initialized = false;  // the channel was registered in this run
    std::string channelId = "OfflineRewards";

    static LocalNotificationManager* Instance();

    static bool CanAskForNotificationAuthorization();
    static bool HasNotificationAuthorization();
    static void SetHasNotificationAuthorization(bool value);
    // How the player answers the question; the desktop and headless builds
    // have no prompt and grant it. Tests set their own answer.
    static void SetAuthorizationPrompt(std::function<bool()> prompt);

    void TryRequestAuthorization();
    // Returns the identifier the notification got.
    int SendNotification(const NotificationTexts& texts, double timeDelayFromNow, const std::string& smallIcon,
                         const std::string& largeIcon, const std::string& customData);
    void SendNotificationForSpecials(const NotificationTexts& texts, engine::DateTime fireTime,
                                     const std::string& smallIcon, const std::string& largeIcon,
                                     const std::string& customData, int id);
    // A special dinosaur's lair opens at `openingTime`.
    void AddNotification(SpecialDinosaurType type, engine::DateTime openingTime);
    void AddNotificationForPassiveIncome(engine::DateTime fireTime);

    // The "notifications" dump: the answer stored, and what is scheduled.
    nlohmann::json Report() const;

    LocalNotificationManager() = default;
    LocalNotificationManager(const LocalNotificationManager& other)
        : engine::Component(other), initialized(false), channelId(other.channelId) {}
    ~LocalNotificationManager() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    std::string TypeName() const override { return "LocalNotificationManager"; }

private:
    engine::Routine RequestAuthorization();
    void Forget();
    static const NotificationTexts& Pick(const std::vector<NotificationTexts>& table);

    engine::EventToken incomeToken_ = 0;
    engine::EventToken lairToken_ = 0;
    bool listening_ = false;
    bool asking_ = false;
};

}  // namespace game
