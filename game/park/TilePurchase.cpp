/*
 * Sorts a spot on waking into a blocker, a purchase already made according to the restored state,
 * or an offer, and sets its content to match. Purchase performs the full reveal in stages: the
 * content and its navigation surfaces at once, the objects to disable after their own delay,
 * dinosaurs and points of interest after WakeDelay. Awake repeats a quiet form of that reveal for
 * a restored purchase, without effects, sound or analytics, so a change to what a purchase shows
 * usually concerns both paths. The flags inert_ and isPurchased keep the later steps from treating
 * a blocker or a bought tile as an offer.
 */
#include "game/park/TilePurchase.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/GameAnalytics.h"
#include "game/core/PlayerData.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"
#include "game/dinosaurs/Arrow.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/park/SpawnWait.h"
#include "game/park/IPointOfInterest.h"
#include "game/park/NavmeshBakeRequest.h"
#include "game/park/PriorityManager.h"

namespace game {

engine::AtomicEvent<TilePurchase*> TilePurchase::OnPurchase;

void TilePurchase::Awake() {
    saveableEntity = GetComponent<SaveableEntity>();
    if (!tileToUnlock) justForCollider = true;
    if (justForCollider) {
        // Only a blocker: never offered, never bought.
        inert_ = true;
        Track();
        SetEnabled(false);
        ShowOffer(false, false, false);
        return;
    }
    // The full price is set before restoring, so that it cannot overwrite what the saved state
    // brings back.
    currentCost = cost;
    RestoreChecked();
    if (isPurchased) {
        tileToUnlock->SetActive(true);
        ShowOffer(false, false, false);
        if (wallCollider) wallCollider->gameObject().SetActive(false);
        ActivateNavmeshSurface(true);
        ActivateDinosaurs();
        Invoke(disableObjectDelay, [this] { DisableObjects(); });
        return;
    }
    JoinPriority();
    if (isTutorialTile && Arrow::instance) Arrow::instance->tutorialStartTile = &transform();
    ActivateNavmeshSurface(false);
    HideDinosaurs();
    ShowOffer(false, false, false);
    UpdateText(std::to_string(currentCost));
}

void TilePurchase::Start() {
    if (inert_ || isPurchased) return;
    StartFirstCheck();
}

void TilePurchase::OnDestroy() {
    // A level left and entered again without a restart finds what was paid.
    if (!inert_) Capture();
    PurchaseSpot::OnDestroy();
}

// A blocker is excluded twice, by its flag and by having disabled itself in Awake; a bought tile
// must keep its content visible.
bool TilePurchase::HidesContentUntilBought() const {
    return !justForCollider && enabled() && tileToUnlock && !isPurchased;
}

void TilePurchase::ControlAfterOpening() {
    if (inert_ || isPurchased) return;
    // An interrupt (a tutorial step) bypasses the groups: only the arrow moves.
    if (!unlockInterrupt) {
        // ShowAvailability stands first in the condition so that it also runs for a spot that
        // skips the priority groups; such a spot only goes without the arrow.
        if (!ShowAvailability() || isSkipPriority) return;
    }
    PointArrowHere();
}

void TilePurchase::Purchase() {
    if (confetti) {
        engine::Transform* parent = transform().parent();
        world().Instantiate(*confetti, transform().position(), glm::quat(1, 0, 0, 0), parent);
    }
    if (tileToUnlock) GameAnalytics::PurchaseStarted(PlayerData::CurrentLevel(), tileToUnlock->name());
    SoundManager::PlaySound("tile_purchase");
    Vibration::VibratePeek();
    if (tileToUnlock) {
        tileToUnlock->SetActive(true);
        if (auto* anim = tileToUnlock->GetComponent<engine::Animator>(); anim && anim->HasParameter("wobble"))
            anim->SetTrigger("wobble");
    }
    // The request follows the activation of the content, so the new ground is already present for
    // the rebuild.
    NavmeshBakeRequest::Raise();
    ActivateNavmeshSurface(true);
    // Delayed calls keep running while this spot's object is hidden below.
    Invoke(disableObjectDelay, [this] { DisableObjects(); });
    Invoke(WakeDelay, [this] { ActivateDinosaurs(); });
    Invoke(WakeDelay, [this] { ActivatePOIs(); });
    if (tileToUnlock)
        for (auto* p : tileToUnlock->GetComponentsInChildren<engine::ParticleSystem>()) p->Play(false);
    onPurchaseComplete.Invoke();
    // Only a spot that takes part in the priority groups has an entry to give up here.
    if (!isSkipPriority)
        if (auto* pm = PriorityManager::Instance()) pm->RemoveFromList(priorityOrder);
    Capture();
    gameObject().SetActive(false);
}

void TilePurchase::ActivateNavmeshSurface(bool on) {
    if (!tileToUnlock) return;
    // The flag also serves as the search's include-inactive argument: switching on has to find
    // surfaces that are inactive now, while switching off needs only the active ones.
    for (auto* s : tileToUnlock->GetComponentsInChildren<engine::NavMeshSurface>(on))
        s->gameObject().SetActive(on);
}

void TilePurchase::DisableObjects() {
    for (auto& o : disableObjectList)
        if (o) o->SetActive(false);
}

void TilePurchase::ActivateDinosaurs() {
    if (!tileToUnlock) return;
    for (auto* dino : tileToUnlock->GetComponentsInChildren<Dinosaur>(true)) {
        // A held-back group releases its own dinosaurs; special ones come out of their lairs.
        if (dino->GetComponentInParent<SpawnWait>(true) || dino->IsSpecialDino()) continue;
        dino->gameObject().SetActive(true);
        // The brain's agent is preferred; a dinosaur without a brain falls back to the agent on
        // its own object.
        engine::NavMeshAgent* agent = dino->Brain() ? dino->Brain()->Agent() : dino->GetComponent<engine::NavMeshAgent>();
        if (agent) agent->SetEnabled(true);
        dino->PlaySmokeFX();
    }
}

void TilePurchase::HideDinosaurs() {
    if (!tileToUnlock) return;
    for (auto* dino : tileToUnlock->GetComponentsInChildren<Dinosaur>(false)) dino->gameObject().SetActive(false);
}

void TilePurchase::ActivatePOIs() {
    if (!tileToUnlock) return;
    // The search goes through the general component type and a cast picks out the points of
    // interest. Inactive objects are included, so parts still hidden at this moment are activated
    // too.
    for (auto* c : tileToUnlock->GetComponentsInChildren<engine::Component>(true))
        if (auto* poi = dynamic_cast<IPointOfInterest*>(c)) poi->Activate();
}

}  // namespace game
