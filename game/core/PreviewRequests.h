#pragma once
// Requests to show a template through the live preview manager's own image
// (the confetti after an upgrade). The stations come before the interface,
// so they ask through this event and the manager listens.
#include "engine/content/TemplateRef.h"
#include "engine/event/Event.h"

namespace game {

struct PreviewRequests {
    static inline engine::Event<engine::TemplateRef> OnShowInOwnImage;
};

}  // namespace game
