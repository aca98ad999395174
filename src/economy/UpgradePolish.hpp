#pragma once
// The menu's celebration of a bought upgrade level on the showcased character: a particle effect
// above the character (UpgradePolish) and an upgrade animation of the player's model
// (UpgradeV3Manager). The first-generation upgrade buttons raise the three events of
// UpgradePolishEvent when a level is bought; the two components listen while enabled.
//
// Rules kept here:
// - A new effect stops all three before it plays, so two upgrades bought in quick succession never
//   show two effects at once.
// - The effect plays 2 units above the showcase's current character, or at the origin when there
//   is no showcase or no character.
// - The animations need exactly one player model in the scene; with none, or more than one, no
//   animation plays. Pressing start puts the model back to idle.
#include <functional>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/ParticleSystem.hpp"

class ShowcaseCharacter;

// The three upgrade events, one set per running engine.
class UpgradePolishEvent {
public:
    static engine::Event<>& OnDamageUpgrade();
    static engine::Event<>& OnGlideUpgrade();
    static engine::Event<>& OnPassiveIncomeUpgrade();
};

class UpgradePolish : public engine::Component {
public:
    UpgradePolish() = default;
    UpgradePolish(const UpgradePolish& other)
        : Component(other),
          damageEffect(other.damageEffect),
          glideEffect(other.glideEffect),
          passiveIncomeEffect(other.passiveIncomeEffect) {}

    engine::Ref<engine::ParticleSystem> damageEffect, glideEffect, passiveIncomeEffect;

    void PlayDamageEffect() { PlayEffect(damageEffect.Get()); }
    void PlayGlideEffect() { PlayEffect(glideEffect.Get()); }
    void PlayPassiveIncomeEffect() { PlayEffect(passiveIncomeEffect.Get()); }
    void StopAllEffect();
    engine::Vec3 GetEffectPosition();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayEffect(engine::ParticleSystem* effect);
    engine::Ref<ShowcaseCharacter> _showcaseCharacter;
};

struct UpgradeButtonProperties {
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> statDescription;
};

class UpgradeV3Manager : public engine::Component {
public:
    UpgradeV3Manager() = default;
    UpgradeV3Manager(const UpgradeV3Manager& other)
        : Component(other),
          _player(other._player),
          _title(other._title),
          _icon(other._icon),
          _statDescription(other._statDescription),
          _speed(other._speed) {}

    engine::Ref<engine::GameObject> _player;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _statDescription;
    UpgradeButtonProperties _speed;

    void PowerAnimation() { Animate("upgradePower"); }
    void SpeedAnimation() { Animate("upgradeSpeed"); }
    void PassiveIncomeAnimation() { Animate("UpgradeIncome"); }
    void SetPlayer();
    void OnStartButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Animate(const char* trigger);
};

// Placed on the upgrade panel; its placement step has nothing to do in this layout.
class UpgradeCanvasPositionSetter : public engine::Component {
public:
    UpgradeCanvasPositionSetter() = default;
    UpgradeCanvasPositionSetter(const UpgradeCanvasPositionSetter&) = default;
    engine::Ref<engine::RectTransform> upgradePanel, pivotButtons;
    void SetPositionUpgradePanel() {}

protected:
    void OnEnable() override;
    void OnDisable() override;
};
