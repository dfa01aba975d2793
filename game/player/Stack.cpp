/*
 * Keeps an ordered list of items and lays it over a grid of anchor objects built on waking. Adding
 * hangs an item on the anchor of its index; removing from the middle re-parents the rest and
 * slides them to their new places. List and anchors are separate, so the capacity in use can be
 * smaller than the grid. CreateStack has to run first, because the capacity clamp and the anchor
 * lookups rely on the slot count it works out.
 */
#include "game/player/Stack.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/core/SoundManager.h"

namespace game {

namespace {
constexpr float SlideTime = 0.5f;
constexpr float ShrinkTime = 0.25f;
}  // namespace

void Stack::Awake() {
    CreateStack();
    // A 2 by 2 by 3 grid has just set maxStackCount to 12, so a capacity of 30 drops to 12 here.
    maxAllowedStackCount = std::min(maxAllowedStackCount, maxStackCount);
}

engine::Transform& Stack::SlotRoot() const {
    // A stack without an authored parent keeps its slots on its own object.
    return stackParent ? stackParent->transform() : transform();
}

// Fills x first (towards negative), then z, then y, so one layer is complete before the next
// begins. With stackSize (2, 3, 2), index 7 gives 7 % 2 = 1, 7 / 4 = 1 and (7 / 2) % 2 = 1, hence
// (-d.x, d.y, d.z). Sizes below 1 count as 1, which keeps the divisors off zero.
glm::vec3 Stack::SlotPosition(int i) const {
    int sx = std::max(1, static_cast<int>(std::trunc(stackSize.x)));
    int sz = std::max(1, static_cast<int>(std::trunc(stackSize.z)));
    const glm::vec3& d = distanceBetweenElements;
    return {-static_cast<float>(i % sx) * d.x, static_cast<float>(i / (sx * sz)) * d.y,
            static_cast<float>((i / sx) % sz) * d.z};
}

void Stack::CreateStack() {
    currentStack.clear();
    for (auto& slot : slots_)
        if (slot) engine::Destroy(slot.Get());
    slots_.clear();
    int sx = std::max(0, static_cast<int>(std::trunc(stackSize.x)));
    int sy = std::max(0, static_cast<int>(std::trunc(stackSize.y)));
    int sz = std::max(0, static_cast<int>(std::trunc(stackSize.z)));
    maxStackCount = sx * sy * sz;
    engine::Transform& root = SlotRoot();
    slots_.reserve(static_cast<size_t>(maxStackCount));
    for (int i = 0; i < maxStackCount; ++i) {
        engine::GameObject* slot = root.gameObject().CreateChild(std::to_string(i));
        slot->transform().SetLocalPosition(SlotPosition(i));
        slot->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        slots_.emplace_back(slot);
    }
}

bool Stack::CanAddStack(int count) const { return maxAllowedStackCount >= Count() + count; }

engine::Transform* Stack::GetStackParent(int count) const {
    if (count < 0 || count >= static_cast<int>(slots_.size()) || !slots_[static_cast<size_t>(count)]) return nullptr;
    return &slots_[static_cast<size_t>(count)]->transform();
}

void Stack::AddToStack(engine::GameObject* obj) {
    if (!obj) return;
    currentStack.emplace_back(obj);
    // Callers check CanAddStack; an add past the last slot still has to sit
    // somewhere, so it shares the top slot rather than losing its parent.
    int index = std::min(Count(), maxStackCount) - 1;
    engine::Transform* slot = GetStackParent(index);
    obj->transform().SetParent(slot ? slot : &SlotRoot(), true);
}

void Stack::PlaySound(const std::string& soundName) const {
    if (soundName.empty()) return;
    SoundManager::PlaySound(soundName);
}

engine::GameObject* Stack::RemoveFromStack(int index, const std::string& soundName) {
    if (index < 0 || index >= Count()) return nullptr;
    PlaySound(soundName);
    bool wasTop = index == Count() - 1;
    engine::GameObject* removed = currentStack[static_cast<size_t>(index)].Get();
    currentStack.erase(currentStack.begin() + index);
    // The items above have moved down one index and need new anchors; taking the top shifts
    // nobody.
    if (!wasTop) ResetTheStack();
    return removed;
}

void Stack::RemoveWithoutIndex(engine::GameObject* objectToRemove, const std::string& soundName) {
    PlaySound(soundName);
    auto it = std::find_if(currentStack.begin(), currentStack.end(),
                           [&](const engine::Ref<engine::GameObject>& r) { return r.Get() == objectToRemove; });
    // Items above keep their old anchors until ResetTheStack next runs.
    if (it != currentStack.end()) currentStack.erase(it);
}

void Stack::ResetTheStack() {
    for (int i = 0; i < Count(); ++i) {
        engine::GameObject* item = currentStack[static_cast<size_t>(i)].Get();
        if (!item) continue;
        engine::Transform* slot = GetStackParent(std::min(i, maxStackCount - 1));
        item->transform().SetParent(slot ? slot : &SlotRoot(), true);
        engine::Tweens::LocalMove(item->transform(), glm::vec3(0.0f), SlideTime);
    }
}

void Stack::DestroyTheStack() {
    for (auto& ref : currentStack) {
        engine::GameObject* item = ref.Get();
        if (!item) continue;
        engine::Ref<engine::GameObject> keep(item);
        // The item may be gone before the shrink ends, so the callback holds its own Ref and tests
        // it before destroying.
        engine::Tweens::Scale(item->transform(), 0.0f, ShrinkTime).OnComplete([keep] {
            if (keep) engine::Destroy(keep.Get());
        });
    }
    currentStack.clear();
}

void Stack::Upgrade(int count) {
    // All or nothing: with 40 slots and 30 in use, 10 more is accepted and 11 is refused with the
    // capacity unchanged.
    if (maxStackCount - maxAllowedStackCount < count) {
        engine::Log::Error(UpgradeError, &gameObject());
        return;
    }
    maxAllowedStackCount += count;
}

}  // namespace game
