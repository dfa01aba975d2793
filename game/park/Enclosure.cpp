#include "game/park/Enclosure.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/Constants.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/SoundManager.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/GoToEnclosureState.h"
#include "game/player/Coin.h"
#include "game/park/EnclosureManager.h"
#include "game/park/EnclosureUI.h"
#include "game/park/Visitor.h"
#include "game/park/VisitorManager.h"

static_assert(game::Enclosure::RestoredCoinValue == game::Visitor::CoinValue,
              "a restored pile coin is worth what a visitor threw for it");

namespace game {

namespace {
// The list is built at its first use, so it does not depend on the order in which static objects
// are initialized.
std::vector<Enclosure*>& Registry() {
    static std::vector<Enclosure*> enclosures;
    return enclosures;
}

nlohmann::json ReportAll() {
    nlohmann::json list = nlohmann::json::array();
    for (const Enclosure* e : Registry())
        if (e->gameObject().activeInHierarchy()) list.push_back(e->Report());
    return list;
}
}  // namespace

// One event serves all enclosures; the argument tells listeners which one it is about.
engine::Event<Enclosure*>& Enclosure::OnLevelUp() {
    static engine::Event<Enclosure*> event;
    return event;
}

engine::Event<Dinosaur*>& Enclosure::OnCatch() {
    static engine::Event<Dinosaur*> event;
    return event;
}

const std::vector<Enclosure*>& Enclosure::All() { return Registry(); }

// A copy (a level template placed again) starts from the authored values.
Enclosure::Enclosure(const Enclosure& other)
    : engine::Component(other),
      ISaveable(other),
      ICage(other),
      ICoinPile(other),
      IFollowerReceiver(other),
      dinosaurType(other.dinosaurType),
      cashReward(other.cashReward),
      visuallyShownDinoCount(other.visuallyShownDinoCount),
      dinoLevels(other.dinoLevels),
      levelUpMultiplier(other.levelUpMultiplier),
      levelUpBonus(other.levelUpBonus),
      passiveIncome(other.passiveIncome),
      enclosureWanderRadius(other.enclosureWanderRadius),
      goToPoint(other.goToPoint),
      moneyInstantiatePoint(other.moneyInstantiatePoint),
      enclosureUI(other.enclosureUI),
      cageLevelUp(other.cageLevelUp),
      dinosaurTemplate(other.dinosaurTemplate),
      coinTemplate(other.coinTemplate),
      upgradeModels(other.upgradeModels),
      maxXYZ(other.maxXYZ),
      distanceBetweenProducts(other.distanceBetweenProducts),
      waitTimeBetweenDinos(other.waitTimeBetweenDinos),
      queueParent(other.queueParent),
      navmeshObstacles(other.navmeshObstacles),
      tutorialAction(other.tutorialAction),
      foodStack(other.foodStack),
      level(other.level),
      catchedDinosaurCount(other.catchedDinosaurCount) {}

Enclosure::~Enclosure() { Unregister(); }

// The flag keeps an enclosure from being listed twice. Setting the report again for each newcomer
// just names the same function.
void Enclosure::Register() {
    if (registered_) return;
    registered_ = true;
    Registry().push_back(this);
    engine::StateReport::Set("enclosures", ReportAll);
}

// Both OnDestroy and the destructor come here, and the flag makes the second call do nothing. The
// report goes with the last enclosure, so it is not left behind with an empty list.
void Enclosure::Unregister() {
    if (!registered_) return;
    registered_ = false;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (r.empty()) engine::StateReport::Remove("enclosures");
}

// The enclosure is created: its model, label and record, the pile's places
// and the viewing spots.
void Enclosure::Awake() {
    awoken_ = true;
    Register();
    // The authored reward is kept before any level adds to it; CheckLevelOnStart rebuilds
    // cashReward from this value.
    baseCashReward_ = cashReward;
    if (!upgradeModels.empty()) currentEnclosureModel = upgradeModels[0];
    if (!enclosureUI) enclosureUI = GetComponentInChildren<EnclosureUI>(true);
    if (!saveableEntity) saveableEntity = GetComponent<SaveableEntity>();
    if (!foodStack) foodStack = GetComponent<Stack>();
    CheckAuthoring();
    // The pile must be laid out before the record is restored, because RestoreChecked limits the
    // saved coins to maxCount, which is set here.
    LayOutPile();
    RestoreChecked();
    queuePositions.clear();
    if (queueParent)
        for (size_t i = 0; i < queueParent->childCount(); ++i) queuePositions.push_back({queueParent->GetChild(i), false});
}

void Enclosure::CheckAuthoring() {
    for (const engine::FieldProblem& p : AuthoringProblems()) engine::Log::Error(gameObject().Path() + ": " + p.Text(), this);
}

std::vector<engine::FieldProblem> Enclosure::AuthoringProblems() const {
    std::vector<engine::FieldProblem> out;
    const size_t levels = dinoLevels.size();
    if (levels < 2) out.push_back({"dinoLevels", "needs at least two thresholds"});
    if (levels > MaxThresholds) out.push_back({"dinoLevels", "has more than " + std::to_string(MaxThresholds) + " thresholds"});
    for (size_t i = 1; i < levels; ++i)
        if (dinoLevels[i] <= dinoLevels[i - 1]) {
            out.push_back({"dinoLevels/" + std::to_string(i), "must be above the threshold before it (" +
                                                                   std::to_string(dinoLevels[i - 1]) + ")"});
            break;
        }
    if (upgradeModels.size() < levels + 1)
        out.push_back({"upgradeModels", "needs one model per level (" + std::to_string(levels + 1) + ")"});
    if (levelUpMultiplier.size() < levels)
        out.push_back({"levelUpMultiplier", "needs one entry per threshold (" + std::to_string(levels) + ")"});
    if (levelUpBonus.size() < levels)
        out.push_back({"levelUpBonus", "needs one entry per threshold (" + std::to_string(levels) + ")"});
    const double places = std::trunc(maxXYZ.x) * std::trunc(maxXYZ.y) * std::trunc(maxXYZ.z);
    if (places > MaxPilePlaces)
        out.push_back({"maxXYZ", "makes " + std::to_string(static_cast<long long>(places)) + " places for coins; a pile has at most " +
                                     std::to_string(MaxPilePlaces)});
    return out;
}

// Places fill a row along x, then further rows towards -z, then layers upwards. With 2 x 2 x 2
// places and spacing 1 the first five are (0,0,0), (1,0,0), (0,0,-1), (1,0,-1) and (0,1,0). The
// order matters, since GetPosition hands out the lowest free index and so fills the pile from the
// bottom.
std::vector<glm::vec3> Enclosure::PileLayout(int maxX, int maxY, int maxZ, const glm::vec3& spacing) {
    std::vector<glm::vec3> points;
    // An empty side gives an empty pile, and it also keeps the remainders below from dividing by
    // zero.
    if (maxX <= 0 || maxY <= 0 || maxZ <= 0) return points;
    const int count = maxX * maxY * maxZ;
    points.reserve(static_cast<size_t>(count));
    glm::vec3 cursor{0.0f};
    for (int i = 0; i < count; ++i) {
        if (i % maxX == 0) {
            cursor.x = 0.0f;
            if (i > 0) cursor.z -= spacing.z;
            if (i % (maxX * maxZ) == 0) {
                cursor.z = 0.0f;
                if (i > 0) cursor.y += spacing.y;
            }
        } else {
            cursor.x += spacing.x;
        }
        points.push_back(cursor);
    }
    return points;
}

void Enclosure::LayOutPile() {
    // Fractions are cut off, so 3.9 becomes 3, and negative sizes become 0.
    maxX = std::max(0, static_cast<int>(maxXYZ.x));
    maxY = std::max(0, static_cast<int>(maxXYZ.y));
    maxZ = std::max(0, static_cast<int>(maxXYZ.z));
    stackPositions.clear();
    for (const glm::vec3& p : PileLayout(maxX, maxY, maxZ, distanceBetweenProducts)) stackPositions.push_back({p, false});
    maxCount = static_cast<int>(stackPositions.size());
}

// The enclosure's own record only: its feeder, on the same object, takes its
// record itself, and restoring the whole object again would put back the raw
// values checked here (and undo the level worked out on enabling).
void Enclosure::RestoreChecked() {
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity)
        saves->RestoreStateObject(*saveableEntity, *this);
}

