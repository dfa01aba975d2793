#pragma once
// ICoinPile: a place where thrown coins lie in a grid of places (an
// enclosure's coin pile). A coin takes a free place when it is thrown there
// and frees it when the keeper picks it up.
#include <glm/vec3.hpp>

namespace game {

class ICoinPile {
public:
    virtual ~ICoinPile() = default;
    // One more coin lies on the pile (the pile's coin count).
    virtual void AddCoin() = 0;
    // A free place: its world position and index, now marked taken. False
    // when the pile has no free place left.
    virtual bool TakeCoinPlace(glm::vec3& position, int& index) = 0;
    virtual void FreeCoinPlace(int index) = 0;
    // A coin picked up from the pile whose value has not reached the cash
    // yet (+1 when it leaves, -1 when its value arrives): the pile still
    // counts it in what it saves, so that a kill meanwhile finds it in one
    // place, never in both or in neither.
    virtual void CountCoinOnItsWay(int delta) { (void)delta; }
};

}  // namespace game
