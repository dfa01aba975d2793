/*
 * Swaps materials across the world's handlers from a call on any one of them, each handler keeping
 * its own renderer's previous material for the way back. A handler with a missing reference is
 * logged and skipped without stopping the rest.
 */
#include "game/ui/TextureHandler.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void TextureHandler::ChangeTexture() {
    for (TextureHandler* h : world().FindObjectsOfType<TextureHandler>(true)) {
        const std::string& name = h->gameObject().name();
        if (!h->textureRenderer) {
            engine::Log::Error("Please check " + name + " textureRenderer variable", h);
        } else if (!h->newMat) {
            engine::Log::Error("Please check " + name + " newMat variable", h);
        } else {
            h->oldMat = h->textureRenderer->sharedMaterial();
            h->textureRenderer->SetSharedMaterial(h->newMat.Get());
        }
    }
}

void TextureHandler::RevertChange() {
    // The handler called acts as the gate: without an oldMat of its own, nothing is reverted.
    if (!oldMat) return;
    for (TextureHandler* h : world().FindObjectsOfType<TextureHandler>(true))
        if (h->oldMat && h->textureRenderer) h->textureRenderer->SetSharedMaterial(h->oldMat.Get());
}

}  // namespace game
