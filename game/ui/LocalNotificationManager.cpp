#include "game/ui/LocalNotificationManager.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StateReport.h"
#include "engine/platform/NotificationSchedule.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/world/SpecialDinoLair.h"

namespace game {

namespace {
LocalNotificationManager* g_instance = nullptr;

std::function<bool()>& Prompt() {
    static std::function<bool()> prompt;
    return prompt;
}

NotificationTexts Special(const char* title) {
    return {title, " Come back and catch your new mount dino!", "Expand your mount dino collection by discovering more!"};
}
}  // namespace

const std::vector<NotificationTexts>& LocalNotificationManager::Texts() {
    static const std::vector<NotificationTexts> texts = {
        {"Your dinosaurs miss you! \xF0\x9F\x8C\x9F", "Park requires your attention!",
         "There\xE2\x80\x99s more dinosaurs to be tamed!"}};
    return texts;
}

const std::vector<NotificationTexts>& LocalNotificationManager::PassiveIncomeTexts() {
    static const std::vector<NotificationTexts> texts = {
        {"Your bag is full of cash!", "You can purchase new cages for new dinos!", "Come back and collect it now!"}};
    return texts;
}

const std::array<NotificationTexts, 6>& LocalNotificationManager::SpecialDinoTexts() {
    static const std::array<NotificationTexts, 6> texts = {
        Special("Alpha None is ready to ride!"),         Special("Alpha T-Rex is ready to ride!"),
        Special("Alpha Triceratops is ready to ride!"),  Special("Alpha Velociraptor is ready to ride!"),
        Special("Alpha Oviraptor is ready to ride!"),    Special("Alpha Brachiosaurus is ready to ride!")};
    return texts;
}

LocalNotificationManager* LocalNotificationManager::Instance() { return g_instance; }

bool LocalNotificationManager::CanAskForNotificationAuthorization() {
    return engine::Preferences::GetInt(NotificationAuthorizationPrefKey, 0) != -1;
}

bool LocalNotificationManager::HasNotificationAuthorization() {
    return engine::Preferences::GetInt(NotificationAuthorizationPrefKey, 0) == 1;
}

void LocalNotificationManager::SetHasNotificationAuthorization(bool value) {
    engine::Preferences::SetInt(NotificationAuthorizationPrefKey, value ? 1 : 0);
}

void LocalNotificationManager::SetAuthorizationPrompt(std::function<bool()> prompt) { Prompt() = std::move(prompt); }

LocalNotificationManager::~LocalNotificationManager() {
    // A world torn down does not disable its components first; the income
    // event outlives this manager.
    OnDisable();
    Forget();
}

void LocalNotificationManager::Forget() {
    if (g_instance != this) return;
    g_instance = nullptr;
    engine::StateReport::Remove("notifications");
}

void LocalNotificationManager::Awake() {
    g_instance = this;
    engine::StateReport::Set("notifications", [this] { return Report(); });
    TryRequestAuthorization();
}

void LocalNotificationManager::OnDestroy() { Forget(); }

void LocalNotificationManager::OnEnable() {
    if (listening_) return;
    listening_ = true;
    incomeToken_ = PassiveIncomeTimerManager::OnNotificationSet().Add(
        [this](engine::DateTime due) { AddNotificationForPassiveIncome(due); });
    lairToken_ = SpecialDinoLair::OnDiscoverSpecialDinoLair().Add([this](SpecialDinoLair& lair) {
        if (lair.dinosaur) AddNotification(lair.dinosaur->specialDinoType, lair.systemOpeningTime);
    });
}

void LocalNotificationManager::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    PassiveIncomeTimerManager::OnNotificationSet().Remove(incomeToken_);
    SpecialDinoLair::OnDiscoverSpecialDinoLair().Remove(lairToken_);
}

void LocalNotificationManager::TryRequestAuthorization() {
    const int stored = engine::Preferences::GetInt(NotificationAuthorizationPrefKey, 0);
    if (stored == -1 || stored == 1 || asking_) return;
    asking_ = true;
    StartRoutine(RequestAuthorization());
}

