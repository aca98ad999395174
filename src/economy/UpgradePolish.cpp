/*
 * Keeps one set of upgrade events for each running engine and connects them to the components that
 * react to a purchase. Raising an event reaches its enabled listeners: one component moves a
 * particle effect over the showcased character and restarts it, the other looks up the player's
 * model and fires an animator trigger. Both subscribe on enable and unsubscribe on disable, so
 * neither reacts while it is off. The animations also obey a remote switch, which the particle
 * effects do not consult.
 */
#include "economy/UpgradePolish.hpp"

#include <vector>

#include "characters/HumanoidController.hpp"
#include "characters/ShowcaseCharacter.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"

namespace {

struct UpgradePolishHub {
    explicit UpgradePolishHub(engine::Engine&) {}
    UpgradePolishHub() = default;
    engine::Event<> damage, glide, passiveIncome;
};

UpgradePolishHub& Hub() {
    if (engine::Engine* current = engine::Engine::Current()) return current->GetSystem<UpgradePolishHub>();
    // Raising outside a running engine reaches nobody.
    engine::Log::Error("UpgradePolishEvent used with no running engine");
    static UpgradePolishHub spare;
    // The spare is emptied on each use, so listeners added while no engine runs do not pile up or
    // hear a later event.
    spare = UpgradePolishHub();
    return spare;
}

// Counts as on when the feature manager or its configuration is absent, so only a loaded
// configuration can switch the animations off.
bool UpgradeV3On() {
    using Pelmar::Features::FeatureManager;
    const auto* config = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    return !config || config->UpgradeV3();
}

}  // namespace

engine::Event<>& UpgradePolishEvent::OnDamageUpgrade() {
    return Hub().damage;
}
engine::Event<>& UpgradePolishEvent::OnGlideUpgrade() {
    return Hub().glide;
}
engine::Event<>& UpgradePolishEvent::OnPassiveIncomeUpgrade() {
    return Hub().passiveIncome;
}

// ---- effects ----

void UpgradePolish::OnEnable() {
    UpgradePolishEvent::OnDamageUpgrade().Add(this, &UpgradePolish::PlayDamageEffect);
    UpgradePolishEvent::OnGlideUpgrade().Add(this, &UpgradePolish::PlayGlideEffect);
    UpgradePolishEvent::OnPassiveIncomeUpgrade().Add(this, &UpgradePolish::PlayPassiveIncomeEffect);
}

void UpgradePolish::OnDisable() {
    UpgradePolishEvent::OnDamageUpgrade().RemoveAll(this);
    UpgradePolishEvent::OnGlideUpgrade().RemoveAll(this);
    UpgradePolishEvent::OnPassiveIncomeUpgrade().RemoveAll(this);
}

void UpgradePolish::StopAllEffect() {
    for (auto* fx : {damageEffect.Get(), glideEffect.Get(), passiveIncomeEffect.Get()})
        if (fx) fx->Stop();
}

// The showcase is looked up on first use and kept; while none has been found, each call looks
// again.
engine::Vec3 UpgradePolish::GetEffectPosition() {
    if (!_showcaseCharacter) _showcaseCharacter = engine::Ref<ShowcaseCharacter>(ShowcaseCharacter::Instance());
    ShowcaseCharacter* showcase = _showcaseCharacter.Get();
    if (!showcase || !showcase->currentCharacter) return {0, 0, 0};
    return showcase->currentCharacter->GetTransform().Position() + engine::Vec3{0, 2, 0};
}

// A missing effect returns before StopAllEffect, so an effect already running is left to play on.
// The position is read anew for each play because the showcased character can change between
// purchases.
void UpgradePolish::PlayEffect(engine::ParticleSystem* effect) {
    if (!effect) return;
    effect->GetTransform().SetPosition(GetEffectPosition());
    StopAllEffect();
    effect->Play();
}

// ---- animations ----

void UpgradeV3Manager::OnEnable() {
    UpgradePolishEvent::OnDamageUpgrade().Add(this, &UpgradeV3Manager::PowerAnimation);
    UpgradePolishEvent::OnGlideUpgrade().Add(this, &UpgradeV3Manager::SpeedAnimation);
    UpgradePolishEvent::OnPassiveIncomeUpgrade().Add(this, &UpgradeV3Manager::PassiveIncomeAnimation);
    EventBus::OnStartButton().Add(this, &UpgradeV3Manager::OnStartButton);
}

void UpgradeV3Manager::OnDisable() {
    UpgradePolishEvent::OnDamageUpgrade().RemoveAll(this);
    UpgradePolishEvent::OnGlideUpgrade().RemoveAll(this);
    UpgradePolishEvent::OnPassiveIncomeUpgrade().RemoveAll(this);
    EventBus::OnStartButton().RemoveAll(this);
}

// Copies the title, icon and description of the speed entry to the panel's own labels, each only
// if both ends are set.
void UpgradeV3Manager::Start() {
    if (_title && _speed.title) _title->SetText(_speed.title->GetText());
    if (_icon && _speed.icon) _icon->SetSprite(_speed.icon->SpriteName());
    if (_statDescription && _speed.statDescription) _statDescription->SetText(_speed.statDescription->GetText());
}

void UpgradeV3Manager::SetPlayer() {
    if (_player) return;
    std::vector<HumanoidController*> players;
    for (HumanoidController* h : GetEngine().FindObjectsOfType<HumanoidController>())
        if (h->isPlayer) players.push_back(h);
    // The model is kept once found, so later triggers skip the scene search. With two players in
    // the scene the reference stays empty and the next trigger searches again.
    if (players.size() == 1) _player = engine::Ref<engine::GameObject>(&players.front()->GetGameObject());
}

void UpgradeV3Manager::Animate(const char* trigger) {
    if (!UpgradeV3On()) return;
    SetPlayer();
    if (!_player) return;
    if (auto* animator = _player->GetComponentInChildren<engine::Animator>()) animator->SetTrigger(trigger);
}

// Does not search for the player: with no model set or found by an earlier trigger, there is
// nothing to put back to idle.
void UpgradeV3Manager::OnStartButton() {
    if (!UpgradeV3On() || !_player) return;
    if (auto* animator = _player->GetComponentInChildren<engine::Animator>()) animator->Play("Base Layer.idle", 0, 0);
}

void UpgradeCanvasPositionSetter::OnEnable() {
    EventBus::OnMainMenuShow().Add(this, &UpgradeCanvasPositionSetter::SetPositionUpgradePanel);
}

void UpgradeCanvasPositionSetter::OnDisable() {
    EventBus::OnMainMenuShow().RemoveAll(this);
}
