#pragma once
// LoadMenu: the loading screen. After a short pause it loads the game scene
// beside itself, eases the bar towards the load's progress, and once the game
// scene is in, unloads its own scene.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

namespace game {

class LoadMenu : public engine::Component {
public:
    std::string gameScene;  // authored: the scene to load
    // Authored: the filled image whose fill amount (0 to 1) shows the load.
    engine::Ref<engine::Image> progressBar;

    void Start() override;

    const std::shared_ptr<engine::AsyncOperation>& loading() const { return loading_; }

private:
    engine::Routine Load();
    std::shared_ptr<engine::AsyncOperation> loading_;
};

}  // namespace game
