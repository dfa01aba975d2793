#include "game/park/VisitorManager.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StateReport.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/SavingLoadingManager.h"
#include "game/park/Enclosure.h"
#include "game/park/Visitor.h"

namespace game {

namespace {
VisitorManager*& Current() {
    static VisitorManager* current = nullptr;
    return current;
}
// The manager whose state the dump shows.
VisitorManager*& Reporter() {
    static VisitorManager* reporter = nullptr;
    return reporter;
}
}  // namespace

VisitorManager* VisitorManager::instance() { return Current(); }

// Only the authored settings are copied. The pool, the quotas and the subscription flag start at
// their defaults; a copied subscribed_ of true would make OnEnable return early, and the copy
// would never hear a catch.
VisitorManager::VisitorManager(const VisitorManager& other)
    : engine::Component(other),
      ISaveable(other),
      pooledObjects(other.pooledObjects),
      maxVisitorCount(other.maxVisitorCount),
      everyXDinoCatch(other.everyXDinoCatch),
      visitorTemplates(other.visitorTemplates),
      timeBetweenVisits(other.timeBetweenVisits),
      entrancePoints(other.entrancePoints),
      patrolPointsParent(other.patrolPointsParent) {}

// A world torn down without lifecycle calls must not leave the handler or the dump section behind.
VisitorManager::~VisitorManager() {
    if (subscribed_) Enclosure::OnCatch().Remove(this, &VisitorManager::OnDinosaurCatch);
    if (Current() == this) Current() = nullptr;
    if (Reporter() == this) {
        Reporter() = nullptr;
        engine::StateReport::Remove("visitors");
    }
}

void VisitorManager::Awake() {
    Current() = this;
    authoredMaxVisitorCount_ = maxVisitorCount;
    if (!saveableEntity) saveableEntity = GetComponent<SaveableEntity>();
    Reporter() = this;
    engine::StateReport::Set("visitors", [this] { return Report(); });
}

void VisitorManager::OnEnable() {
    if (subscribed_) return;
    Enclosure::OnCatch().Add(this, &VisitorManager::OnDinosaurCatch);
    subscribed_ = true;
}

void VisitorManager::OnDisable() {
    if (!subscribed_) return;
    Enclosure::OnCatch().Remove(this, &VisitorManager::OnDinosaurCatch);
    subscribed_ = false;
}

// The maximum is kept when the level goes (a world-map round trip, another
// level), so coming back does not restore an older one.
void VisitorManager::OnDestroy() {
    SaveVisitorCount();
    if (Current() == this) Current() = nullptr;
    if (Reporter() == this) {
        Reporter() = nullptr;
        engine::StateReport::Remove("visitors");
    }
}

void VisitorManager::OnApplicationFocus(bool focused) {
    if (!focused) SaveVisitorCount();
}

void VisitorManager::Start() {
    const int saved = GetVisitorCount();
    // A count of 2 or less, including the 0 that stands when nothing could be restored, leaves the
    // authored maximum alone. With 2 authored, a saved 5 makes the maximum 5.
    if (saved > 2) maxVisitorCount = saved;
}

// The pool is made when the first dinosaur has landed, so a level where
// nothing has been caught yet carries no hidden visitors.
void VisitorManager::MakePool() {
    poolMade_ = true;
    const glm::vec3 at = !entrancePoints.empty() && entrancePoints[0] ? entrancePoints[0]->position()
                                                                      : transform().position();
    std::vector<const engine::GameObject*> templates;
    for (const auto& t : visitorTemplates)
        if (t) templates.push_back(t.Get());
    if (templates.empty() && pooledObjects > 0)
        engine::Log::Error(gameObject().Path() + ": VisitorManager has no visitor templates; no visitor will come", this);
    for (int i = 0; i < pooledObjects && !templates.empty(); ++i) {
        const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(templates.size())));
        engine::GameObject* copy = world().Instantiate(*templates[pick], at, glm::quat(1, 0, 0, 0), &transform());
        auto* visitor = copy->GetComponent<Visitor>();
        if (!visitor) {
            engine::Log::Error(copy->name() + ": a visitor template without a Visitor", this);
            world().Destroy(copy);
            continue;
        }
        visitor->visitorManager = this;
        visitors.emplace_back(visitor);
        copy->SetActive(false);
    }
}

