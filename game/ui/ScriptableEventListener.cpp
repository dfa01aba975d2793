#include "game/ui/ScriptableEventListener.h"

namespace game {

ScriptableEventListener::~ScriptableEventListener() { Leave(); }

void ScriptableEventListener::OnEnable() {
    if (!myEvent || subscribedTo_) return;
    subscribedTo_ = myEvent;
    // A listener switched off by an earlier callback of the same raise is
    // still in that raise's list: it stays quiet.
    engine::Ref<ScriptableEventListener> self(this);
    token_ = myEvent->Subscribe([self] {
        if (self && self->isActiveAndEnabled()) self->actions.Invoke();
    });
}

void ScriptableEventListener::OnDisable() { Leave(); }

void ScriptableEventListener::Leave() {
    if (subscribedTo_) subscribedTo_->Unsubscribe(token_);
    subscribedTo_ = nullptr;
    token_ = 0;
}

}  // namespace game