engine::nrbf::Value Enclosure::CaptureState() {
    SaveData d;
    // Coins picked up whose value has not reached the cash are still the
    // pile's: the cash does not hold them yet.
    d.coinAmount = OccupiedCount() + coinsOnTheirWay_;
    d.catchedDinosaurCount = catchedDinosaurCount;
    d.level = level;
    return engine::nrbf::ToRecord(d);
}

// The record, checked against what the content allows now: a level beyond
// the thresholds, a count below 0 or beyond any park, or more coins than the
// pile holds are brought back in range with an error, never used as they are.
void Enclosure::RestoreState(const engine::nrbf::Value& state) {
    const SaveData d = engine::nrbf::FromRecord<SaveData>(state);
    level = std::clamp(d.level, 0, MaxLevel());
    catchedDinosaurCount = std::clamp(d.catchedDinosaurCount, 0, MaxCatchedDinosaurCount);
    // The pile's size is known once the enclosure is set up; a restore before
    // that (the save manager's own pass) is done again then.
    savedCoinAmount = awoken_ ? std::clamp(d.coinAmount, 0, maxCount) : std::max(d.coinAmount, 0);
    if (d.level != level || d.catchedDinosaurCount != catchedDinosaurCount || d.coinAmount != savedCoinAmount)
        engine::Log::Error(gameObject().Path() + ": the saved enclosure (level " + std::to_string(d.level) + ", " +
                               std::to_string(d.catchedDinosaurCount) + " dinosaurs, " + std::to_string(d.coinAmount) +
                               " coins) does not fit its content; it is now level " + std::to_string(level) + ", " +
                               std::to_string(catchedDinosaurCount) + " dinosaurs, " +
                               std::to_string(savedCoinAmount) + " coins",
                           this);
}

