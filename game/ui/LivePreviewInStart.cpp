/*
 * Turns a press of the space key into one ShowTexture call on the current manager; pressing again
 * replaces the preview, as the manager keeps one per image.
 */
#include "game/ui/LivePreviewInStart.h"

#include "engine/base/Log.h"
#include "engine/ui/Keyboard.h"
#include "game/ui/LivePreviewManager.h"

namespace game {

void LivePreviewInStart::Update() {
    if (!engine::Keyboard::WasPressedThisFrame(engine::Key::Space)) return;
    LivePreviewManager* manager = LivePreviewManager::Instance();
    if (!manager) {
        engine::Log::Error("Space asked for a live preview, but there is no live preview manager", this);
        return;
    }
    manager->ShowTexture(GOPreviewObject, Image.Get());
}

}  // namespace game
