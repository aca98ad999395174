/*
 * Sells upgrades with coins or rewarded videos and keeps their levels in the preferences. A press
 * runs UpgradeButton::Upgrade, which pays or shows a video, then UpgradeSucces stores the raised
 * level and raises an event that sends the subscribed buttons through FlowLogic. FlowLogic asks
 * the manager for the prices at the stored level and picks the button's look: maxed, free offer,
 * or plain price. The manager also polls the balance each frame and announces changes, shows the
 * buttons race by race, and hands out the one-time hints. Levels, offer flags and hint flags live
 * in the preferences, so they must be written before any event whose listeners read them.
 */
#include "economy/UpgradeManager.hpp"

#include <algorithm>
#include <memory>

#include "economy/CoinAnimator.hpp"
#include "economy/MoneyControl.hpp"
#include "economy/UpgradePolish.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/remote/LegacySwitches.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/audio/SoundEffect.hpp"

namespace {

int Balance() {
    return static_cast<int>(DataManager::GetCoins());
}

int RaceNum() {
    return DataManager::GetRaceSettings().RaceNum;
}

// Without a platform service there is no video to offer, which reads as false.
bool RewardedAvailable() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    return services && services->IsRewardedVideoAvailable();
}

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

void ButtonHaptic(engine::Engine& e) {
    if (auto* haptics = e.FindObjectOfType<Haptic::HapticManager>()) haptics->ApplyHaptic(Haptic::HapticEvent::ButtonUI);
}

}  // namespace

// ---- level lists ----

UpgradeInfos UpgradePricesListSO::GetUpgradeInfosAtIndex(int index) const {
    // Levels count from 1, so level 1 is prices[0]. Level 0 and levels past the end give the null
    // entry, which is how a button finds out that no next level exists.
    if (index >= 1 && index - 1 < static_cast<int>(prices.size())) return prices[index - 1];
    return UpgradeInfos::GetNull();
}

int UpgradePricesListSO::GetPriceAtIndex(int index) const {
    // Unlike the lookup above, this index counts from 0 and is clamped: with three entries, index
    // 1 is the second price and index 9 the third. An empty list costs 0.
    if (prices.empty()) return 0;
    return prices[std::clamp(index, 0, static_cast<int>(prices.size()) - 1)].price;
}

// ---- manager ----

const char* UpgradeManager::TypeName(UpgradeType type) {
    // These names are also preference keys: the level is stored under the bare name and the offer
    // flags under a prefix plus the name. Changing one would cut players off from their saved
    // level.
    switch (type) {
        case UpgradeType::Glide:
            return "Glide";
        case UpgradeType::Damage:
            return "Damage";
        case UpgradeType::PassiveIncome:
            return "PassiveIncome";
        case UpgradeType::Speed:
            return "Speed";
        default:
            return "Null";
    }
}

// Only the wiring and the settings are copied. m_Subscribed is left out on purpose of the guard in
// OnEnable: a copy that took over a true flag would return there without ever subscribing. A new
// wired member has to be added to this list by hand.
UpgradeManager::UpgradeManager(const UpgradeManager& other)
    : SingletonMB(other),
      popup(other.popup),
      popupButton(other.popupButton),
      upgradeCanvasGroup(other.upgradeCanvasGroup),
      upgradeInfoManager(other.upgradeInfoManager),
      gliderButton(other.gliderButton),
      damageButton(other.damageButton),
      passiveIncomeButton(other.passiveIncomeButton),
      tutorialMask(other.tutorialMask),
      coinAnimator(other.coinAnimator),
      coinFrom(other.coinFrom),
      coinTo(other.coinTo),
      coinLabel(other.coinLabel),
      coinAnimationDivide(other.coinAnimationDivide),
      coinAnimationSpeed(other.coinAnimationSpeed) {}