void Enclosure::Capture() {
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
}

void Enclosure::OnEnable() {
    // The level has to be settled first, because ChangeModel and UpdateUI both read it.
    CheckLevelOnStart();
    ChangeModel();
    // Re-created once per level load: showing the enclosure again (a
    // purchase reveals it, the level is hidden and shown) must not add a
    // second set of dinosaurs and coins.
    if (!recreated_) {
        recreated_ = true;
        RecreateDinosaurs();
        for (int i = 0; i < savedCoinAmount; ++i) ThrowCoins();
        // The re-created dinosaurs have their brains off until this delayed call switches them on.
        Invoke(ActivateDelay, [this] { ActivateDinosaurs(); });
    }
    UpdateUI();
}

void Enclosure::Start() {
    if (auto* visitors = VisitorManager::instance()) visitors->AddEnclosure(this);
    if (auto* manager = EnclosureManager::instance()) manager->AddEnclosure(this);
    // A bonus earned before the game last closed is offered again.
    if (OwedBonusLevel() > 0) OnLevelUp().Invoke(this);
}

int Enclosure::Bonus(int reachedLevel) const {
    if (reachedLevel < 1 || static_cast<size_t>(reachedLevel - 1) >= levelUpBonus.size()) return 0;
    return levelUpBonus[static_cast<size_t>(reachedLevel - 1)];
}

int Enclosure::OwedBonusLevel() const {
    int owed = owedBonusLevel_;
    if (saveableEntity && !saveableEntity->Id().empty())
        owed = engine::Preferences::GetInt(PreferenceKeys::LevelUpBonusOwed(saveableEntity->Id()), 0);
    // A level the enclosure does not have (the record was taken back) owes nothing.
    return owed >= 1 && owed <= level ? owed : 0;
}

void Enclosure::SetOwedBonusLevel(int owed) {
    owedBonusLevel_ = owed;
    if (!saveableEntity || saveableEntity->Id().empty()) return;
    const std::string key = PreferenceKeys::LevelUpBonusOwed(saveableEntity->Id());
    // Not flushed here: it reaches the disk with the level (or the cash) it
    // goes with, in the progress journal's next record.
    if (owed > 0)
        engine::Preferences::SetInt(key, owed);
    else if (engine::Preferences::HasKey(key))
        engine::Preferences::DeleteKey(key);
}

int Enclosure::ClaimOwedBonus() {
    const int owed = OwedBonusLevel();
    if (owed == 0) return 0;
    SetOwedBonusLevel(owed < level ? owed + 1 : 0);
    return Bonus(owed);
}

void Enclosure::OnDestroy() {
    // The capture comes first, while the pile and the counts still describe the running enclosure.
    Capture();
    if (auto* manager = EnclosureManager::instance()) manager->RemoveEnclosure(this);
    if (auto* visitors = VisitorManager::instance()) visitors->RemoveEnclosure(this);
    Unregister();
}

