#pragma once
// NavmeshBaker: rebuilds the level's walkable navigation mesh 1 s after the
// level starts and 1 s after every request from the park (a tile revealed,
// an obstacle dissolved). A rebuild bakes only the mesh tiles whose surfaces
// changed since the last one.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/Component.h"

namespace game {

class NavmeshBaker : public engine::Component {
public:
    static NavmeshBaker* baker;

    // Collected when created (inactive ones included).
    std::vector<engine::Ref<engine::NavMeshSurface>> surfaces;
    // The surface whose mesh is rebuilt; the first of surfaces unless authored.
    engine::Ref<engine::NavMeshSurface> exampleSurface;

    static constexpr float BakeDelay = 1.0f;

    void BakeAgain();
    int Bakes() const { return bakes_; }
    int LastRebuiltTiles() const { return lastTiles_; }
    nlohmann::json Report() const;

    NavmeshBaker() = default;
    NavmeshBaker(const NavmeshBaker& other) : engine::Component(other), exampleSurface(other.exampleSurface) {}
    ~NavmeshBaker() override { OnDestroy(); }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "NavmeshBaker"; }

private:
    engine::Routine Rebuild(float wait);
    void Unsubscribe();
    bool subscribed_ = false;
    int bakes_ = 0;
    int lastTiles_ = 0;
};

}  // namespace game