// Covers the reference members; upgradeInfoManager and the two coin animation numbers are copied
// above but not visited.
void UpgradeManager::VisitRefs(engine::RefVisitor& visit) {
    visit("popup", popup);
    visit("popupButton", popupButton);
    visit("upgradeCanvasGroup", upgradeCanvasGroup);
    visit("gliderButton", gliderButton);
    visit("damageButton", damageButton);
    visit("passiveIncomeButton", passiveIncomeButton);
    visit("tutorialMask", tutorialMask);
    visit("coinAnimator", coinAnimator);
    visit("coinFrom", coinFrom);
    visit("coinTo", coinTo);
    visit("coinLabel", coinLabel);
}

bool UpgradeManager::GetUpgradeFeatureStatus() {
    using Pelmar::Features::FeatureManager;
    const auto* config = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    if (!config) return true;  // the third generation is always built in
    return config->Upgrade() || config->UpgradeV2() || config->UpgradeV3();
}

// Stricter than the feature status alone, since the first-generation switch must be on as well.
// Awake uses this one to decide whether the component stays enabled.
bool UpgradeManager::IsServedOn() {
    return GetUpgradeFeatureStatus() && LegacySwitches::FirstGenerationUpgrades();
}

// A type that was never upgraded reads as level 1, matching the lists, which count from 1.
int UpgradeManager::StoredLevel(UpgradeType type) {
    return foundation::PrefsStore().GetInt(TypeName(type), 1);
}

void UpgradeManager::Awake() {
    SingletonMB::Awake();
    isStart = false;
    if (!IsServedOn()) {
        ChangeActivityOfCanvasGroup(false);
        SetEnabled(false);
    }
}

void UpgradeManager::OnEnable() {
    // Guards against a second round of subscriptions, which would run each handler twice per
    // event.
    if (m_Subscribed) return;
    m_Subscribed = true;
    EventBus::OnMainMenuShow().Add(this, &UpgradeManager::ShowUpgradeCanvas);
    EventBus::OnStartButton().Add(this, &UpgradeManager::OnStartButton);
    EventBus::OnMainMenuShow().Add(this, &UpgradeManager::OnMainMenuShowHints);
    EventBus::OnFinishJumpStart().Add(this, [this] { isFinishTube = true; });
    EventBus::OnRaceStart().Add(this, [this] { isFinishTube = false; });
    EventBus::OnSettingPanelEnabled().Add(this, [this](bool open) { ChangeActivityOfCanvasGroup(!open); });
}

void UpgradeManager::OnDisable() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    // Removal goes by owner, because the lambdas added in OnEnable have no name to remove them by.
    EventBus::OnMainMenuShow().RemoveAll(this);
    EventBus::OnStartButton().RemoveAll(this);
    EventBus::OnFinishJumpStart().RemoveAll(this);
    EventBus::OnRaceStart().RemoveAll(this);
    EventBus::OnSettingPanelEnabled().RemoveAll(this);
}

void UpgradeManager::Start() {
    StartRoutine(FirstFrame());
}

// The first refresh comes about two seconds after Start: one second before the balance is noted,
// and another at the top of the loop.
engine::Routine UpgradeManager::FirstFrame() {
    co_await engine::WaitForSeconds{1};
    lastMoney = Balance();
    // Every second from the next on: the buttons follow the balance, and the popup's video button
    // shows whether a video can be watched.
    for (;;) {
        co_await engine::WaitForSeconds{1};
        if (GetUpgradeFeatureStatus()) CheckFlow();
        if (popup && popup->ActiveInHierarchy()) Show(popupButton, RewardedAvailable());
    }
}

void UpgradeManager::Update() {
    const int balance = Balance();
    // Any change counts, so spending coins raises OnMoneyEarned too. The new balance is stored
    // before the event goes out, so one change is announced once.
    if (balance != lastMoney) {
        lastMoney = balance;
        EventBus::OnMoneyEarned().Invoke();
    }
    // From the start button until the next main menu the buttons' visibility is left as it is.
    if (!GetUpgradeFeatureStatus() || isStart) return;
    const int race = RaceNum();
    // One button more per race number: glide from 1, damage from 2, passive income from 3.
    if (gliderButton) gliderButton->GetGameObject().SetActive(race > 0);
    if (damageButton) damageButton->GetGameObject().SetActive(race > 1);
    if (passiveIncomeButton) passiveIncomeButton->GetGameObject().SetActive(race > 2);
}

