#pragma once
// VisitorManager: sends visitors into the park, one every timeBetweenVisits
// while fewer than maxVisitorCount are out, from a pool of pooledObjects
// figures. It starts (and makes the pool) once any enclosure of the level
// houses a dinosaur. The
// maximum grows by one every everyXDinoCatch dinosaurs handed to enclosures
// and is saved ("VisitorManager+SaveData").
//
// How many enclosures a visitor sees, and which, follow two shuffled quotas:
// with N enclosures with dinosaurs, a cycle hands out N visitors who see one,
// N - 1 who see two, ..., one who sees all; and each cycle of picks names
// every enclosure once.
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"

namespace game {

class Dinosaur;
class Enclosure;
class Visitor;

class VisitorManager : public engine::Component, public ISaveable {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "VisitorManager+SaveData";
        int32_t savedVisitorCount = 0;
        template <class F> void Fields(F& f) { f("savedVisitorCount", savedVisitorCount); }
    };

    static VisitorManager* instance();

    // Authored.
    int pooledObjects = 10;
    int maxVisitorCount = 2;
    int everyXDinoCatch = 4;
    std::vector<engine::TemplateRef> visitorTemplates;
    float timeBetweenVisits = 2.0f;
    std::vector<engine::Ref<engine::Transform>> entrancePoints;
    engine::Ref<engine::Transform> patrolPointsParent;

    // State.
    int savedVisitorCount = 0;
    int activeVisitors = 0;
    std::vector<engine::Ref<Visitor>> visitors;
    std::vector<Enclosure*> enclosures;
    std::vector<Enclosure*> enclosuresWithDinos;
    engine::Ref<SaveableEntity> saveableEntity;
    float timer = 0.0f;
    bool shouldStart = false;
    int onCatch = 0;
    std::vector<int> enclosureSelect;
    std::vector<int> visitSets;
    std::vector<int> currentVisitSets;
    std::set<int> excludeVisitIndexes;
    std::set<int> excludeEnclosureIndexes;

    // The highest maximum: what the pool can send at once (or the authored
    // start, if that is higher).
    int VisitorCap() const;
    int ActiveVisitors() const { return activeVisitors; }
    void SetActiveVisitors(int value) { activeVisitors = value; }
    const std::vector<Enclosure*>& Enclosures() const { return enclosures; }
    const std::vector<Enclosure*>& EnclosuresWithDinos() const { return enclosuresWithDinos; }

    void AddEnclosure(Enclosure* enclosure);
    void RemoveEnclosure(Enclosure* enclosure);
    // The first hidden visitor of the pool, or null when all are out.
    Visitor* GetVisitor();
    // A 0-based index into EnclosuresWithDinos (rebuilt first); -1 when none has a dinosaur.
    int SelectEnclosureIndex();
    // How many enclosures the next visitor sees (1..N); 0 when none has a dinosaur.
    int CalculateVisitCount();
    // The active entrance nearest to closestTo (the first on a tie), or null.
    engine::Transform* SelectClosestEntrance(const glm::vec3& closestTo) const;
    // A random child of patrolPointsParent, or null.
    engine::Transform* RandomPatrolPoint() const;
    // Restores from the memory map and returns the saved count.
    int GetVisitorCount();
    // Captures the current maximum into the memory map.
    void SaveVisitorCount();
    void OnDinosaurCatch(Dinosaur* dino);

    // Among 1..max without the values in exclude, the one at a uniformly drawn
    // position; -1 when none is left.
    static int GetRandomWithExclude(int max, const std::set<int>& exclude);

    engine::nrbf::Value CaptureState() override;
    void RestoreState(const engine::nrbf::Value& state) override;

    nlohmann::json Report() const;

    VisitorManager() = default;
    VisitorManager(const VisitorManager& other);
    ~VisitorManager() override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    std::string TypeName() const override { return "VisitorManager"; }

private:
    void MakePool();
    void RebuildEnclosuresWithDinos();
    void SendVisitor();
    bool subscribed_ = false;
    bool noEntranceLogged_ = false;
    bool poolMade_ = false;
    int authoredMaxVisitorCount_ = 0;
};

}  // namespace game
