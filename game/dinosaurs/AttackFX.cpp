/*
 * Keeps a damage level in the preferences and turns it into the beam's material, while Update
 * stretches the beam from keeper to target. A damage upgrade raises the level by one whatever its
 * amount, and a level load sets it to 0; both then store it and apply the tier. Both events are
 * subscribed on enable and dropped on disable, with a second try for the bus in Start.
 */
#include "game/dinosaurs/AttackFX.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Preferences.h"
#include "game/core/BusSystem.h"
#include "game/core/ExtensionMethods.h"
#include "game/core/PreferenceKeys.h"
#include "game/player/UpgradeEvents.h"

namespace game {

AttackFX::~AttackFX() { UpgradeEvents::OnDamageUpgrade.Remove(this, &AttackFX::OnDamageUpgrade); }

void AttackFX::Awake() {
    effect_ = GetComponent<engine::ParticleSystem>();
    level = engine::Preferences::GetInt(PreferenceKeys::AttackFxLevel, 0);
    ApplyTier();
}

void AttackFX::OnEnable() {
    UpgradeEvents::OnDamageUpgrade.Add(this, &AttackFX::OnDamageUpgrade);
    SubscribeBus();
}

// The bus may be created after this component was first enabled.
void AttackFX::Start() { SubscribeBus(); }

void AttackFX::OnDisable() {
    UpgradeEvents::OnDamageUpgrade.Remove(this, &AttackFX::OnDamageUpgrade);
    UnsubscribeBus();
}

void AttackFX::SubscribeBus() {
    if (busSubscribed_) return;
    // Without a bus the flag stays false, so the call from Start can try again; once set, it
    // prevents a second registration.
    if (auto* bus = BusSystem::Bus()) {
        bus->OnNewLevelLoad.Add(this, &AttackFX::OnLevelLoad);
        busSubscribed_ = true;
    }
}

void AttackFX::UnsubscribeBus() {
    if (!busSubscribed_) return;
    busSubscribed_ = false;
    if (auto* bus = BusSystem::Bus()) bus->OnNewLevelLoad.Remove(this, &AttackFX::OnLevelLoad);
}

void AttackFX::OnLevelLoad(int) {
    level = 0;
    Store();
    ApplyTier();
}

void AttackFX::OnDamageUpgrade(float) {
    level += 1;
    Store();
    ApplyTier();
}

void AttackFX::Store() { engine::Preferences::SetInt(PreferenceKeys::AttackFxLevel, level); }

void AttackFX::ApplyTier() {
    size_t tier = static_cast<size_t>(Tier(level));
    // A tier without a material changes nothing: with two entries, going from level 9 to 10 (tier
    // 2) keeps the material of tier 1.
    if (!fxParticle || tier >= upgradeMats.size() || !upgradeMats[tier]) return;
    fxParticle->SetSharedMaterial(upgradeMats[tier].Get());
}

void AttackFX::Update() {
    ICharmTarget* dino = target.Get();
    // The beam shows while the keeper's charm effect plays on a live target.
    bool charming = dino && !dino->IsDead() && player && (!effect_ || effect_->isPlaying());
    if (fxParticle && fxParticle->enabled() != charming) fxParticle->SetEnabled(charming);
    if (!dino || dino->IsDead() || !player) return;
    glm::vec3 from = player->position();
    glm::vec3 to = dino->CharmObject().transform().position();
    float d = glm::distance(from, to);
    // A distance of 2.5 gives a z scale of 0.15.
    transform().SetLocalScale({1.0f, 1.0f, ExtensionMethods::Map(d, 0.0f, 5.0f, 0.0f, 0.3f)});
    glm::vec3 look = to - from;
    look.y = 0.0f;
    // A zero vector cannot be normalized, so with no ground distance between them the last
    // rotation stays.
    if (glm::length(look) > 1e-5f) transform().SetRotation(glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0)));
}

}  // namespace game