// The canvas is hidden by transparency, so its objects stay active and their routines and
// subscriptions carry on. Raycasts have to go off together with the alpha, or the invisible canvas
// would still catch touches.
void UpgradeManager::ChangeActivityOfCanvasGroup(bool state) {
    engine::CanvasGroup* group = upgradeCanvasGroup.Get();
    if (!group) return;
    group->SetInteractable(state);
    group->SetBlocksRaycasts(state);
    group->SetAlpha(state ? 1.0f : 0.0f);
}

void UpgradeManager::ShowUpgradeCanvas() {
    // True from race number 1, the same number at which Update shows the first button.
    ChangeActivityOfCanvasGroup(RaceNum() + 1 > 1);
}

void UpgradeManager::HideUpgradeCanvas() {
    ChangeActivityOfCanvasGroup(false);
}

void UpgradeManager::OnStartButton() {
    if (!GetUpgradeFeatureStatus()) return;
    ChangeActivityOfCanvasGroup(false);
    isStart = true;
    // Levels are copied at the start of a race, so these fields keep the values it began with.
    glideLevel = StoredLevel(UpgradeType::Glide);
    damageLevel = StoredLevel(UpgradeType::Damage);
    passiveIncomeLevel = StoredLevel(UpgradeType::PassiveIncome);
}

// The flag is written as soon as the hint is granted, so a hint counts as shown even if the player
// leaves at once. Returns true a single time per key.
bool UpgradeManager::ShowHintOnce(const char* key) {
    engine::Preferences& prefs = foundation::PrefsStore();
    if (prefs.GetInt(key, 0) == 1) return false;
    _tutorialName = key;
    prefs.SetInt(key, 1);
    return true;
}

void UpgradeManager::OnMainMenuShowHints() {
    if (!GetUpgradeFeatureStatus()) return;
    // Reset ahead of the race check below, otherwise Update would stay frozen for every race
    // number outside 1 to 3.
    isStart = false;
    static constexpr const char* keys[] = {"TutorialShow1", "TutorialShow2", "TutorialShow3"};
    UpgradeButton* buttons[] = {gliderButton.Get(), damageButton.Get(), passiveIncomeButton.Get()};
    const int race = RaceNum();
    if (race < 1 || race > 3) return;
    // Race 2 uses keys[1] and the damage button's popup. On a later menu visit at the same race
    // number this is false, and the loop and the mask line then hide everything.
    const bool shown = ShowHintOnce(keys[race - 1]);
    for (int i = 0; i < 3; ++i)
        if (buttons[i]) Show(buttons[i]->popup, i == race - 1 && shown);
    Show(tutorialMask, shown);
}

void UpgradeManager::CloseTutorialMask() {
    Show(tutorialMask, false);
}

void UpgradeManager::CloseAllPopup() {
    for (UpgradeButton* b : {gliderButton.Get(), damageButton.Get(), passiveIncomeButton.Get()})
        if (b) Show(b->popup, false);
}

void UpgradeManager::CloseTutorialForAutoShop() {
    CloseTutorialMask();
    CloseAllPopup();
}

// The null sender tells FlowLogic that no button has just been upgraded, so a standart offer stays
// with the type saved for it.
void UpgradeManager::CheckFlow() {
    for (UpgradeButton* b : {gliderButton.Get(), damageButton.Get(), passiveIncomeButton.Get()})
        if (b) b->FlowLogic(nullptr);
}

