#pragma once
// Stack: a pile of carried or stored items (pieces of meat) on a fixed grid of
// slot anchors. The keeper carries one on the back, feeder buildings, workers
// and enclosure feeders hold their own. The stack only keeps the books and
// parents the items; whoever moves an item animates it (usually with Drop).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Stack : public engine::Component {
public:
    // The most slots content may give a stack (stackSize x * y * z): each is an object.
    static constexpr int MaxSlots = 10'000;

    // Authored.
    glm::vec3 stackSize{1.0f};                // slots along x, y and z
    glm::vec3 distanceBetweenElements{0.0f};  // spacing between neighbouring slots
    engine::Ref<engine::GameObject> stackParent;
    int maxAllowedStackCount = 30;  // the capacity in use

    // Index 0 is the bottom, the last index the top; item i sits in slot i.
    std::vector<engine::Ref<engine::GameObject>> currentStack;
    int maxStackCount = 0;  // total slots

    // Creates the empty list and the slot anchors. Runs when the stack wakes,
    // before the capacity is clamped to the slot count.
    void CreateStack();
    bool CanAddStack(int count) const;
    // Appends obj and parents it to its slot, keeping its world position, so
    // the caller can animate it in from where it was.
    void AddToStack(engine::GameObject* obj);
    // Removes the item at index (playing soundName when given). Removing
    // anything but the top re-lays the rest out. Returns the removed item,
    // still under its old slot, or null for an index outside the stack.
    engine::GameObject* RemoveFromStack(int index, const std::string& soundName = "");
    // Removes the object from the list without any re-layout.
    void RemoveWithoutIndex(engine::GameObject* objectToRemove, const std::string& soundName = "");
    // Every item goes back under its own slot and slides to it.
    void ResetTheStack();
    // Shrinks every item away and destroys it; the list is empty at once.
    void DestroyTheStack();
    void Upgrade(int count);
    int MaxUpgradeCount() const { return maxStackCount - maxAllowedStackCount; }
    engine::Transform* GetStackParent(int count) const;

    int Count() const { return static_cast<int>(currentStack.size()); }
    bool IsEmpty() const { return currentStack.empty(); }

    void Awake() override;
    std::string TypeName() const override { return "Stack"; }

    static constexpr const char* UpgradeError =
        "Cannot perform upgrade. Please create bigger stack at start (Max allowed + upgrade count > Total stack size)";

private:
    glm::vec3 SlotPosition(int index) const;
    void PlaySound(const std::string& soundName) const;
    engine::Transform& SlotRoot() const;

    std::vector<engine::Ref<engine::GameObject>> slots_;
};

}  // namespace game
