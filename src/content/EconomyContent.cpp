/*
 * Builds the menu's older upgrade economy in code: the coin counter, two generations of upgrade
 * cards, an income claim popup and a row of power-up cards, plus the control for the speed effect.
 * BuildLegacyEconomy picks the host, makes the shared counter and coin animator, then hands them
 * to the panel builders that need them. The builders create the elements and store references to
 * them in the components that drive them. Several controllers sit on an object kept inactive until
 * those references are set, so keep new wiring ahead of the final SetActive(true).
 */
#include "content/EconomyContent.hpp"

#include <string>
#include <vector>

#include "economy/CoinAnimator.hpp"
#include "economy/MoneyControl.hpp"
#include "economy/UpgradeEffectControl.hpp"
#include "economy/UpgradeManager.hpp"
#include "economy/UpgradePolish.hpp"
#include "economy/UpgradeSpecs.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "powerups/PowerUpElement.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/UiStyle.hpp"
#include "menu/MainMenuScreen.hpp"

namespace content {

// Builds the streaks as a template rather than a scene object, then gives the control a reference
// to it. The control's object is off while its fields are filled in and is turned on just before
// the reference is returned, so callers receive an active control.
UpgradeEffectControl& CreateUpgradeEffectControl(engine::Engine& e) {
    // The lines: short white streaks flying past the camera, emitting nothing until the effect
    // sets a rate.
    engine::GameObject& lines = e.CreateTemplate("SpeedFX");
    auto& fx = lines.AddComponent<engine::ParticleSystem>();
    // A streak lives 0.35 s at speed 30, so it covers about 10.5 units before it disappears.
    fx.Main().startLifetime = 0.35f;
    fx.Main().startSpeed = 30;
    fx.Main().startSize = 0.04f;
    fx.Main().startColor = engine::Color{1, 1, 1, 0.7f};
    fx.Main().maxParticles = 400;
    fx.Emission().rateOverTime = 0;

    engine::GameObject& obj = e.CreateObject("UpgradeEffectControl");
    // Off before the component is added, so the control does not become active with its template
    // unset and its speed range at the defaults.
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
    // At a steady 400 a second and a lifetime of 0.35 s, about 140 streaks are alive at once, well
    // inside the template's cap of 400. Raising the rate or the lifetime a lot means raising
    // maxParticles as well, or the cap will thin the stream.
    effect._speedFxMaxEmitionRate = 400;
    obj.SetActive(true);
    return effect;
}

namespace {

namespace Style = Pelmar::UISystem::Style;
namespace Builders = Pelmar::UISystem::Builders;

// The pointer from Of is dereferenced without a check, so obj must carry a rect transform. The
// calls below pass elements made by CreateElement, or the object of a component placed on one.
engine::RectTransform& Rect(engine::GameObject& obj) {
    return *engine::RectTransform::Of(&obj.GetTransform());
}

// The level lists of the first-generation upgrades: entry k is level k + 1's stat and the price
// of its next level. A 0 price is a golden free offer (level 3 of each).
UpgradeInfoManager FirstGenerationLevels() {
    UpgradeInfoManager m;
    // Each pair is {price, stat}. At level 1 glide is 10 and 150 coins buy level 2, where it is
    // 12; the third pair's 0 makes the step from level 3 to 4 the free one. The stat rises by 2 a
    // level here, by 1 for damage and by 3 for income, and the three lists have ten entries each.
    m.glidePrices.prices = {{150, 10}, {300, 12}, {0, 14}, {600, 16}, {900, 18},
                            {1300, 20}, {1800, 22}, {2400, 24}, {3200, 26}, {4000, 28}};
    m.damagePrices.prices = {{200, 1}, {400, 2}, {0, 3}, {800, 4}, {1200, 5},
                             {1700, 6}, {2300, 7}, {3000, 8}, {3800, 9}, {4800, 10}};
    m.passiveIncomePrices.prices = {{250, 5}, {500, 8}, {0, 11}, {1000, 14}, {1500, 17},
                                    {2100, 20}, {2800, 23}, {3600, 26}, {4500, 29}, {5500, 32}};
    return m;
}

// Makes one card centred at x in the row and fills an UpgradeButton with references to its parts.
// Alternative looks, such as price against MAX, are separate children in the same place, and the
// ones that do not apply at the start are hidden here. The card returns active, with its click
// already bound.
UpgradeButton& BuildUpgradeButton(engine::Engine& e, engine::Transform* parent, const std::string& name,
                                  UpgradeManager::UpgradeType type, const std::string& title,
                                  const std::string& icon, float x) {
    engine::Image& card = Style::Panel(e, name, parent, {320, 330}, {x, 0}, Style::Sprites::PanelDark);
    engine::Transform* t = &card.GetTransform();
    // The card goes off before its component is added and comes back on at the end, once the
    // references the component holds are set.
    card.GetGameObject().SetActive(false);
    auto& b = card.GetGameObject().AddComponent<UpgradeButton>();
    b.upgradeType = type;
    Style::Icon(e, "Icon", t, icon, {64, 64}, {-100, 122});
    Style::Label(e, "Title", t, title, Style::Type::Caption, Style::Palette::White, {30, 122}, 190);
    b.levelText = &Style::Label(e, "Level", t, "LVL1", Style::Type::Caption, Style::Palette::Gold, {0, 70}, 280);
    engine::GameObject& stats = Builders::CreateElement(e, "Stats", t, {300, 60}, {0, 14});
    b.statsBKG = &stats;
    b.currentInfoText =
        &Style::Label(e, "Current", &stats.GetTransform(), "0", Style::Type::Body, Style::Palette::White, {-90, 0}, 110);
    b.greenArrow = &Style::Label(e, "Arrow", &stats.GetTransform(), ">", Style::Type::Body, Style::Palette::Grass,
                                 {0, 0}, 50)
                        .GetGameObject();
    b.afterInfoText =
        &Style::Label(e, "After", &stats.GetTransform(), "0", Style::Type::Body, Style::Palette::Grass, {90, 0}, 110);
    // Takes the same 300 by 60 box as Stats, with a name and a value in place of the current and
    // next figures. The two are alternatives: Stats starts visible and this one hidden, and
    // showing both would print one over the other.
    engine::GameObject& statsMax = Builders::CreateElement(e, "StatsMax", t, {300, 60}, {0, 14});
    b.maxNameText = &Style::Label(e, "Name", &statsMax.GetTransform(), "", Style::Type::Small, Style::Palette::White,
                                  {-70, 0}, 150);
    b.maxValueText = &Style::Label(e, "Value", &statsMax.GetTransform(), "", Style::Type::Body, Style::Palette::White,
                                   {80, 0}, 120);
    statsMax.SetActive(false);
    b.statsBKGMax = &statsMax;
    engine::Button& buy = Style::Button(e, "BuyButton", t, {270, 96}, {0, -98}, "0", Style::ButtonKind::Primary, {},
                                        Style::Sprites::Coins);
    b.button = &buy;
    // Style::Button creates the label itself from the "0" it is given, so the text is looked up
    // among the button's children. The "0" is only a placeholder until a price is written.
    b.priceText = buy.GetGameObject().GetComponentInChildren<engine::Text>(true);
    buy.onClick.Add(&b, &UpgradeButton::Upgrade);
    // Centred at {0, -98} like the buy button, so it has to stay hidden while the button shows.
    b.maxImage = &Style::Label(e, "Max", t, "MAX", Style::Type::Heading, Style::Palette::Gold, {0, -98}, 260)
                      .GetGameObject();
    b.maxImage->SetActive(false);
    // The three free-offer badges share one picture, size and position, so only the tint tells
    // them apart and no more than one should be shown. The centre {128, -58} lies on the buy
    // button's top right corner, which is at {135, -50}: half of 270 across, and 48 above -98.
    auto badge = [&](const std::string& badgeName, engine::Color tint) {
        engine::Image& i = Style::Icon(e, badgeName, t, Style::Sprites::Video, {56, 56}, {128, -58});
        i.SetColor(tint);
        i.GetGameObject().SetActive(false);
        return engine::Ref<engine::GameObject>(&i.GetGameObject());
    };
    b.standartFree = badge("StandardFree", Style::Palette::White);
    b.goldenFree = badge("GoldenFree", Style::Palette::Gold);
    b.trueFree = badge("TrueFree", Style::Palette::Mint);
    // Floats just above the card: the card's top edge is at 165 and the hint's lower edge at 205 -
    // 35 = 170, leaving a gap of 5. A taller card needs the hint moved up with it.
    engine::Image& hint = Style::Panel(e, "Hint", t, {220, 70}, {0, 205}, Style::Sprites::Pill);
    Style::Label(e, "Text", &hint.GetTransform(), "TAP!", Style::Type::Caption, Style::Palette::Gold, {0, 0}, 200);
    hint.GetGameObject().SetActive(false);
    b.popup = &hint.GetGameObject();
    // Last on purpose: texts, badges, button and hint are all assigned by now.
    card.GetGameObject().SetActive(true);
    return b;
}

// A second-generation upgrade card: the level, and a button with the next level's price in coins,
// or FREE with a video picture when a video is offered.
UpgradeSpecButtonController& BuildSpecButton(engine::Engine& e, engine::Transform* parent, const std::string& name,
                                             UpgradeSpecEvents::ButtonType type, const std::string& title,
                                             const std::string& icon, float x, std::vector<int> prices) {
    engine::Image& card = Style::Panel(e, name, parent, {320, 300}, {x, 0}, Style::Sprites::PanelDark);
    engine::Transform* t = &card.GetTransform();
    auto& b = card.GetGameObject().AddComponent<UpgradeSpecButtonController>();
    b.upgradeType = type;
    // The list was passed by value, so it can be moved into the component without a second copy.
    b.priceList.prices = std::move(prices);
    b.settings.rewardedVideoCount = 3;
    Style::Icon(e, "Icon", t, icon, {64, 64}, {-100, 100});
    Style::Label(e, "Title", t, title, Style::Type::Caption, Style::Palette::White, {30, 100}, 190);
    b.lvlText = &Style::Label(e, "Level", t, "LVL 1", Style::Type::Body, Style::Palette::Gold, {0, 30}, 280);
    // Made without an icon, because the picture beside the price changes with the offer; the three
    // candidates are added by hand below.
    engine::Button& buy = Style::Button(e, "BuyButton", t, {270, 96}, {0, -80}, "0", Style::ButtonKind::Primary);
    b.btn = &buy;
    b.coinText = buy.GetGameObject().GetComponentInChildren<engine::Text>(true);
    buy.onClick.Add(&b, &UpgradeSpecButtonController::OnClick);
    engine::Transform* bt = &buy.GetTransform();
    // The coin and the two video pictures sit on the same spot of the button. The coin is the one
    // left visible, so whatever shows a video picture must also hide the coin. The gold tint
    // separates the second video picture from the first.
    b.coinImage = &Style::Icon(e, "Coin", bt, Style::Sprites::Coins, {56, 56}, {-95, 0});
    b.videoImage_NotEnoughMoney = &Style::Icon(e, "VideoShort", bt, Style::Sprites::Video, {56, 56}, {-95, 0});
    b.videoImage_IsSameIndex = &Style::Icon(e, "VideoGift", bt, Style::Sprites::Video, {56, 56}, {-95, 0});
    b.videoImage_IsSameIndex->SetColor(Style::Palette::Gold);
    b.videoImage_NotEnoughMoney->GetGameObject().SetActive(false);
    b.videoImage_IsSameIndex->GetGameObject().SetActive(false);
    // The same gap of 5 above the card as on the first-generation cards: this card's top is at 150
    // and the hint's lower edge at 190 - 35 = 155.
    engine::Image& hint = Style::Panel(e, "Hint", t, {220, 70}, {0, 190}, Style::Sprites::Pill);
    Style::Label(e, "Text", &hint.GetTransform(), "TAP!", Style::Type::Caption, Style::Palette::Gold, {0, 0}, 200);
    hint.GetGameObject().SetActive(false);
    b.popup = &hint.GetGameObject();
    return b;
}

// The second-generation upgrade panel (the same row above the play button) and the passive
// income's claim popup.
void BuildUpgradeSpecs(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& handlerObject = Builders::CreateElement(e, "UpgradeSpecs", parent, {0, 0});
    // Kept off until the mask, the panel and the three cards are assigned. The panel and mask hang
    // from parent and not from this object, so switching this object does not hide them.
    handlerObject.SetActive(false);
    auto& handler = handlerObject.AddComponent<UpgradeUIHandler>();
    engine::GameObject& mask = Builders::CreateElement(e, "UpgradeSpecTutorialMask", parent, {0, 0});
    // With anchors at opposite corners of the parent and a size of {0, 0}, the mask stretches over
    // the whole parent at any resolution. A non-zero size would be added to the parent's size
    // instead of being the size itself.
    Rect(mask).SetAnchors({0, 0}, {1, 1});
    mask.AddComponent<engine::Image>().SetColor(Style::Palette::Shade);
    mask.SetActive(false);
    handler.tutorialMask = &mask;
    // The cards are 320 wide and centred at -350, 0 and 350, so the row runs from -510 to 510 and
    // fits the 1040 panel with gaps of 30 between cards.
    engine::GameObject& panel = Builders::CreateElement(e, "UpgradeSpecPanel", parent, {1040, 320}, {0, -130});
    handler.UpgradeCanvas = &panel;
    engine::Transform* p = &panel.GetTransform();
    using Type = UpgradeSpecEvents::ButtonType;
    handler.gliderButton = &BuildSpecButton(e, p, "SpecGlideButton", Type::Glide, "GLIDE", "icon_speed", -350,
                                            {100, 200, 350, 500, 700, 950, 1250, 1600, 2000});
    handler.damageButton = &BuildSpecButton(e, p, "SpecDamageButton", Type::Damage, "DAMAGE", "icon_strength", 0,
                                            {120, 240, 400, 600, 850, 1150, 1500, 1900, 2400});
    handler.passiveIncomeButton =
        &BuildSpecButton(e, p, "SpecPassiveIncomeButton", Type::PassiveIncome, "INCOME", Style::Sprites::Coins, 350,
                         {150, 300, 500, 750, 1050, 1400, 1800, 2250, 2750});
    handlerObject.SetActive(true);

    // The claim popup: what the absence earned, a picture of how full it was, a plain claim and a
    // claim times the multiplier after a video.
    engine::GameObject& apiObject = e.CreateObject("UpgradeSpecAPI");
    // Off until the popup, the multiplier text and the claim button exist and are assigned; it is
    // turned on as the last step of this function.
    apiObject.SetActive(false);
    auto& api = apiObject.AddComponent<UpgradeSpecAPI>();
    // These braced values are matched by position, so reordering the fields of the types they fill
    // would change their meaning without a compile error.
    api.damageSystem = {10, 5};
    api.passiveIncomeSystem = {2, 1, 120, 5, 3};
    api.passiveIncomeSystemAB = {3, 1, 240, 10, 2};
    engine::GameObject& popup = Builders::CreateElement(e, "PassiveIncomePopup", parent, {0, 0});
    Rect(popup).SetAnchors({0, 0}, {1, 1});
    popup.AddComponent<engine::Image>().SetColor(Style::Palette::Shade);
    api.claimPopup = &popup;
    engine::Image& frame = Style::Panel(e, "Frame", &popup.GetTransform(), {820, 760}, {0, 60});
    engine::Transform* f = &frame.GetTransform();
    Style::Label(e, "Title", f, "WELCOME BACK!", Style::Type::Title, Style::Palette::Ink, {0, 300}, 760);
    engine::Text& earned =
        Style::Label(e, "Earned", f, "Earned: 0", Style::Type::Heading, Style::Palette::Ink, {0, 200}, 700);
    // How full the absence was: a pile of coins growing with it.
    const int thresholds[] = {25, 50, 75, 100};
    // Filled in the order of thresholds, so pile i belongs to thresholds[i]; the claim button's
    // list below relies on that.
    std::vector<engine::Ref<engine::GameObject>> piles;
    for (int i = 0; i < 4; ++i) {
        const float side = 90.0f + 30.0f * static_cast<float>(i);
        engine::GameObject& pile = Builders::CreateElement(e, "Fill" + std::to_string(thresholds[i]), f, {0, 0}, {0, 60});
        // Pile i holds i + 1 coins, each larger than in the pile before, spaced by 0.6 of a coin's
        // side so that they overlap, and centred on the pile. For i = 3 the side is 180 and the
        // coins stand at -162, -54, 54 and 162; for i = 1 the side is 120 and they stand at -36
        // and 36.
        for (int k = 0; k <= i; ++k)
            Style::Icon(e, "Coin" + std::to_string(k), &pile.GetTransform(), Style::Sprites::Coins, {side, side},
                        {(static_cast<float>(k) - static_cast<float>(i) / 2) * side * 0.6f, 0});
        // The four piles share one centre, so all start hidden and one at a time is meant to show.
        pile.SetActive(false);
        piles.emplace_back(&pile);
    }
    // The claim buttons stand on the popup: a claim closes it.
    engine::Button& plain = Style::Button(e, "ClaimButton", &popup.GetTransform(), {320, 110}, {-180, -170}, "0",
                                          Style::ButtonKind::Primary, {}, Style::Sprites::Coins);
    auto& claim = plain.GetGameObject().AddComponent<ClaimButton>();
    claim.goldAmountText = &earned;
    // Pairs each pile's index with its threshold: {0, 25}, {1, 50}, {2, 75}, {3, 100}. Adding a
    // step means extending thresholds and both loops together, or the indices and the objects part
    // ways.
    for (int i = 0; i < 4; ++i) claim.objectList.push_back({i, thresholds[i]});
    claim.objects = piles;
    claim.claimAmountText = plain.GetGameObject().GetComponentInChildren<engine::Text>(true);
    plain.onClick.Add(&claim, &ClaimButton::Claim);
    engine::Button& more = Style::Button(e, "ClaimMoreButton", &popup.GetTransform(), {320, 110}, {180, -170}, "0",
                                         Style::ButtonKind::Offer, {}, Style::Sprites::Video);
    claim.claimMultiplierAmountText = more.GetGameObject().GetComponentInChildren<engine::Text>(true);
    // This closes a ring of references: the rewarded button points to the API, the API to the
    // plain claim button, and that one to the rewarded button's object. All of them are set before
    // the API's object is turned on.
    auto& rewarded = more.GetGameObject().AddComponent<ClaimRewardedButton>();
    rewarded.upgradeSpecAPI = &api;
    more.onClick.Add(&rewarded, &ClaimRewardedButton::Claim);
    // A child of the rewarded button, so it hides and shows with it. At 80 above the centre it
    // clears the button's top edge, which is at 55.
    api.multiplierText = &Style::Label(e, "Multiplier", &more.GetTransform(), "X1", Style::Type::Caption,
                                       Style::Palette::Gold, {0, 80}, 200);
    more.GetGameObject().SetActive(false);
    claim.rewardedClaimButton = &more.GetGameObject();
    // Hidden only once its contents are built; the API keeps the reference through which it can be
    // opened.
    popup.SetActive(false);
    api.claimButton = &claim;
    apiObject.SetActive(true);
}

// The older power-up panel: five cards on the power-up manager's view canvas, each selling the
// next level of its power-up for coins or a video.
void BuildPowerUpElements(engine::Engine& e, engine::Transform* parent) {
    engine::GameObject& canvas = Builders::CreateElement(e, "PowerUpElements", parent, {1060, 360}, {0, -130});
    // Still inactive when the function returns: the cards are built and wired in a hidden tree,
    // and none of them shows until something turns this object on.
    canvas.SetActive(false);
    struct Spec {
        PowerUpType type;
        const char* title;
        const char* icon;
        const char* unit;
        std::vector<ElementLevelValues> levels;
    };
    // Each level entry is {price, amount}, the amount being in the row's unit. The freezer's list
    // opens with price 0 and 2 sec, followed by price 150 and 0.5. A new row also needs room in
    // the layout below.
    const Spec specs[] = {
        {PowerUpType::Freezer, "FREEZE", "PowerUpFreeze", "sec", {{0, 2}, {150, 0.5f}, {300, 0.5f}, {500, 0.5f}, {800, 1}}},
        {PowerUpType::LifeBuoy, "BUOY", "icon_floatie", "sec", {{0, 3}, {150, 1}, {300, 1}, {500, 1}, {800, 1}}},
        {PowerUpType::RubberDuck, "DUCKS", "PowerUpRubberDuck", "duck", {{0, 3}, {200, 1}, {400, 1}, {700, 1}, {1000, 1}}},
        {PowerUpType::Electric, "SPARKS", "PowerUpElectric", "sec", {{0, 2}, {200, 1}, {400, 1}, {700, 1}, {1000, 1}}},
        {PowerUpType::Giant, "GIANT", "PowerUpGiant", "sec", {{0, 4}, {250, 1}, {500, 1}, {800, 1}, {1200, 1}}},
    };
    // Cards 200 wide every 212 leave gaps of 12: the centres are -424, -212, 0, 212 and 424, so
    // the row spans -524 to 524 inside the 1060 canvas. A sixth card would need a new start and
    // step.
    float x = -424;
    for (const Spec& spec : specs) {
        engine::Image& card = Style::Panel(e, std::string("Element") + spec.title, &canvas.GetTransform(), {200, 340},
                                           {x, 0}, Style::Sprites::PanelDark);
        x += 212;
        engine::Transform* t = &card.GetTransform();
        auto& el = card.GetGameObject().AddComponent<PowerUpElement>();
        el.powerUpType = spec.type;
        // Copied, since specs is a local that is gone when the function returns, while the card
        // keeps its levels.
        el.elementLevelValues = spec.levels;
        el._valueType = spec.unit;
        Style::Icon(e, "Icon", t, spec.icon, {80, 80}, {0, 110});
        Style::Label(e, "Title", t, spec.title, Style::Type::Small, Style::Palette::White, {0, 55}, 190);
        el._currentValueText = &Style::Label(e, "Value", t, "", Style::Type::Caption, Style::Palette::White, {0, 15}, 190);
        el._infoText = &Style::Label(e, "Next", t, "", Style::Type::Small, Style::Palette::Grass, {0, -22}, 190);
        engine::Image& bar = Style::Panel(e, "Bar", t, {170, 18}, {0, -55}, Style::Sprites::Bar);
        engine::Image& fill = Style::Panel(e, "Fill", &bar.GetTransform(), {170, 18}, {0, 0}, Style::Sprites::BarFill);
        // A filled image is drawn in part according to its fill amount, so progress shows without
        // resizing the element, which matches the bar behind it.
        fill.SetType(engine::Image::Type::Filled);
        el._progressBar = &fill;
        engine::Button& up = Style::Button(e, "LevelUpButton", t, {180, 80}, {0, -115}, "0", Style::ButtonKind::Primary,
                                           {}, Style::Sprites::Coins);
        el._priceText = up.GetGameObject().GetComponentInChildren<engine::Text>(true);
        el._levelupButton = &up;
        // The level-up button, this video button and the MAX label all stand at {0, -115}. Only
        // the level-up button starts visible, and a change of state has to hide one as it shows
        // another.
        engine::Button& rv = Style::Button(e, "VideoButton", t, {180, 80}, {0, -115}, "FREE", Style::ButtonKind::Offer,
                                           {}, Style::Sprites::Video);
        rv.GetGameObject().SetActive(false);
        el._rvButton = &rv;
        engine::GameObject& max = Style::Label(e, "Max", t, "MAX", Style::Type::Heading, Style::Palette::Gold,
                                               {0, -115}, 180).GetGameObject();
        max.SetActive(false);
        el._maxPanel = &max;
        // Marks the card's top right corner: centred at {84, 154} with a half size of 20, it
        // reaches 4 past the edges at 100 and 170.
        engine::Image& dot = Style::Icon(e, "Badge", t, Style::Sprites::Dot, {40, 40}, {84, 154});
        dot.GetGameObject().SetActive(false);
        el._notificaitonPopup = &dot.GetGameObject();
        up.onClick.Add(&el, &PowerUpElement::LevelUp);
        rv.onClick.Add(&el, &PowerUpElement::WatchRV);
    }
}

// The first-generation upgrade panel of the main menu: a row of three upgrade cards above the
// play button, the legacy coins over it, and a mask that dims the menu behind a hint.
void BuildUpgradePanel(engine::Engine& e, engine::Transform* parent, LegacyCoinLabel& coins, CoinAnimator& animator) {
    engine::GameObject& root = e.CreateObject("UpgradeManager");
    // Turned on again at the end of the function, after the levels, mask, coin references, cards
    // and animator are set.
    root.SetActive(false);
    auto& manager = root.AddComponent<UpgradeManager>();
    manager.upgradeInfoManager = FirstGenerationLevels();

    engine::GameObject& mask = Builders::CreateElement(e, "UpgradeTutorialMask", parent, {0, 0});
    Rect(mask).SetAnchors({0, 0}, {1, 1});
    mask.AddComponent<engine::Image>().SetColor(Style::Palette::Shade);
    mask.SetActive(false);
    manager.tutorialMask = &mask;

    engine::GameObject& panel = Builders::CreateElement(e, "UpgradePanel", parent, {1040, 420}, {0, -130});
    // One group over the panel lets the whole row be faded together instead of card by card.
    manager.upgradeCanvasGroup = &panel.AddComponent<engine::CanvasGroup>();
    engine::Transform* p = &panel.GetTransform();
    manager.coinLabel = &coins;
    // The counter's component sits on the LegacyCoins element, so Rect finds a rect transform on
    // its object. It is the target end for the coins, and the panel is the starting end.
    manager.coinTo = &Rect(coins.GetGameObject());
    manager.coinFrom = &Rect(panel);
    // Each card is switched on as BuildUpgradeButton returns, while the manager's own object is
    // still off. Cards can therefore be active before the manager is and must not count on it at
    // that point.
    manager.gliderButton =
        &BuildUpgradeButton(e, p, "GliderButton", UpgradeManager::UpgradeType::Glide, "GLIDE", "icon_speed", -350);
    manager.damageButton =
        &BuildUpgradeButton(e, p, "DamageButton", UpgradeManager::UpgradeType::Damage, "DAMAGE", "icon_strength", 0);
    manager.passiveIncomeButton = &BuildUpgradeButton(e, p, "PassiveIncomeButton",
                                                      UpgradeManager::UpgradeType::PassiveIncome, "INCOME",
                                                      Style::Sprites::Coins, 350);
    manager.coinAnimator = &animator;

    // The celebration on the showcased character.
    engine::GameObject& polish = e.CreateObject("UpgradePolish");
    auto& effects = polish.AddComponent<UpgradePolish>();
    auto effect = [&](const std::string& fxName, engine::Color color) {
        auto& fx = e.CreateObject(fxName, &polish.GetTransform()).AddComponent<engine::ParticleSystem>();
        fx.Main().startLifetime = 0.8f;
        fx.Main().startSpeed = 3;
        fx.Main().startSize = 0.15f;
        fx.Main().startColor = color;
        fx.Main().maxParticles = 120;
        // The emission rate is already 80, so without this the bursts would play as soon as they
        // are created; they wait for an explicit play. At 80 a second for 0.8 s about 64 particles
        // are alive, under the cap of 120.
        fx.Main().playOnAwake = false;
        fx.Emission().rateOverTime = 80;
        return engine::Ref<engine::ParticleSystem>(&fx);
    };
    effects.glideEffect = effect("GlideEffect", Style::Palette::Sky);
    effects.damageEffect = effect("DamageEffect", Style::Palette::Coral);
    effects.passiveIncomeEffect = effect("PassiveIncomeEffect", Style::Palette::Gold);
    polish.AddComponent<UpgradeV3Manager>();
    panel.AddComponent<UpgradeCanvasPositionSetter>().upgradePanel = &Rect(panel);
    root.SetActive(true);
}

}  // namespace

// The order matters: the host comes first, then the counter and the animator, because the upgrade
// panel takes references to both. The animator is also passed on to the transport shop, so both
// use the same flying coin.
void BuildLegacyEconomy(engine::Engine& e, engine::Transform* parent) {
    e.CreateObject("MoneyControl").AddComponent<MoneyControl>();
    // The older panels belong to the main menu: they show and hide with it.
    auto* menu = e.FindObjectOfType<Pelmar::Features::MainMenu::MainMenuScreen>(true);
    // The menu screen must exist before this call for the panels to follow its visibility. If it
    // is not found, they are attached to parent instead and no longer show and hide with it.
    engine::Transform* host = menu ? &menu->GetTransform() : parent;
    // Their coins, beside the cup under the settings button.
    engine::GameObject& coins = Builders::CreateElement(e, "LegacyCoins", host, {200, 76}, {432, 520});
    engine::Image& pill = Style::Panel(e, "Pill", &coins.GetTransform(), {200, 76}, {0, 0}, Style::Sprites::Pill);
    Style::Icon(e, "Coin", &pill.GetTransform(), Style::Sprites::Coins, {56, 56}, {-64, 0});
    auto& label = coins.AddComponent<LegacyCoinLabel>();
    label.label =
        &Style::Label(e, "Amount", &pill.GetTransform(), "0", Style::Type::Body, Style::Palette::White, {28, 0}, 120);
    // The count-ups' coin fly-in, from the middle of the menu to the coins.
    engine::GameObject& coin = Style::Icon(e, "FlyingCoin", host, Style::Sprites::Coins, {60, 60}).GetGameObject();
    // Serves only as the animator's template, so it stays hidden and does not sit in the middle of
    // the menu.
    coin.SetActive(false);
    auto& animator = Builders::CreateElement(e, "CoinAnimator", host, {0, 0}).AddComponent<CoinAnimator>();
    animator.coinTemplate = &coin;
    animator.Duration = 1;
    // The two upgrade panels and the power-up canvas are all centred at {0, -130} under the same
    // host, so showing more than one at a time would stack them.
    BuildUpgradePanel(e, host, label, animator);
    BuildUpgradeSpecs(e, host);
    BuildPowerUpElements(e, host);
    BuildTransportShop(e, host, animator);
}

}  // namespace content