// The index is the current level, and the price is the cost of leaving it. At level 3 the value
// and price come from prices[2] and the next value from prices[3]. Types other than Damage and
// Glide read the passive income list.
ButtonInfos UpgradeManager::GetButtonInfo(UpgradeType type, int index) const {
    const UpgradePricesListSO& list = type == UpgradeType::Damage  ? upgradeInfoManager.damagePrices
                                      : type == UpgradeType::Glide ? upgradeInfoManager.glidePrices
                                                                   : upgradeInfoManager.passiveIncomePrices;
    const UpgradeInfos now = list.GetUpgradeInfosAtIndex(index);
    return ButtonInfos(index, now.value, list.GetUpgradeInfosAtIndex(index + 1).value, now.price);
}

// SaveStandartFree leaves at most one of these flags set, so the order of the checks matters only
// if several were set some other way.
UpgradeManager::UpgradeType UpgradeManager::GetCurrentStandartFree() const {
    engine::Preferences& prefs = foundation::PrefsStore();
    if (prefs.GetInt("StandartFreeGlide", 0) == 1) return UpgradeType::Glide;
    if (prefs.GetInt("StandartFreeDamage", 0) == 1) return UpgradeType::Damage;
    if (prefs.GetInt("StandartFreePassiveIncome", 0) == 1) return UpgradeType::PassiveIncome;
    return UpgradeType::Null;
}

void UpgradeManager::SaveStandartFree(UpgradeType type) {
    engine::Preferences& prefs = foundation::PrefsStore();
    // All three are cleared before one is set, which keeps the offer on a single type. Passing
    // Null sets a key that GetCurrentStandartFree does not read, so it simply ends the offer.
    prefs.SetInt("StandartFreeGlide", 0);
    prefs.SetInt("StandartFreeDamage", 0);
    prefs.SetInt("StandartFreePassiveIncome", 0);
    prefs.SetInt(std::string("StandartFree") + TypeName(type), 1);
}

void UpgradeManager::AnimateCoin(int amount) {
    // The divisor is held at 1 or more to avoid dividing by zero. With a divisor of 10, 20 coins
    // give 2 and are raised to 5 icons, 1000 give 100, and 5000 give 500 and are cut to 250.
    const int icons = std::clamp(amount / std::max(1, coinAnimationDivide), 5, 250);
    coinAmount = amount;
    const bool fly = coinAnimator && coinFrom && coinTo;
    if (!fly) engine::Log::Warning("UpgradeManager: no coin fly-in; the count-up starts at once");
    // The label holds the balance before the credit while the coins fly, and counts once they land.
    if (LegacyCoinLabel* label = coinLabel.Get()) label->CountUp(amount, coinAnimationSpeed, fly ? coinAnimator->Duration : 0);
    if (fly) coinAnimator->Animate(icons, *coinFrom, *coinTo, nullptr);
}

// ---- button ----

UpgradeButton::UpgradeButton(const UpgradeButton& other)
    : Component(other),
      upgradeType(other.upgradeType),
      popup(other.popup),
      statsBKG(other.statsBKG),
      statsBKGMax(other.statsBKGMax),
      maxImage(other.maxImage),
      greenArrow(other.greenArrow),
      standartFree(other.standartFree),
      goldenFree(other.goldenFree),
      trueFree(other.trueFree),
      button(other.button),
      levelText(other.levelText),
      currentInfoText(other.currentInfoText),
      afterInfoText(other.afterInfoText),
      priceText(other.priceText),
      maxNameText(other.maxNameText),
      maxValueText(other.maxValueText) {}

void UpgradeButton::VisitRefs(engine::RefVisitor& visit) {
    visit("popup", popup);
    visit("statsBKG", statsBKG);
    visit("statsBKGMax", statsBKGMax);
    visit("maxImage", maxImage);
    visit("greenArrow", greenArrow);
    visit("standartFree", standartFree);
    visit("goldenFree", goldenFree);
    visit("trueFree", trueFree);
    visit("button", button);
    visit("levelText", levelText);
    visit("currentInfoText", currentInfoText);
    visit("afterInfoText", afterInfoText);
    visit("priceText", priceText);
    visit("maxNameText", maxNameText);
    visit("maxValueText", maxValueText);
}

