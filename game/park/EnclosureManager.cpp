/*
 * Holds the level's enclosures as plain pointers in two duplicate-free lists, reached through the
 * manager that woke last. The pointers do not clear themselves, so an enclosure must be removed
 * before it is destroyed.
 */
#include "game/park/EnclosureManager.h"

#include <algorithm>

#include "game/park/Enclosure.h"

namespace game {

namespace {
EnclosureManager*& Current() {
    static EnclosureManager* current = nullptr;
    return current;
}
}  // namespace

EnclosureManager* EnclosureManager::instance() { return Current(); }

engine::Event<>& EnclosureManager::OnEnclosuresWithDinosChanged() {
    static engine::Event<> event;
    return event;
}

EnclosureManager::~EnclosureManager() {
    // Cleared only while it still points here, so an old manager destroyed after a new one has
    // woken leaves the new one in place.
    if (Current() == this) Current() = nullptr;
}

void EnclosureManager::Awake() { Current() = this; }

void EnclosureManager::OnDestroy() {
    if (Current() == this) Current() = nullptr;
}

void EnclosureManager::AddEnclosure(Enclosure* enc) {
    if (!enc) return;
    if (std::find(allEnclosures.begin(), allEnclosures.end(), enc) == allEnclosures.end()) allEnclosures.push_back(enc);
    // An enclosure added while empty joins this list when AddEnclosure is called again after its
    // first dinosaur.
    if (enc->CatchedDinosaurCount() > 0 &&
        std::find(enclosuresWithDinos.begin(), enclosuresWithDinos.end(), enc) == enclosuresWithDinos.end()) {
        enclosuresWithDinos.push_back(enc);
        OnEnclosuresWithDinosChanged().Invoke();
    }
}

// Raises no event, unlike joining.
void EnclosureManager::RemoveEnclosure(Enclosure* enc) {
    allEnclosures.erase(std::remove(allEnclosures.begin(), allEnclosures.end(), enc), allEnclosures.end());
    enclosuresWithDinos.erase(std::remove(enclosuresWithDinos.begin(), enclosuresWithDinos.end(), enc),
                              enclosuresWithDinos.end());
}

}  // namespace game
