#pragma once
// TimerFinishedUI: the world map's collect panel of a bought level. The video
// pays the period's amount rounded to ten; the plain button, shown after
// waitTime seconds, a third of it rounded to ten. Either starts the level's
// next period. During the home page tutorial the panel pays the first
// building's tutorialPassiveIncome instead (the plain button a third of it),
// runs the tutorial's actions and ends the tutorial. Outside the tutorial
// only a finished period pays, so a period is never paid twice.
#include <string>

#include <glm/glm.hpp>

#include "engine/content/Binding.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class LevelUnlockedUI;

class TimerFinishedUI : public engine::Component {
public:
    // Authored (the panel is found among the parents if not).
    engine::Ref<LevelUnlockedUI> levelUnlockedUI;
    float waitTime = 2.0f;
    engine::Ref<engine::Button> rvButton;
    engine::Ref<engine::Button> notRVButton;
    engine::Ref<engine::Text> rvButtonCash;     // "{0} $"
    engine::Ref<engine::Text> notRVButtonCash;  // "GET {0} $"
    engine::CallbackList tutorialEvent;

    // The main interface pays these as flying coins.
    static engine::Event<glm::vec3, int>& GetRewards();

    float RewardBase();
    int RoundedReward() { return MakeRounded(RewardBase()); }
    // To the nearest ten.
    static int MakeRounded(float value);
    // A third of the rounded amount, to the nearest ten.
    static int PlainReward(int rounded) { return static_cast<int>(((rounded / 3) + 5) / 10) * 10; }
    static bool TutorialRunning();
    // The first building's tutorial amount.
    int TutorialIncome();

    void RVButtonClick();
    void NotRVButtonClick();

    TimerFinishedUI() = default;
    TimerFinishedUI(const TimerFinishedUI& other);

    void OnEnable() override;
    std::string TypeName() const override { return "TimerFinishedUI"; }

private:
    LevelUnlockedUI* Panel();
    // Pays `amount` from `from` and starts the next period; false (nothing
    // paid) when there is no finished period to pay and no tutorial.
    bool Pay(const engine::Ref<engine::Button>& from, int amount, bool tutorial);
};

}  // namespace game