// The key contains the game object's name, so renaming a button starts its count again and two
// buttons with the same name share one.
int UpgradeButton::TotalUpgrades() const {
    return foundation::PrefsStore().GetInt(TOTAL_UPGRADE_KEY + GetGameObject().Name(), 0);
}

void UpgradeButton::SetTotalUpgrades(int value) {
    foundation::PrefsStore().SetInt(TOTAL_UPGRADE_KEY + GetGameObject().Name(), value);
}

void UpgradeButton::OnEnable() {
    if (m_Subscribed) return;
    m_Subscribed = true;
    EventBus::OnUpgradeSucces().Add(this, &UpgradeButton::FlowLogic);
    EventBus::OnDisableStandartFreeButton().Add(this, &UpgradeButton::DisableStandartFreeButtons);
    EventBus::OnMoneyEarned().Add(this, [this] { CheckFlow(); });
    EventBus::OnMainMenuShow().Add(this, [this] { CheckFlow(); });
    if (platform::IGameServices* services = foundation::CurrentGameServices()) {
        // The service may call back after the button is destroyed; the reference then resolves to
        // null and the call does nothing.
        engine::Ref<UpgradeButton> self(this);
        m_RvToken = services->AddRewardedVideoLoadedListener([self](bool hasRV) {
            if (UpgradeButton* b = self.Get()) b->CheckRV(hasRV);
        });
    }
}

void UpgradeButton::OnDisable() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    EventBus::OnUpgradeSucces().RemoveAll(this);
    EventBus::OnDisableStandartFreeButton().RemoveAll(this);
    EventBus::OnMoneyEarned().RemoveAll(this);
    EventBus::OnMainMenuShow().RemoveAll(this);
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->RemoveRewardedVideoLoadedListener(m_RvToken);
}

void UpgradeButton::Start() {
    StartRoutine(FirstFlow());
}

engine::Routine UpgradeButton::FirstFlow() {
    co_await engine::WaitForSeconds{0.1f};
    FlowLogic(nullptr);
}

void UpgradeButton::CheckRV(bool hasRV) {
    if (button) button->SetInteractable(hasRV);
}

// Chooses one look in order of priority: maxed, golden offer for a zero price, plain price when
// affordable, then the standart offer. The sender is the button that was just upgraded, or null.
// With a price of 100 and a balance of 60, the sender takes the standart offer over; another
// button shows it only if the saved type is its own.
void UpgradeButton::FlowLogic(UpgradeButton* sender) {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager) {
        engine::Log::Warning("UpgradeButton: no upgrade manager; the button keeps its look");
        return;
    }
    if (button) button->SetInteractable(true);
    const int balance = Balance();
    const ButtonInfos info = manager->GetButtonInfo(upgradeType, UpgradeManager::StoredLevel(upgradeType));
    if (info.afterInfo == -1 && info.price != 0) {
        DisableStandartFreeButtons();
        DisableGoldenFreeButtons();
        DisableTrueFreeButtons();
        SetButtonMax(info.currentInfo);
    } else if (info.price == 0) {
        SetGoldenFree();
    } else if (balance >= info.price) {
        DisableStandartFreeButtons();
        DisableGoldenFreeButtons();
        DisableTrueFreeButtons();
    } else if (sender == this) {
        SetStandartFree();
    } else if (manager->GetCurrentStandartFree() == upgradeType) {
        SetStandartFree();
    } else {
        DisableStandartFreeButtons();
    }
    // Comes last because SetUI leaves the price label alone when isFreeButton is set, and the
    // branches above settle that flag.
    SetUI(info);
}

void UpgradeButton::DisableOffer(engine::Ref<engine::GameObject>& badge) {
    Show(greenArrow, true);
    Show(badge, false);
    isFreeButton = false;
    // Has the final word on the arrow: the line above shows it, and this hides it again when the
    // price is out of reach.
    CheckButtonStatus();
}