void Enclosure::RecreateDinosaurs() {
    if (!dinosaurTemplate || catchedDinosaurCount <= 0) return;
    const glm::vec3 at = goToPoint ? goToPoint->position() : transform().position();
    // The count may be larger than what is shown: with 12 caught and a limit of 5, five copies are
    // made and the count stays 12.
    const int shown = std::min(catchedDinosaurCount, std::max(0, visuallyShownDinoCount));
    if (shown <= 0) return;
    // Copies wake only once they are friendly, caged and their brain is off,
    // so none of them starts a wild life first.
    engine::GameObject* staging = engine::GameObject::Create("RestoredDinosaurs", &gameObject());
    staging->SetActive(false);
    for (int i = 0; i < shown; ++i) {
        engine::GameObject* copy = world().Instantiate(*dinosaurTemplate, at, glm::quat(1, 0, 0, 0), &staging->transform());
        copy->SetLayer(Dinosaur::CagedLayer);
        if (auto* dino = copy->GetComponent<Dinosaur>()) dino->cagedEnclosure = this;
        if (auto* brain = copy->GetComponent<DinosaurBrain>()) {
            brain->isFriendlyDino = true;
            brain->SetEnabled(false);
        }
        // The copy has to leave the staging object before that is destroyed below, or it would be
        // destroyed along with it.
        copy->transform().SetParent(&transform(), true);
        copy->SetActive(true);
    }
    world().Destroy(staging);
}

// Inactive children are searched too. The lookup keeps a dinosaur that AddDinosaurs has already
// listed from appearing twice, and only friendly dinosaurs whose brain is still off are woken.
void Enclosure::ActivateDinosaurs() {
    for (Dinosaur* dino : GetComponentsInChildren<Dinosaur>(true)) {
        if (std::find(dinosaurList.begin(), dinosaurList.end(), dino) == dinosaurList.end()) dinosaurList.emplace_back(dino);
        if (DinosaurBrain* brain = dino->Brain(); brain && brain->isFriendlyDino && !brain->enabled()) {
            // A surplus dinosaur landed before the load stays hidden.
            if (dino->Rend() && !dino->Rend()->gameObject().activeSelf()) continue;
            brain->SetEnabled(true);
        }
    }
}

void Enclosure::ChangeModel() {
    if (upgradeModels.empty()) return;
    // A level beyond the list shows the last model: level 5 with four models gives index 3.
    const size_t shown = std::min(static_cast<size_t>(std::max(level, 0)), upgradeModels.size() - 1);
    for (size_t i = 0; i < upgradeModels.size(); ++i)
        if (upgradeModels[i]) upgradeModels[i]->SetActive(i == shown);
    currentEnclosureModel = upgradeModels[shown];
}

// An index out of range gives 0 instead of reading past the list, so callers must check the level
// before they take 0 for a reached threshold.
int Enclosure::Threshold(int index) const {
    if (index < 0 || index >= MaxLevel()) return 0;
    return dinoLevels[static_cast<size_t>(index)];
}

// Targets that are not dinosaurs, null ones included, are dropped here; the other overload relies
// on that, as it uses its entries without a null check.
void Enclosure::AddDinosaurs(const std::vector<ICharmTarget*>& addedDinos) {
    std::vector<Dinosaur*> dinos;
    for (ICharmTarget* t : addedDinos)
        if (auto* d = dynamic_cast<Dinosaur*>(t)) dinos.push_back(d);
    AddDinosaurs(dinos);
}

void Enclosure::AddDinosaurs(const std::vector<Dinosaur*>& addedDinos) {
    // The whole group is listed before the first OnCatch goes out, so listeners find all of it in
    // dinosaurList. The caught count is not raised here.
    for (Dinosaur* d : addedDinos) dinosaurList.emplace_back(d);
    for (size_t i = 0; i < addedDinos.size(); ++i) {
        Dinosaur* dino = addedDinos[i];
        OnCatch().Invoke(dino);
        // Arrivals are spread out by their place in the group: with a wait of 0.5 the first three
        // get delays of 0, 0.5 and 1. A dinosaur without a brain is listed but gets no state.
        if (DinosaurBrain* brain = dino->Brain())
            brain->Machine().ChangeState(std::make_shared<GoToEnclosureState>(
                *brain, this, i != 0, waitTimeBetweenDinos * static_cast<float>(i)));
    }
    if (level == 0)
        if (auto* manager = EnclosureManager::instance()) manager->AddEnclosure(this);
    if (!addedDinos.empty() && engine::Preferences::GetInt(Constants::IsFirstVisitorLeaved, 0) == 0)
        tutorialAction.Invoke();
}

