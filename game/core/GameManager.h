#pragma once
// GameManager: starts the game and keeps the cash. One per game, on a root
// object kept across scene loads; a second one (the game scene loaded again)
// destroys itself on creation and does nothing else.
//
// On its first frame it loads level 0 on the very first start, opens the world
// map when the player left on it (stored level -1), and otherwise loads the
// stored level. Cash changes arrive through the bus (OnAddCash, OnUpdateCash);
// every change is shown through OnUpdateCashText.
#include <memory>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/BusSystem.h"

namespace game {

class LevelManager;

class GameManager : public engine::Component {
public:
    // The one game manager; searched for in the loaded scenes when not set yet.
    static GameManager* Instance();

    engine::Ref<LevelManager> levelMan;      // authored
    std::unique_ptr<BusSystem> bus;          // created with the manager
    engine::Ref<engine::Camera> mainCamera;  // authored
    engine::Ref<engine::GameObject> mainCanvas;  // authored

    GameManager() = default;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Stored cash += value (held at the 32-bit limits), then shown.
    void AddCash(int value);
    void UpdateCash(int value);
    void WorldMapButton();
    void StartGame();
    void HandleLevelDone(bool isWin);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int StartLevel();
    bool duplicate_ = false;
};

}  // namespace game
