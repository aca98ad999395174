#include "content/EconomyContent.hpp"

#include "economy/MoneyControl.hpp"
#include "economy/UpgradeEffectControl.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/UiStyle.hpp"
#include "menu/MainMenuScreen.hpp"

namespace content {

UpgradeEffectControl& CreateUpgradeEffectControl(engine::Engine& e) {
    // The lines: short white streaks flying past the camera, emitting nothing until the effect
    // sets a rate.
    engine::GameObject& lines = e.CreateTemplate("SpeedFX");
    auto& fx = lines.AddComponent<engine::ParticleSystem>();
    fx.Main().startLifetime = 0.35f;
    fx.Main().startSpeed = 30;
    fx.Main().startSize = 0.04f;
    fx.Main().startColor = engine::Color{1, 1, 1, 0.7f};
    fx.Main().maxParticles = 400;
    fx.Emission().rateOverTime = 0;

    engine::GameObject& obj = e.CreateObject("UpgradeEffectControl");
    obj.SetActive(false);
    auto& effect = obj.AddComponent<UpgradeEffectControl>();
    effect.speedFXTemplate = &lines;
    // The span of this game's speeds: a racer rides at 10 to 15 and boosts beyond, so the view
    // starts to widen at 10 and reaches the level's top at 16.
    effect._minSpeed = 10;
    effect._maxSpeed = 16;
    // How quickly the view follows the speed: about half the way in a third of a second.
    effect._fovSpeed = 2;
    effect._speedFxMultiple = 1;
    effect._speedFxMinEmitionRate = 0;
    effect._speedFxMaxEmitionRate = 400;
    obj.SetActive(true);
    return effect;
}

namespace {

namespace Style = Pelmar::UISystem::Style;
namespace Builders = Pelmar::UISystem::Builders;

}  // namespace

void BuildLegacyEconomy(engine::Engine& e, engine::Transform* parent) {
    e.CreateObject("MoneyControl").AddComponent<MoneyControl>();
    // The older panels belong to the main menu: they show and hide with it.
    auto* menu = e.FindObjectOfType<Pelmar::Features::MainMenu::MainMenuScreen>(true);
    engine::Transform* host = menu ? &menu->GetTransform() : parent;
    // Their coins, beside the cup under the settings button.
    engine::GameObject& coins = Builders::CreateElement(e, "LegacyCoins", host, {200, 76}, {432, 520});
    engine::Image& pill = Style::Panel(e, "Pill", &coins.GetTransform(), {200, 76}, {0, 0}, Style::Sprites::Pill);
    Style::Icon(e, "Coin", &pill.GetTransform(), Style::Sprites::Coins, {56, 56}, {-64, 0});
    coins.AddComponent<LegacyCoinLabel>().label =
        &Style::Label(e, "Amount", &pill.GetTransform(), "0", Style::Type::Body, Style::Palette::White, {28, 0}, 120);
}

}  // namespace content
