#pragma once
// IPurchasable: what the keeper can buy by standing on it (a park tile, an
// enclosure). The money manager pays it step by step through this contract;
// the spot itself keeps the price and reveals its content when paid.
#include <string>

#include <glm/vec3.hpp>

namespace game {

class IPurchasable {
public:
    virtual ~IPurchasable() = default;

    // The running total the money manager has taken towards this purchase.
    // Only the money manager writes it; the spot only keeps it.
    virtual int TakenForOpen() const = 0;
    virtual void SetTakenForOpen(int value) = 0;
    virtual int Cost() const = 0;
    virtual int CurrentCost() const = 0;
    virtual void SetCurrentCost(int value) = 0;
    virtual bool IsPurchased() const = 0;
    // Where the spent coins fly to: the price label's world position.
    virtual glm::vec3 Position() const = 0;
    virtual void Purchase() = 0;
    // Lowers the remaining price; completes the purchase when it reaches 0.
    virtual void SpendMoney(int amount) = 0;
    virtual void UpdateText(const std::string& text) = 0;
    // The red flash of a keeper who steps on the spot without any cash.
    virtual void FlashRed() = 0;
};

}  // namespace game
