#pragma once
// IFollowerReceiver: a place that takes followers of one species from the
// keeper (an enclosure's volume, tagged "Enclosure"). The park's enclosure
// implements it; the keeper hands over when it walks in.
#include <vector>

#include "game/core/DinosaurType.h"
#include "game/player/ICharmTarget.h"

namespace game {

class IFollowerReceiver {
public:
    virtual ~IFollowerReceiver() = default;
    virtual DinosaurType ReceivedType() const = 0;
    // The followers of that species, in the order they joined; possibly none.
    virtual void AddDinosaurs(const std::vector<ICharmTarget*>& dinosaurs) = 0;
};

}  // namespace game
