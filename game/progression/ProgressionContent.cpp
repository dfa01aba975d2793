#include "game/progression/ProgressionContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/progression/PassiveIncomeData.h"
#include "game/progression/PassiveIncomeLevelManager.h"
#include "game/progression/PassiveIncomeTimerManager.h"
#include "game/core/BindMethod.h"
#include "game/progression/PassiveIncomePopUp.h"
#include "game/progression/PopUpLevel.h"
#include "game/progression/PopUpTimerFinishedUI.h"
#include "game/progression/PopUpTimerNotFinishedUI.h"

namespace game {

void RegisterProgressionContent(engine::ComponentRegistry& registry) {
    if (registry.Find("PassiveIncomeLevelManager")) return;
    registry.Component<PassiveIncomeLevelManager>("PassiveIncomeLevelManager")
        .Field("baseValue", &PassiveIncomeLevelManager::baseValue);
    registry.Component<PassiveIncomeData>("PassiveIncomeData");
    registry.Component<PassiveIncomeTimerManager>("PassiveIncomeTimerManager");

    registry.Component<PopUpLevel>("PopUpLevel");
    registry.Component<PassiveIncomePopUp>("PassiveIncomePopUp").Field("levelParent", &PassiveIncomePopUp::levelParent);
    registry.Component<PopUpTimerFinishedUI>("PopUpTimerFinishedUI")
        .Field("waitTime", &PopUpTimerFinishedUI::waitTime)
        .Field("rvButton", &PopUpTimerFinishedUI::rvButton)
        .Field("notRVButton", &PopUpTimerFinishedUI::notRVButton)
        .Field("rvButtonCash", &PopUpTimerFinishedUI::rvButtonCash)
        .Field("notRVButtonCash", &PopUpTimerFinishedUI::notRVButtonCash);
    registry.Component<PopUpTimerNotFinishedUI>("PopUpTimerNotFinishedUI")
        .Field("timerCountText", &PopUpTimerNotFinishedUI::timerCountText);
    BindMethod<PopUpTimerFinishedUI>("PopUpTimerFinishedUI.RVButtonClick", &PopUpTimerFinishedUI::RVButtonClick);
    BindMethod<PopUpTimerFinishedUI>("PopUpTimerFinishedUI.NotRVButtonClick", &PopUpTimerFinishedUI::NotRVButtonClick);
    BindMethod<PassiveIncomePopUp>("PassiveIncomePopUp.Close", &PassiveIncomePopUp::Close);
}

}  // namespace game
