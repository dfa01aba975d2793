#include "game/park/EnclosureFeed.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "engine/time/Time.h"
#include "game/core/Constants.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/Vibration.h"
#include "game/park/Enclosure.h"
#include "game/park/EnclosureUI.h"
#include "game/park/FeedWorker.h"
#include "game/player/Drop.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"

namespace game {

namespace {
std::vector<engine::Ref<EnclosureFeed>>& Feeds() {
    static std::vector<engine::Ref<EnclosureFeed>> feeds;
    return feeds;
}
}  // namespace

const std::vector<engine::Ref<EnclosureFeed>>& EnclosureFeed::All() { return Feeds(); }

void EnclosureFeed::Register() {
    if (registered_) return;
    registered_ = true;
    Feeds().emplace_back(this);
    // The callback captures no feeder and walks the shared list at dump time, so setting it again
    // for each new feeder changes nothing.
    engine::StateReport::Set("feeds", [] {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& f : Feeds())
            if (f) out.push_back(f->Report());
        return out;
    });
}

void EnclosureFeed::Unregister() {
    if (!registered_) return;
    registered_ = false;
    auto& feeds = Feeds();
    // Entries whose feeder is already gone are dropped along with this one; the dump section goes
    // with the last entry.
    std::erase_if(feeds, [this](const engine::Ref<EnclosureFeed>& f) { return !f || f.Get() == this; });
    if (feeds.empty()) engine::StateReport::Remove("feeds");
}

// Covers a feeder destroyed without its lifecycle call. After a normal OnDestroy the captured_ and
// registered_ flags turn this second run into a no-op.
EnclosureFeed::~EnclosureFeed() {
    OnDestroy();
    Unregister();
}

void EnclosureFeed::Awake() {
    Register();
    enclosureStack = GetComponent<Stack>();
    enclosure = GetComponent<Enclosure>();
    if (enclosure) enclosureUI = enclosure->GetEnclosureUI();
    // The pile is laid out in columns of the shown count; content refuses 0,
    // and a feeder built in code without one still gets a working pile.
    if (visuallyShownCount <= 0) {
        engine::Log::Error(gameObject().Path() + ": EnclosureFeed.visuallyShownCount must be above 0, got " +
                               std::to_string(visuallyShownCount) + "; 1 is used",
                           this);
        visuallyShownCount = 1;
    }
    maxFood = std::max(maxFood, 0);
    if (enclosureStack) {
        const int y = (maxFood + visuallyShownCount - 1) / visuallyShownCount;
        enclosureStack->stackSize = {1.0f, static_cast<float>(std::max(y, 1)),
                                     static_cast<float>(std::max(std::min(maxFood, visuallyShownCount), 1))};
        enclosureStack->maxAllowedStackCount = maxFood;
        enclosureStack->CreateStack();
        enclosureStack->maxAllowedStackCount = std::min(maxFood, enclosureStack->maxStackCount);
    }
    entity = GetComponent<SaveableEntity>();
    // The feeder's own record only: the enclosure beside it has taken and
    // checked its own already.
    if (auto* saves = SavingLoadingManager::Instance(); entity && saves) saves->RestoreStateObject(*entity, *this);
}

void EnclosureFeed::Start() {
    if (Player* player = Player::Instance()) playerStack = player->playerStack;
    if (!playerStack)
        if (PlayerMove* move = PlayerMove::Instance()) playerStack = move->playerStack;
    // Restored pieces take the same path as delivered ones, so the first wakes the dinosaurs and
    // those beyond the shown count get hidden. The loop stops early if the stack takes no more.
    if (meatObject && enclosureStack)
        for (int i = 0; i < savedFoodCount && enclosureStack->CanAddStack(1); ++i)
            SetMeatAfterTake(world().Instantiate(*meatObject, transform().position(), transform().rotation()));
    UpdateFoodText();
}

void EnclosureFeed::OnDestroy() {
    Capture();
    Unregister();
}

void EnclosureFeed::Capture() {
    // OnDestroy and the destructor both come here; only the first call writes, so a later one
    // cannot overwrite the captured state.
    if (captured_) return;
    captured_ = true;
    auto* saves = SavingLoadingManager::Instance();
    if (saves && entity) saves->CaptureStateObject(*entity);
}

void EnclosureFeed::OnTriggerStay(engine::Collider& other) {
    if (other.CompareTag("Player")) {
        TakeResourcesFromPlayer();
    } else if (other.CompareTag("Worker")) {
        if (auto* worker = other.gameObject().GetComponentInParent<FeedWorker>()) TakeResourcesFromWorker(*worker);
    }
}

