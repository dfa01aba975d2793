#pragma once
// CollectionUI: a park's collection board, one slot (CollectionUIItem) per
// species, with a counter "caught/slots". It pops up as a world label when
// the keeper has stood on its area's ring, and is rebuilt from the level's
// collection each time it shows.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class CollectionArea;
class CollectionUIItem;
class WorldLabel;

class CollectionUI : public engine::Component {
public:
    engine::Ref<engine::Text> counterText;  // authored: "{0}/{1}" once a slot is opened
    // Found when created.
    engine::Ref<CollectionArea> collectionArea;
    engine::Ref<WorldLabel> worldLabel;
    std::vector<engine::Ref<CollectionUIItem>> items;

    int MaxDinoCount() const { return GetMaxDinoCount(); }
    // The active slots under the area's uiItemParent.
    int GetMaxDinoCount() const;
    void OpenUI(float delayTime);
    void CloseUI();
    void UpdateUI();

    CollectionUI() = default;
    CollectionUI(const CollectionUI& other) : engine::Component(other), counterText(other.counterText) {}

    void Awake() override;
    std::string TypeName() const override { return "CollectionUI"; }

private:
    engine::Routine OpenAfter(float delayTime, int request);
    int openRequest_ = 0;  // a close after an opening was asked for cancels it
};

}  // namespace game
