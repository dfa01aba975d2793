#include "game/dinosaurs/Respawner.h"

#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/core/BusSystem.h"
#include "game/core/Constants.h"
#include "game/core/Randomizer.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"

namespace game {

std::string_view Respawner::RespawnSound(DinosaurType type) {
    switch (type) {
        case DinosaurType::Brachiosaurus: return "spawn_brachiosaurus";
        case DinosaurType::Stegosaurus:
        case DinosaurType::Triceratops: return "spawn_stegosaurus_and_triceratops";
        case DinosaurType::TRex: return "spawn_trex";
        default: return "spawn_velociraptor";
    }
}

// The two references are looked up only while they are empty, but the randomizer flag is worked
// out anew on each call, so it follows a change of parent.
void Respawner::TakeCompanions() {
    if (!dinoBase) dinoBase = GetComponent<Dinosaur>();
    if (!dinoSoundManager) dinoSoundManager = GetComponentInChildren<DinoSoundManager>(true);
    randomizer = GetComponentInParent<Randomizer>(true) != nullptr;
}

void Respawner::Start() { TakeCompanions(); }

void Respawner::OnEnable() {
    if (auto* bus = BusSystem::Bus()) {
        bus->OnLevelDone.Add(this, &Respawner::Disactivate);
        subscribed_ = true;
    }
}

// The destructor calls this too; subscribed_ turns the second call into a no-op.
void Respawner::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* bus = BusSystem::Bus()) bus->OnLevelDone.Remove(this, &Respawner::Disactivate);
}

Respawner::~Respawner() { OnDisable(); }

// A newcomer stopped while Respawn still waits keeps its zero scale and its dead flag, since only
// FinishGrowth undoes them.
void Respawner::Disactivate(bool) { StopAllRoutines(); }

engine::GameObject* Respawner::InstantiateOnDie(const glm::vec3& diePosition) {
    TakeCompanions();
    const engine::GameObject* original = &gameObject();
    if (randomizer) {
        auto* group = GetComponentInParent<Randomizer>(true);
        original = group ? group->GetRandomDino() : nullptr;
        if (!original) return nullptr;  // the group logged its empty list
    }
    // The newcomer gets the tamed one's parent, so a Randomizer above that parent is found again
    // when the newcomer is tamed in turn.
    engine::Transform* parent = transform().parent();
    engine::GameObject* copy = world().Instantiate(*original, diePosition, glm::quat(1, 0, 0, 0), parent);
    if (!copy) return nullptr;
    if (auto* b = copy->GetComponent<DinosaurBrain>()) {
        // The brain stays off until FinishGrowth, so it does not drive a dinosaur that is still
        // growing.
        b->SetEnabled(false);
        // A species template knows no loop of this level: the newcomer walks
        // the tamed one's (it would stand inert for good without one).
        auto* mine = GetComponent<DinosaurBrain>();
        if (!b->patternPointsParent && mine && mine->patternPointsParent) b->SetPatternPointsParent(mine->patternPointsParent.Get());
    }
    auto* own = copy->GetComponent<Respawner>();
    if (!own) {
        engine::Log::Error("Respawner: the new dinosaur " + copy->name() + " has no Respawner to grow it", copy);
        return copy;
    }
    own->StartRoutine(own->Respawn());
    return copy;
}

engine::Routine Respawner::Respawn() {
    TakeCompanions();
    engine::Transform& t = transform();
    const glm::vec3 size = t.localScale();
    const glm::vec3 home = t.position();
    t.SetLocalScale(glm::vec3(0.0f));
    // Inert means out of the crowd too: an agent left on would be pushed off
    // the habitat by whatever stands there (often the tamed one itself) and
    // would walk off after the wander its brain chose while being made.
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    gameObject().SetLayer(Dinosaur::RespawningLayer);
    if (dinoBase) dinoBase->isDead = true;

    // No dinosaur grows back during the opening tutorial until its first
    // visitor has left.
    while (engine::Preferences::GetInt(Constants::IsFirstVisitorLeaved) == 0) co_await engine::NextFrame();
    co_await engine::Wait(respawnTime);

    grow_ = engine::Tweens::Scale(t, size, scaleGrowTime).SetTarget(&t);
    engine::Ref<Respawner> self(this);
    engine::Sequence bounce = engine::Tweens::NewSequence();
    bounce.AppendInterval(bounceStartTime)
        .Append(engine::Tweens::PunchScale(t, glm::vec3(BouncePunch), BounceDuration, BounceVibrato, BounceElasticity));
    bounce.SetTarget(&t).OnComplete([self, size, home] {
        if (self) self->FinishGrowth(size, home);
    });
}

void Respawner::FinishGrowth(glm::vec3 size, glm::vec3 home) {
    if (dinoBase) dinoBase->PlaySmokeFX();
    PlayRespawnSound();
    // The growth may still be running when the bounce ends; it must not
    // write over the exact size afterwards.
    grow_.Kill();
    transform().SetLocalScale(size);
    gameObject().SetLayer(Dinosaur::WildLayer);
    transform().SetPosition(home);
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(true);
    if (auto* brain = GetComponent<DinosaurBrain>()) brain->SetEnabled(true);
    if (dinoBase) dinoBase->isDead = false;
}

void Respawner::PlayRespawnSound() {
    TakeCompanions();
    if (!dinoBase || !dinoSoundManager) return;
    dinoSoundManager->PlaySound(std::string(RespawnSound(dinoBase->type)));
}

}  // namespace game