void Enclosure::CheckLevel() {
    // The enclosure joins those with dinosaurs at its first landing, whatever
    // level that landing reaches.
    if (catchedDinosaurCount > 0)
        if (auto* manager = EnclosureManager::instance()) manager->AddEnclosure(this);
    if (level < MaxLevel() && catchedDinosaurCount >= Threshold(level)) {
        level += 1;
        if (OwedBonusLevel() == 0) SetOwedBonusLevel(level);
        ChangeModel();
        UpdateUI();
        OnLevelUp().Invoke(this);
        if (cageLevelUp) cageLevelUp->SetTrigger("LevelUp");
        SoundManager::PlaySound("enclosure_upgrade");
        if (static_cast<size_t>(level - 1) < levelUpMultiplier.size())
            cashReward += levelUpMultiplier[static_cast<size_t>(level - 1)];
        EnclosureManager::OnEnclosuresWithDinosChanged().Invoke();
    }
    UpdateUI();
}

// The model and label follow in OnEnable, once the final level is known.
void Enclosure::CheckLevelOnStart() {
    while (level < MaxLevel() && catchedDinosaurCount >= Threshold(level)) level += 1;
    // Starting again from the authored reward keeps a second enable from adding the same levels
    // twice. A base of 10 with multipliers 5, 5 and 10 gives 20 at level 2.
    cashReward = baseCashReward_;
    for (int k = 0; k < level && static_cast<size_t>(k) < levelUpMultiplier.size(); ++k)
        cashReward += levelUpMultiplier[static_cast<size_t>(k)];
}

void Enclosure::UpdateUI() {
    EnclosureUI* ui = enclosureUI.Get();
    if (!ui) return;
    const int top = MaxLevel();
    // Without thresholds there is no level to show, and the label stays as it is.
    if (top == 0) return;
    const bool max = level >= top;
    if (max) {
        ui->SetLevelFill(1.0f);
    } else if (level <= 1) {
        // Levels 0 and 1 fill the bar from zero: 4 caught with the next threshold at 8 gives 0.5.
        // From level 2 on, the label is handed the previous and the next threshold instead.
        const int next = Threshold(level);
        ui->SetLevelFill(next > 0 ? static_cast<float>(catchedDinosaurCount) / static_cast<float>(next) : 1.0f);
    } else {
        ui->UpdateCountText(catchedDinosaurCount, Threshold(level - 1), Threshold(level), false);
    }
    ui->UpdateLevelText(level, max);
}

void Enclosure::MakeDinosaursSleep(bool sleeping) {
    for (const auto& ref : dinosaurList) {
        Dinosaur* dino = ref.Get();
        DinosaurBrain* brain = dino ? dino->Brain() : nullptr;
        // A dinosaur still on its way in is left alone, as a new state would cut its walk to the
        // enclosure short.
        if (!brain || brain->Machine().Is<GoToEnclosureState>()) continue;
        if (sleeping)
            brain->GoSleep(this);
        else
            brain->GoWanderInCage(this);
    }
}

// SleepState asks this through ICage to decide when to wake; a missing stack counts as no food.
bool Enclosure::HasFood() const { return foodStack && foodStack->Count() >= 1; }

int Enclosure::OccupiedCount() const {
    int n = 0;
    for (const auto& s : stackPositions) n += s.isOccupied ? 1 : 0;
    return n;
}

// Coins on their way to the cash keep their room, so that what the pile
// saves never exceeds what it can hold.
bool Enclosure::IsThereRoomForMoney(int amount) const {
    return OccupiedCount() + reserved_ + coinsOnTheirWay_ + amount <= maxCount;
}

int Enclosure::RoomForMoney() const { return std::max(0, maxCount - OccupiedCount() - reserved_ - coinsOnTheirWay_); }

// A reservation holds a number of places, not particular ones. It ends through TakeCoinPlace, one
// coin at a time, or through ReleaseReservedRoom.
bool Enclosure::ReserveRoomForMoney(int amount) {
    if (amount < 0 || !IsThereRoomForMoney(amount)) return false;
    reserved_ += amount;
    return true;
}