void VisitorManager::Update() {
    if (!shouldStart) {
        for (Enclosure* e : enclosures)
            if (e && e->CatchedDinosaurCount() > 0) shouldStart = true;
        // The frame that finds the first dinosaur only makes the pool; the timer starts on a later
        // frame. Update does not clear shouldStart again, even when the enclosures empty.
        if (shouldStart && !poolMade_) MakePool();
        return;
    }
    // The timer stands still while the park is full. It was zeroed at the last send, so a place
    // that frees is filled after a full timeBetweenVisits.
    if (activeVisitors >= maxVisitorCount) return;
    timer += world().time().deltaTime;
    if (timer < timeBetweenVisits) return;
    SendVisitor();
    // Reset even when SendVisitor found no free visitor or no entrance, so a failed try is
    // repeated after the usual wait and not on the next frame.
    timer = 0.0f;
}

void VisitorManager::SendVisitor() {
    Visitor* visitor = GetVisitor();
    if (!visitor) return;
    visitor->howManyCagesWillVisit = CalculateVisitCount();
    visitor->InitializeEnclosures();
    glm::vec3 toward = transform().position();
    if (!visitor->enclosuresToVisit.empty() && visitor->enclosuresToVisit.front())
        toward = visitor->enclosuresToVisit.front()->transform().position();
    engine::Transform* entrance = SelectClosestEntrance(toward);
    if (!entrance) {
        // It stays in the pool; the next try comes after the usual wait.
        if (!noEntranceLogged_)
            engine::Log::Error(gameObject().Path() + ": no active entrance point; visitors wait outside the park", this);
        noEntranceLogged_ = true;
        visitor->enclosuresToVisit.clear();
        return;
    }
    noEntranceLogged_ = false;
    // Placed while still hidden, so it does not appear at the spot where it last stood.
    visitor->transform().SetPosition(entrance->position());
    visitor->gameObject().SetActive(true);
    visitor->shouldStart = true;
    activeVisitors += 1;
}

void VisitorManager::AddEnclosure(Enclosure* enclosure) {
    // A pointer listed twice would count as two enclosures in the quotas.
    if (enclosure && std::find(enclosures.begin(), enclosures.end(), enclosure) == enclosures.end())
        enclosures.push_back(enclosure);
}

// Both lists hold plain pointers, so an enclosure has to be taken out before it is destroyed, or
// the next pass over the lists would read freed memory.
void VisitorManager::RemoveEnclosure(Enclosure* enclosure) {
    enclosures.erase(std::remove(enclosures.begin(), enclosures.end(), enclosure), enclosures.end());
    enclosuresWithDinos.erase(std::remove(enclosuresWithDinos.begin(), enclosuresWithDinos.end(), enclosure),
                              enclosuresWithDinos.end());
}

Visitor* VisitorManager::GetVisitor() {
    // A negative pooledObjects is raised to 0 before the cast, which would otherwise turn it into
    // a huge count.
    const size_t n = std::min(visitors.size(), static_cast<size_t>(std::max(0, pooledObjects)));
    for (size_t i = 0; i < n; ++i)
        if (Visitor* v = visitors[i].Get(); v && !v->gameObject().activeSelf()) return v;
    return nullptr;
}

int VisitorManager::GetRandomWithExclude(int max, const std::set<int>& exclude) {
    std::vector<int> left;
    for (int v = 1; v <= max; ++v)
        if (!exclude.count(v)) left.push_back(v);
    if (left.empty()) return -1;
    return left[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(left.size())))];
}

void VisitorManager::RebuildEnclosuresWithDinos() {
    enclosuresWithDinos.clear();
    for (Enclosure* e : enclosures)
        if (e && e->CatchedDinosaurCount() > 0) enclosuresWithDinos.push_back(e);
}

int VisitorManager::CalculateVisitCount() {
    int n = 0;
    for (Enclosure* e : enclosures)
        if (e && e->CatchedDinosaurCount() > 0) ++n;
    if (n <= 0) return 0;
    visitSets.assign(static_cast<size_t>(n), 0);
    // Index k stands for seeing k + 1 enclosures and may be used n - k times per cycle. For n = 3
    // the quotas are 3, 2, 1: six visitors, three of whom see one enclosure.
    for (int k = 0; k < n; ++k) visitSets[static_cast<size_t>(k)] = n - k;
    if (currentVisitSets.empty()) {
        currentVisitSets.assign(static_cast<size_t>(n), 0);
    } else if (currentVisitSets.size() < static_cast<size_t>(n)) {
        // With more enclosures the quotas grow, so counts that were used up may open again. Going
        // from n = 1 with counts {1} to n = 2, the quotas become {2, 1}, the counts {1, 0}, and
        // nothing is excluded.
        currentVisitSets.resize(static_cast<size_t>(n), 0);
        excludeVisitIndexes.clear();
        for (int k = 0; k < n; ++k)
            if (currentVisitSets[static_cast<size_t>(k)] >= visitSets[static_cast<size_t>(k)])
                excludeVisitIndexes.insert(k + 1);
    }
    int k = GetRandomWithExclude(n, excludeVisitIndexes);
    if (k == -1) {
        // The quotas are used up, so a new cycle begins. The second draw cannot fail, since n is
        // at least 1 and nothing is excluded, which keeps k - 1 a valid index.
        std::fill(currentVisitSets.begin(), currentVisitSets.end(), 0);
        excludeVisitIndexes.clear();
        k = GetRandomWithExclude(n, excludeVisitIndexes);
    }
    const auto i = static_cast<size_t>(k - 1);
    currentVisitSets[i] += 1;
    if (currentVisitSets[i] >= visitSets[i]) excludeVisitIndexes.insert(k);
    return k;
}

