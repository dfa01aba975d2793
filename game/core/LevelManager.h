#pragma once
// LevelManager: creates park levels from their templates under the play zone
// and destroys them again when another level is loaded or the world map opens.
// Level N is levelList[N].
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class LevelManager : public engine::Component {
public:
    std::vector<engine::TemplateRef> levelList;  // authored
    engine::Ref<engine::GameObject> playzone;    // authored

    // Raised after a level is created with its keeper start position; the
    // keeper places itself there.
    static engine::Event<glm::vec3>& OnPlaceCharacter();

    engine::GameObject* CurrentLevel() const { return currentLevel_.Get(); }
    const std::vector<engine::TemplateRef>& LevelList() const { return levelList; }
    int GetLevelLength() const { return static_cast<int>(levelList.size()); }

    void HandleNewLevelLoad(int level);
    void HandleWorldMap();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::GameObject> currentLevel_;
};

}  // namespace game