// Called again and again while the player stands in the trigger, moving at most one piece per
// call. Room on the pile is checked before anything leaves the player's stack.
void EnclosureFeed::TakeResourcesFromPlayer() {
    if (!enclosureStack || !enclosureStack->CanAddStack(1)) return;
    const float now = engine::Time::time();
    if (now < lastTakeTime || !playerStack || playerStack->IsEmpty()) return;
    // Despite its name this holds the earliest time of the next take: with an interval of 0.2, a
    // take at 10.0 blocks others until 10.2. Player and worker share it, so a take by one also
    // delays the other.
    lastTakeTime = now + PlayerTakeInterval;
    engine::GameObject* piece = playerStack->RemoveFromStack(playerStack->Count() - 1);
    if (!piece) return;
    SetMeatAfterTake(piece);
    Vibration::VibratePop();
    UpdateFoodText();
    // The preference key is not tied to a feeder, so the tutorial action runs for the first piece
    // the player gives to any of them and not again while the flag is kept.
    if (engine::Preferences::GetInt(Constants::FirstTimeDinoGetsFood, 0) == 0) {
        tutorialAction.Invoke();
        engine::Preferences::SetInt(Constants::FirstTimeDinoGetsFood, 1);
        engine::Preferences::Save();
    }
}

void EnclosureFeed::TakeResourcesFromWorker(FeedWorker& worker) {
    if (!enclosureStack || !enclosureStack->CanAddStack(1)) return;
    // A worker unloads only at the feeder it is heading for; passing through another feeder's
    // trigger leaves its load alone.
    if (!aiTargetPoint || worker.currentDestination.Get() != aiTargetPoint.Get()) return;
    Stack* ws = worker.workerStack.Get();
    const float now = engine::Time::time();
    if (now < lastTakeTime || !ws || ws->IsEmpty()) return;
    lastTakeTime = now + WorkerTakeInterval;
    engine::GameObject* piece = ws->RemoveFromStack(ws->Count() - 1);
    if (!piece) return;
    SetMeatAfterTake(piece);
    // The worker is set to Waiting and the reservation dropped as soon as one piece has arrived,
    // even if it carries more.
    worker.state = FeedWorker::WorkerState::Waiting;
    isReserved = false;
    UpdateFoodText();
}

void EnclosureFeed::SetMeatAfterTake(engine::GameObject* piece) {
    if (!piece || !enclosureStack) return;
    enclosureStack->AddToStack(piece);
    if (auto* drop = piece->GetComponent<Drop>()) drop->JumpAndSetScale(PileScale);
    // Counted after the piece is added, so 1 means the pile was empty a moment ago and the
    // dinosaurs must wake.
    const int count = enclosureStack->Count();
    if (count == 1 && enclosure) enclosure->MakeDinosaursSleep(false);
    if (count > visuallyShownCount) {
        // The piece may be used up before HideDelay has passed, so the callback holds a Ref and
        // tests it instead of keeping the raw pointer.
        engine::Ref<engine::GameObject> ref(piece);
        Invoke(HideDelay, [ref] {
            if (ref) ref->SetActive(false);
        });
    }
}

void EnclosureFeed::Update() {
    // While there is no food or no dinosaur the timer stands still and keeps its value.
    if (!enclosureStack || enclosureStack->IsEmpty() || !enclosure || enclosure->DinosaurList().empty()) return;
    timer += engine::Time::deltaTime();
    if (timer >= secondsToConsumeFood) {
        UseTheMeat();
        // Any overshoot is dropped: with a period of 2 s, a timer at 2.3 restarts from 0. At most
        // one piece is used per frame, even after a long one.
        timer = 0.0f;
    }
}

void EnclosureFeed::UseTheMeat() {
    if (!enclosureStack || enclosureStack->IsEmpty()) return;
    if (engine::GameObject* piece = enclosureStack->RemoveFromStack(enclosureStack->Count() - 1))
        engine::Destroy(piece);
    UpdateFoodText();
    // Tested after the removal, as the counterpart of the wake-up in SetMeatAfterTake.
    if (enclosureStack->IsEmpty() && enclosure) enclosure->MakeDinosaursSleep(true);
}

void EnclosureFeed::UpdateFoodText() {
    if (enclosureUI) enclosureUI->UpdateFoodText(static_cast<float>(SavedFoodCount()), static_cast<float>(maxFood));
}

engine::nrbf::Value EnclosureFeed::CaptureState() {
    SaveData d;
    d.savedFoodCount = SavedFoodCount();
    return engine::nrbf::ToRecord(d);
}

void EnclosureFeed::RestoreState(const engine::nrbf::Value& state) {
    const SaveData d = engine::nrbf::FromRecord<SaveData>(state);
    // A save from a feeder with a larger capacity must not overfill this one.
    savedFoodCount = std::clamp(d.savedFoodCount, 0, std::max(maxFood, 0));
    // The two differ only when the clamp changed the value: a saved 30 in a feeder of 20 becomes
    // 20, and a negative count becomes 0.
    if (savedFoodCount != d.savedFoodCount)
        engine::Log::Error(gameObject().Path() + ": the saved food count " + std::to_string(d.savedFoodCount) +
                               " does not fit a feeder of " + std::to_string(maxFood) + "; it is now " +
                               std::to_string(savedFoodCount),
                           this);
}

nlohmann::json EnclosureFeed::Report() const {
    return {{"enclosure", gameObject().name()}, {"count", SavedFoodCount()}, {"maxFood", maxFood}};
}

}  // namespace game