int VisitorManager::SelectEnclosureIndex() {
    // The list is rebuilt on each call, so the returned index fits EnclosuresWithDinos only until
    // that list next changes.
    RebuildEnclosuresWithDinos();
    const int m = static_cast<int>(enclosuresWithDinos.size());
    if (m == 0) return -1;
    if (enclosureSelect.empty()) {
        enclosureSelect.assign(static_cast<size_t>(m), 0);
    } else if (enclosureSelect.size() < static_cast<size_t>(m)) {
        // The marks go by position in the list. When it grows from 2 to 3 with marks {1, 0}, they
        // become {1, 0, 0}: position 1 stays excluded, while 2 and 3 are open.
        enclosureSelect.resize(static_cast<size_t>(m), 0);
        excludeEnclosureIndexes.clear();
        for (int i = 0; i < m; ++i)
            if (enclosureSelect[static_cast<size_t>(i)] > 0) excludeEnclosureIndexes.insert(i + 1);
    }
    int j = GetRandomWithExclude(m, excludeEnclosureIndexes);
    if (j == -1) {
        std::fill(enclosureSelect.begin(), enclosureSelect.end(), 0);
        excludeEnclosureIndexes.clear();
        j = GetRandomWithExclude(m, excludeEnclosureIndexes);
    }
    enclosureSelect[static_cast<size_t>(j - 1)] += 1;
    excludeEnclosureIndexes.insert(j);
    return j - 1;
}

engine::Transform* VisitorManager::SelectClosestEntrance(const glm::vec3& closestTo) const {
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& e : entrancePoints) {
        if (!e || !e->gameObject().activeInHierarchy()) continue;
        const float d = glm::distance(e->position(), closestTo);
        if (d < bestDistance) {
            bestDistance = d;
            best = e.Get();
        }
    }
    return best;
}

engine::Transform* VisitorManager::RandomPatrolPoint() const {
    if (!patrolPointsParent || patrolPointsParent->childCount() == 0) return nullptr;
    return patrolPointsParent->GetChild(
        static_cast<size_t>(engine::Random::Range(0, static_cast<int>(patrolPointsParent->childCount()))));
}

void VisitorManager::OnDinosaurCatch(Dinosaur*) {
    onCatch += 1;
    if (onCatch >= everyXDinoCatch) {
        onCatch = 0;
        // No more than the pool can send at once.
        if (maxVisitorCount < VisitorCap()) maxVisitorCount += 1;
    }
}

int VisitorManager::VisitorCap() const { return std::max({pooledObjects, authoredMaxVisitorCount_, 0}); }

int VisitorManager::GetVisitorCount() {
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity)
        saves->RestoreStateObject(*saveableEntity, *this);
    return savedVisitorCount;
}

void VisitorManager::SaveVisitorCount() {
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
}

engine::nrbf::Value VisitorManager::CaptureState() {
    SaveData d;
    d.savedVisitorCount = maxVisitorCount;
    return engine::nrbf::ToRecord(d);
}

void VisitorManager::RestoreState(const engine::nrbf::Value& state) {
    // A maximum below 0 or beyond what the pool can send is brought into range
    // with an error (a count of 2 or less keeps the authored start, see Start).
    const int saved = engine::nrbf::FromRecord<SaveData>(state).savedVisitorCount;
    savedVisitorCount = std::clamp(saved, 0, VisitorCap());
    if (saved != savedVisitorCount)
        engine::Log::Error(gameObject().Path() + ": the saved visitor maximum " + std::to_string(saved) +
                               " does not fit a pool of " + std::to_string(pooledObjects) + " visitors; it is now " +
                               std::to_string(savedVisitorCount),
                           this);
}

nlohmann::json VisitorManager::Report() const {
    nlohmann::json each = nlohmann::json::array();
    for (const auto& ref : visitors) {
        const Visitor* v = ref.Get();
        if (!v || !v->gameObject().activeSelf()) continue;
        each.push_back(v->Report());
    }
    return {{"max", maxVisitorCount}, {"active", activeVisitors}, {"each", each}};
}

}  // namespace game
