#pragma once
// EnclosureManager: the enclosures of the loaded level, and those of them
// that house dinosaurs (what the level's passive income counts).
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Enclosure;

class EnclosureManager : public engine::Component {
public:
    static EnclosureManager* instance();

    // Raised when an enclosure first joins those with dinosaurs (the passive
    // income recomputes then).
    static engine::Event<>& OnEnclosuresWithDinosChanged();

    std::vector<Enclosure*> allEnclosures;
    std::vector<Enclosure*> enclosuresWithDinos;

    // Adds enc once; once it has a dinosaur, also to those with dinosaurs.
    void AddEnclosure(Enclosure* enc);
    void RemoveEnclosure(Enclosure* enc);

    EnclosureManager() = default;
    EnclosureManager(const EnclosureManager&) : engine::Component() {}
    ~EnclosureManager() override;
    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "EnclosureManager"; }
};

}  // namespace game