void UpgradeButton::DisableStandartFreeButtons() {
    DisableOffer(standartFree);
}
void UpgradeButton::DisableGoldenFreeButtons() {
    DisableOffer(goldenFree);
}
void UpgradeButton::DisableTrueFreeButtons() {
    DisableOffer(trueFree);
}

void UpgradeButton::SetFreeOffer(engine::Ref<engine::GameObject>& badge) {
    Show(greenArrow, true);
    isFreeButton = true;
    if (priceText) priceText->SetText("FREE");
    // Badges are compared by address, so the argument has to be one of these three members; a copy
    // would match none and hide them all.
    for (auto* b : {&standartFree, &goldenFree, &trueFree}) Show(*b, b == &badge);
    if (button) button->SetInteractable(RewardedAvailable());
}

void UpgradeButton::SetGoldenFree() {
    // Upgrade reads this flag back to decide between a video and a payment.
    foundation::PrefsStore().SetInt(std::string("GoldenFree") + UpgradeManager::TypeName(upgradeType), 1);
    SetFreeOffer(goldenFree);
}

void UpgradeButton::SetStandartFree() {
    // The event goes first because this button listens to it as well. Raised after SetFreeOffer,
    // it would clear the offer that had just been set.
    EventBus::OnDisableStandartFreeButton().Invoke();
    if (UpgradeManager* manager = UpgradeManager::Instance()) manager->SaveStandartFree(upgradeType);
    SetFreeOffer(standartFree);
}

void UpgradeButton::SetTrueFree() {
    SetFreeOffer(trueFree);
}

void UpgradeButton::CheckButtonStatus() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager) return;
    const int level = UpgradeManager::StoredLevel(upgradeType);
    const ButtonInfos info = manager->GetButtonInfo(upgradeType, level);
    if (levelText) levelText->SetText("LVL" + std::to_string(level));
    if (priceText) priceText->SetText(std::to_string(info.price));
    if (info.afterInfo == -1) {
        SetButtonMax(info.currentInfo);
        // Leaving here keeps a rich player's balance from making a maxed button pressable again.
        return;
    }
    const bool affordable = Balance() >= info.price;
    if (button) button->SetInteractable(affordable);
    Show(greenArrow, affordable);
}

// Starts from the number the label shows, so a call in the middle of a count carries on from there
// instead of jumping back.
void UpgradeButton::CountTo(engine::Text* label, int end) {
    if (!label) return;
    int start = 0;
    try {
        start = std::stoi(label->GetText());
    } catch (...) {
        start = 0;  // a label that holds no number counts from 0
    }
    engine::Ref<engine::Text> ref(label);
    // The tween runs on after this function returns, so its two callbacks share the value on the
    // heap. The label is held by reference handle because it can be destroyed within the 0.3
    // seconds.
    auto value = std::make_shared<int>(start);
    engine::Tweens::To(
        *label, [value] { return *value; },
        [ref, value](int v) {
            *value = v;
            if (engine::Text* t = ref.Get()) t->SetText(std::to_string(v));
        },
        end, 0.3f);
}

void UpgradeButton::SetUI(const ButtonInfos& info) {
    if (priceText && !isFreeButton) priceText->SetText(std::to_string(info.price));
    if (levelText) levelText->SetText("LVL" + std::to_string(info.level));
    CountTo(currentInfoText.Get(), info.currentInfo);
    if (info.afterInfo == -1) {
        if (afterInfoText) afterInfoText->SetText("-");
        SetButtonMax(info.currentInfo);
    } else {
        CountTo(afterInfoText.Get(), info.afterInfo);
    }
}