// Releasing more than is reserved stops at zero, so the count cannot turn negative and fake extra
// room.
void Enclosure::ReleaseReservedRoom(int amount) { reserved_ = std::max(0, reserved_ - amount); }

// The first free place is marked as taken before it is returned, so two callers cannot get the
// same one. The position is in world space, and the caller keeps the index for FreeCoinPlace. On a
// full pile the index is -1 and pos is left untouched.
bool Enclosure::GetPosition(glm::vec3& pos, int& index) {
    for (size_t i = 0; i < stackPositions.size(); ++i) {
        if (stackPositions[i].isOccupied) continue;
        stackPositions[i].isOccupied = true;
        index = static_cast<int>(i);
        pos = moneyInstantiatePoint ? moneyInstantiatePoint->TransformPoint(stackPositions[i].point)
                                    : transform().TransformPoint(stackPositions[i].point);
        return true;
    }
    index = -1;
    return false;
}

bool Enclosure::TakeCoinPlace(glm::vec3& position, int& index) {
    // A coin promised a place takes it now.
    if (reserved_ > 0) --reserved_;
    return GetPosition(position, index);
}

// An index of -1, as a failed GetPosition gives, is ignored.
void Enclosure::FreeCoinPlace(int index) {
    if (index >= 0 && static_cast<size_t>(index) < stackPositions.size())
        stackPositions[static_cast<size_t>(index)].isOccupied = false;
}

// Spots go out in the order of queueParent's children; one whose point no longer exists is skipped
// without being marked.
bool Enclosure::GetQueuePosition(glm::vec3& position, int& index) {
    for (size_t i = 0; i < queuePositions.size(); ++i) {
        auto& q = queuePositions[i];
        if (q.isOccupied || !q.point) continue;
        q.isOccupied = true;
        position = q.point->position();
        index = static_cast<int>(i);
        return true;
    }
    index = -1;
    return false;
}

void Enclosure::FreeQueuePosition(int index) {
    if (index >= 0 && static_cast<size_t>(index) < queuePositions.size())
        queuePositions[static_cast<size_t>(index)].isOccupied = false;
}

void Enclosure::ThrowCoins() {
    if (!coinTemplate) return;
    engine::Transform* origin = moneyInstantiatePoint ? moneyInstantiatePoint.Get() : &transform();
    engine::GameObject* coin = world().Instantiate(*coinTemplate, origin->position(), glm::quat(1, 0, 0, 0), origin);
    coin->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* c = coin->GetComponent<Coin>())
        c->Init(RestoredCoinValue, this);
    else
        world().Destroy(coin);
}

void Enclosure::OnPurchase() {
    // The level itself does not change here, so listeners must not take this event as proof of a
    // higher level.
    OnLevelUp().Invoke(this);
    Invoke(ObstacleDelay, [this] {
        for (auto& o : navmeshObstacles)
            if (o) o->SetActive(true);
    });
}

void Enclosure::ProgressTutorial() { tutorialAction.Invoke(); }

// New entries are 0 and surplus ones are cut off, so each threshold ends up with exactly one
// multiplier and one bonus.
void Enclosure::ArrayResize() {
    levelUpBonus.resize(dinoLevels.size(), 0);
    levelUpMultiplier.resize(dinoLevels.size(), 0);
}

void Enclosure::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player") && enclosureUI) enclosureUI->Open();
}

void Enclosure::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player") && enclosureUI) enclosureUI->Close();
}

nlohmann::json Enclosure::Report() const {
    // This counts only dinosaurs whose renderer is active as well, so it can be lower than
    // caughtCount when surplus ones are hidden.
    int shown = 0;
    for (const auto& ref : dinosaurList)
        if (const Dinosaur* d = ref.Get(); d && d->gameObject().activeInHierarchy() && d->Rend() &&
                                            d->Rend()->gameObject().activeInHierarchy())
            ++shown;
    nlohmann::json j;
    j["name"] = gameObject().name();
    j["type"] = std::string(DinosaurTypeName(dinosaurType));
    j["level"] = level;
    j["caughtCount"] = catchedDinosaurCount;
    j["cashReward"] = cashReward;
    j["shown"] = shown;
    j["pile"] = {{"count", OccupiedCount()}, {"max", maxCount}};
    j["label"] = enclosureUI ? enclosureUI->LevelLabel() : "";
    return j;
}

}  // namespace game