engine::Routine LocalNotificationManager::RequestAuthorization() {
    co_await engine::NextFrame();
    asking_ = false;
    const bool granted = Prompt() ? Prompt()() : true;
    if (granted) {
        engine::Preferences::SetInt(NotificationAuthorizationPrefKey, 1);
        engine::Log::Info("[LocalNotificationManager] Notification auth granted", this);
    } else {
        engine::Preferences::SetInt(NotificationAuthorizationPrefKey, -1);
        engine::Log::Info("[LocalNotificationManager] Did not receive notification auth", this);
    }
    engine::Preferences::Save();
}

void LocalNotificationManager::OnApplicationFocus(bool focused) {
    if (!HasNotificationAuthorization()) return;
    if (focused) {
        if (!initialized) {
            engine::Notifications::RegisterNotificationChannel(
                {channelId, "Default Channel", "Generic notifications", engine::NotificationImportance::High});
            initialized = true;
        }
        engine::Notifications::CancelAllDisplayedNotifications();
        return;
    }
    // Under one identifier: a second loss of focus moves the reminder to a
    // day from then instead of leaving the first one to fire as well.
    SendNotificationForSpecials(Pick(Texts()), engine::WallClock::Now().AddHours(NotificationIntervalHours), SmallIcon,
                                LargeIcon, "", ReminderNotificationId);
}

const NotificationTexts& LocalNotificationManager::Pick(const std::vector<NotificationTexts>& table) {
    // A table of one needs no draw, and leaves the game's random sequence alone.
    if (table.size() == 1) return table.front();
    return table[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(table.size())))];
}

namespace {
engine::Notification Make(const NotificationTexts& texts, engine::DateTime fireTime, const std::string& smallIcon,
                          const std::string& largeIcon, const std::string& customData) {
    engine::Notification n;
    n.title = texts.Title;
    n.text = texts.Body;
    n.fireTime = fireTime;
    n.customData = customData;
    // A large icon only goes with a small one.
    if (!smallIcon.empty()) {
        n.smallIcon = smallIcon;
        n.largeIcon = largeIcon;
    }
    return n;
}
}  // namespace

int LocalNotificationManager::SendNotification(const NotificationTexts& texts, double timeDelayFromNow,
                                               const std::string& smallIcon, const std::string& largeIcon,
                                               const std::string& customData) {
    const engine::DateTime when = engine::WallClock::Now().AddSeconds(timeDelayFromNow);
    return engine::Notifications::SendNotification(Make(texts, when, smallIcon, largeIcon, customData), channelId);
}

void LocalNotificationManager::SendNotificationForSpecials(const NotificationTexts& texts, engine::DateTime fireTime,
                                                           const std::string& smallIcon, const std::string& largeIcon,
                                                           const std::string& customData, int id) {
    engine::Notifications::SendNotificationWithExplicitId(Make(texts, fireTime, smallIcon, largeIcon, customData),
                                                          channelId, id);
}

void LocalNotificationManager::AddNotification(SpecialDinosaurType type, engine::DateTime openingTime) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(SpecialDinoTexts().size())) {
        engine::Log::Error("LocalNotificationManager: no lair notification for special kind " + std::to_string(index),
                           this);
        return;
    }
    SendNotificationForSpecials(SpecialDinoTexts()[static_cast<size_t>(index)], openingTime, SmallIcon, LargeIcon, "",
                                index);
}

void LocalNotificationManager::AddNotificationForPassiveIncome(engine::DateTime fireTime) {
    const NotificationTexts& texts = Pick(PassiveIncomeTexts());
    engine::Notifications::SendNotification(Make(texts, fireTime, SmallIcon, LargeIcon, ""), channelId);
}

nlohmann::json LocalNotificationManager::Report() const {
    nlohmann::json j;
    j["authorization"] = engine::Preferences::GetInt(NotificationAuthorizationPrefKey, 0);
    j["initialized"] = initialized;
    nlohmann::json scheduled = nlohmann::json::array();
    if (auto* schedule = dynamic_cast<engine::NotificationSchedule*>(engine::Notifications::Backend().get()))
        for (const auto& s : schedule->Snapshot().scheduled)
            scheduled.push_back({{"id", s.id},
                                 {"channel", s.channel},
                                 {"fireTime", s.notification.fireTime.ToLocalTime().ToIso8601()},
                                 {"title", s.notification.title}});
    j["scheduled"] = scheduled;
    return j;
}

}  // namespace game