// A one-way change: the other looks set in FlowLogic do not bring back the image, the price label
// or the normal background.
void UpgradeButton::SetButtonMax(int value) {
    Show(statsBKG, false);
    Show(statsBKGMax, true);
    if (maxValueText) maxValueText->SetText(std::to_string(value));
    if (maxNameText) {
        switch (upgradeType) {
            case UpgradeManager::UpgradeType::Glide:
                maxNameText->SetText("Meters");
                break;
            case UpgradeManager::UpgradeType::Damage:
                maxNameText->SetText("Damage");
                break;
            case UpgradeManager::UpgradeType::PassiveIncome:
                maxNameText->SetText("Coin/Damage");
                break;
            default:
                break;
        }
    }
    if (button) {
        button->SetInteractable(false);
        if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) image->SetEnabled(false);
        if (engine::Transform* first = button->GetTransform().ChildCount() ? button->GetTransform().GetChild(0) : nullptr)
            first->GetGameObject().SetActive(false);
    }
    if (priceText) priceText->GetGameObject().SetActive(false);
    Show(greenArrow, false);
    Show(maxImage, true);
}

void UpgradeButton::Upgrade() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager) {
        engine::Log::Warning("UpgradeButton: no upgrade manager; the press is ignored");
        return;
    }
    const int total = TotalUpgrades();
    const UpgradeManager::UpgradeType standard = manager->GetCurrentStandartFree();
    const int golden =
        foundation::PrefsStore().GetInt(std::string("GoldenFree") + UpgradeManager::TypeName(upgradeType), 0);
    // The first press of a button costs neither coins nor a video.
    if (total <= 0) {
        UpgradeSucces();
        ButtonHaptic(GetEngine());
    } else if ((standard != upgradeType && golden != 1) || !isFreeButton) {
        ButtonHaptic(GetEngine());
        const int price = manager->GetButtonInfo(upgradeType, UpgradeManager::StoredLevel(upgradeType)).price;
        // Checked against the current balance at the moment of the press, whatever the button
        // looks like.
        if (Balance() >= price) {
            DataManager::AddCoins(-price);
            UpgradeSucces();
        }
    } else if (platform::IGameServices* services = foundation::CurrentGameServices()) {
        engine::Ref<UpgradeButton> self(this);
        services->ShowRewardedVideo("upgrade_rv", [self](bool success) {
            if (UpgradeButton* b = self.Get()) b->VideoCallback(success);
        });
    }
    // Counts presses rather than successful upgrades: it runs on every path past the manager
    // check, without waiting for the video's result.
    SetTotalUpgrades(TotalUpgrades() + 1);
}

void UpgradeButton::VideoCallback(bool success) {
    if (success) UpgradeSucces();
}

void UpgradeButton::UpgradeSucces() {
    if (SoundEffect* sound = SoundEffect::Instance()) sound->PlayUpgrade();
    UpgradeManager* manager = UpgradeManager::Instance();
    if (manager) {
        manager->CloseTutorialMask();
        manager->ResetAutoShop();
    }
    Show(popup, false);
    const char* name = UpgradeManager::TypeName(upgradeType);
    const int level = UpgradeManager::StoredLevel(upgradeType) + 1;
    // Stored before the events below, since FlowLogic reads the level back from the preferences.
    // In a coin purchase the price has already been taken too, so the buttons are judged by the
    // remaining balance.
    foundation::PrefsStore().SetInt(name, level);
    switch (upgradeType) {
        case UpgradeManager::UpgradeType::Glide:
            UpgradePolishEvent::OnGlideUpgrade().Invoke();
            break;
        case UpgradeManager::UpgradeType::Damage:
            UpgradePolishEvent::OnDamageUpgrade().Invoke();
            break;
        case UpgradeManager::UpgradeType::PassiveIncome:
            UpgradePolishEvent::OnPassiveIncomeUpgrade().Invoke();
            break;
        default:
            break;
    }
    if (platform::IGameServices* services = foundation::CurrentGameServices()) {
        platform::CustomEvent event;
        event.name = std::string(name) + "UpgradeLevel";
        event.properties = platform::Properties{{name, level}};
        services->ReportCustomEvent(event);
    }
    // Passing this button as the sender lets it take the standart offer if its next level is too
    // expensive.
    EventBus::OnUpgradeSucces().Invoke(this);
    if (manager) manager->CloseAllPopup();
}
