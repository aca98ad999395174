/*
 * Sells levels of glide, damage and passive income from menu buttons, and pays coins for the time
 * the player was away. A press spends coins or plays a rewarded video, raises the saved level and
 * fires an event on which the enabled buttons refresh their look. At race start the glide and
 * damage levels are turned into values in a per-engine hub. Passive income is worked out when
 * UpgradeSpecAPI awakes and kept in the same hub; the plain claim pays it as it is, the rewarded
 * claim multiplies it first. Awake therefore has to run before either claim.
 */
#include "economy/UpgradeSpecs.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "economy/LocalClock.hpp"
#include "economy/UpgradeManager.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/LegacySwitches.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/audio/SoundEffect.hpp"

namespace {

int Balance() {
    return static_cast<int>(DataManager::GetCoins());
}

// False without game services, so the video offers stay hidden on a platform that provides none.
bool RewardedAvailable() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    return services && services->IsRewardedVideoAvailable();
}

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

// The level here is the number of levels bought, so a key never written reads 0 and the buttons
// add 1 for display. The keys are shared with the first-generation panel, which reads them with a
// default of 1.
int Stored(const char* key) {
    return foundation::PrefsStore().GetInt(key, 0);
}
void Raise(const char* key) {
    foundation::PrefsStore().SetInt(key, Stored(key) + 1);
}

// The per-engine events and the values the race reads.
struct SpecHub {
    explicit SpecHub(engine::Engine&) {}
    SpecHub() = default;
    engine::Event<UpgradeSpecEvents::ButtonType> upgradePerformed;
    engine::Event<> lazyInitialization, newCoinsAdded;
    int glide = 0;
    float damage = 0;
    int passiveIncome = 0;
};

SpecHub& Hub() {
    if (engine::Engine* current = engine::Engine::Current()) return current->GetSystem<SpecHub>();
    engine::Log::Error("the upgrade specs were used with no running engine");
    static SpecHub spare;
    // Emptied on each use, so values and listeners set while no engine runs are not carried over
    // to the next call.
    spare = SpecHub();
    return spare;
}

// A coin effect made for a claim, gone 7.5 s later.
void Burst(const engine::Ref<engine::GameObject>& templ) {
    engine::GameObject* t = templ.Get();
    if (!t) return;
    engine::Engine& e = t->GetEngine();
    engine::GameObject& fx = e.Instantiate(*t, t->GetTransform().Parent());
    // Switched on explicitly, so a template that is kept inactive in the scene still gives a
    // visible effect.
    fx.SetActive(true);
    e.Destroy(fx, 7.5f);
}

void PlayPassiveClaim() {
    if (SoundEffect* sound = SoundEffect::Instance()) sound->PlayPassiveClaim();
}

}  // namespace

// ---- specs ----

void GlideUpgradeSpec::UpgradeSpec() {
    Raise(UpgradeConst::KEY_GLIDE);
}
int GlideUpgradeSpec::GetUpgradeProgress() {
    return Stored(UpgradeConst::KEY_GLIDE);
}
void DamageUpgradeSpec::UpgradeSpec() {
    Raise(UpgradeConst::KEY_DAMAGE);
}
int DamageUpgradeSpec::GetUpgradeProgress() {
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager) {
        // The first-generation manager hands out the damage level it took at the start button; without
        // it the saved level is the one it would have taken.
        return Stored(UpgradeConst::KEY_DAMAGE);
    }
    return manager->damageLevel;
}
void PassiveIncomeUpgradeSpec::UpgradeSpec() {
    Raise(UpgradeConst::KEY_PASSIVE_INCOME);
}
int PassiveIncomeUpgradeSpec::GetUpgradeProgress() {
    return Stored(UpgradeConst::KEY_PASSIVE_INCOME);
}

// Level 1 gives the starting value and each further level adds one step. With a start of 10 and a
// step of 5, level 3 gives 10 + 5 * 2 = 20; level 0 gives 0, not the start.
float DamageSystem::GetPercentageByProgress(int level) const {
    if (level <= 0) return 0;
    return startingDamage + increaseAmount * static_cast<float>(level - 1);
}

// Pays for whole minutes away, between a minimum and a cap, and sets pct to how far that time lies
// between the two. With a minimum of 10, a cap of 110, a start of 2 gold a minute and a step of 1,
// level 3 after 60.5 minutes gives 60 minutes, pct 50 and (2 + 1 * 2) * 60 = 240 gold. Below the
// minimum both results are 0.
int PassiveIncomeSystem::CalculateGold(std::int64_t last, int i, int& pct) const {
    pct = 0;
    if (i == 0) return 0;
    const std::int64_t now = LocalClock::NowTicks();
    // A device clock set back makes the difference negative; it then counts as no time away.
    const std::int64_t away = std::max<std::int64_t>(0, now - last);
    double minutes = std::floor(static_cast<double>(away) / (60.0 * LocalClock::kTicksPerSecond));
    if (maxTimeInMinutes <= minutes) minutes = std::trunc(maxTimeInMinutes);
    if (minutes < minTimeInMinutes) return 0;
    const double span = static_cast<double>(maxTimeInMinutes) - minTimeInMinutes;
    // Rounded up, so any whole minute past the minimum shows at least 1 percent. The test on span
    // avoids a division by zero when the minimum and the cap are equal, which counts as full.
    pct = span > 0 ? static_cast<int>(std::ceil((minutes - minTimeInMinutes) * 100.0 / span)) : 100;
    const double gold = std::floor((startingGoldPerMinute + increaseAmount * (i - 1)) * minutes);
    // Clamped while still a double, because converting a value outside the range of int is
    // undefined.
    return static_cast<int>(std::clamp(gold, 0.0, 2147483647.0));
}

// Entry `level` is the price of the next level, as `level` levels are already bought. Past the end
// the last price repeats: with 3 entries, level 5 reads entry 2. An empty list gives 0, which
// makes the upgrade free.
int UpgradeSpecPricesList::GetPriceAtIndex(int level) const {
    if (prices.empty()) return 0;
    return prices[std::clamp(level, 0, static_cast<int>(prices.size()) - 1)];
}

// ---- events and factory ----

namespace UpgradeSpecEvents {
engine::Event<ButtonType>& OnUpgradePerformed() {
    return Hub().upgradePerformed;
}
engine::Event<>& OnLazyInitialization() {
    return Hub().lazyInitialization;
}
engine::Event<>& OnNewCoinsAdded() {
    return Hub().newCoinsAdded;
}
void CallUpgradePerformed(ButtonType type) {
    OnUpgradePerformed().Invoke(type);
}
void CallLazyInitialization() {
    OnLazyInitialization().Invoke();
}
void CallNewCoinsAdded() {
    OnNewCoinsAdded().Invoke();
}
}  // namespace UpgradeSpecEvents

namespace UpgradeSpecFactory {
std::unique_ptr<IUpgradeSpec> CreateUpgradeSpec(UpgradeSpecEvents::ButtonType type) {
    switch (type) {
        case UpgradeSpecEvents::ButtonType::Damage:
            return std::make_unique<DamageUpgradeSpec>();
        case UpgradeSpecEvents::ButtonType::PassiveIncome:
            return std::make_unique<PassiveIncomeUpgradeSpec>();
        case UpgradeSpecEvents::ButtonType::Glide:
            return std::make_unique<GlideUpgradeSpec>();
    }
    // Reached only for a value outside the enum's three cases. A button left without a spec skips
    // its status check and ignores presses.
    return nullptr;
}
std::unique_ptr<UpgradeSpecButtonView> CreateButtonView(engine::Text* coinText, engine::Text* lvlText,
                                                        engine::Image* coinImage, engine::Image* notEnough,
                                                        engine::Image* sameIndex, engine::Button* btn) {
    return std::make_unique<UpgradeSpecButtonView>(coinText, lvlText, coinImage, notEnough, sameIndex, btn);
}
std::unique_ptr<UpgradeSpecChecker> CreateChecker() {
    return std::make_unique<UpgradeSpecChecker>();
}
}  // namespace UpgradeSpecFactory

// Keeps plain pointers and owns neither object, so both must outlive the check. The balance is a
// snapshot, which is why the button injects it anew before each CanUpgrade.
void UpgradeSpecChecker::InjectValues(IUpgradeSpec* upgrade, const UpgradeSpecPricesList* prices, int money) {
    Upgrade = upgrade;
    priceList = prices;
    totalUserMoney = money;
}

bool UpgradeSpecChecker::CanUpgrade() const {
    if (!Upgrade || !priceList) return false;
    return totalUserMoney >= priceList->GetPriceAtIndex(Upgrade->GetUpgradeProgress());
}

// ---- button view ----

UpgradeSpecButtonView::UpgradeSpecButtonView(engine::Text* coinText, engine::Text* lvlText, engine::Image* coinImage,
                                             engine::Image* notEnough, engine::Image* sameIndex, engine::Button* btn)
    : m_CoinText(coinText),
      m_LvlText(lvlText),
      m_CoinImage(coinImage),
      m_VideoNotEnough(notEnough),
      m_VideoSameIndex(sameIndex),
      m_Button(btn) {}

namespace {
void ShowImage(const engine::Ref<engine::Image>& image, bool on) {
    if (engine::Image* i = image.Get()) i->GetGameObject().SetActive(on);
}
}  // namespace

// The paid look: the price with the coin icon and both video icons off. The level is shown from 1,
// so selfLevel 0 reads "LVL 1".
void UpgradeSpecButtonView::SetButtonStatus(bool isEnabled, int coinAmount, int selfLevel) {
    if (m_Button) m_Button->SetInteractable(isEnabled);
    if (m_CoinText) m_CoinText->SetText(std::to_string(coinAmount));
    if (m_LvlText) m_LvlText->SetText("LVL " + std::to_string(selfLevel + 1));
    ShowImage(m_CoinImage, true);
    ShowImage(m_VideoNotEnough, false);
    ShowImage(m_VideoSameIndex, false);
}

// The video look: always pressable, since the video costs no coins. Exactly one video icon is
// chosen, by whether the offer comes from the level count or from a lack of coins.
void UpgradeSpecButtonView::SetRVView(int selfLevel, bool sameIndex) {
    if (m_Button) m_Button->SetInteractable(true);
    if (m_CoinText) m_CoinText->SetText("FREE");
    if (m_LvlText) m_LvlText->SetText("LVL " + std::to_string(selfLevel + 1));
    ShowImage(m_CoinImage, false);
    ShowImage(m_VideoSameIndex, sameIndex);
    ShowImage(m_VideoNotEnough, !sameIndex);
}

// ---- button ----

UpgradeSpecButtonController::UpgradeSpecButtonController(const UpgradeSpecButtonController& other)
    : Component(other),
      upgradeType(other.upgradeType),
      priceList(other.priceList),
      settings(other.settings),
      popup(other.popup),
      coinText(other.coinText),
      lvlText(other.lvlText),
      btn(other.btn),
      coinImage(other.coinImage),
      videoImage_NotEnoughMoney(other.videoImage_NotEnoughMoney),
      videoImage_IsSameIndex(other.videoImage_IsSameIndex) {}

void UpgradeSpecButtonController::VisitRefs(engine::RefVisitor& visit) {
    visit("popup", popup);
    visit("coinText", coinText);
    visit("lvlText", lvlText);
    visit("btn", btn);
    visit("coinImage", coinImage);
    visit("videoImage_NotEnoughMoney", videoImage_NotEnoughMoney);
    visit("videoImage_IsSameIndex", videoImage_IsSameIndex);
}

void UpgradeSpecButtonController::OnEnable() {
    UpgradeSpecEvents::OnUpgradePerformed().Add(this, &UpgradeSpecButtonController::CheckButtonStatus);
}

void UpgradeSpecButtonController::OnDisable() {
    UpgradeSpecEvents::OnUpgradePerformed().RemoveAll(this);
}

// Watches the balance for a rise above the last mark, which is also what first sets the button up.
// A fall is ignored here; a coin purchase moves the mark down itself.
void UpgradeSpecButtonController::Update() {
    const int balance = Balance();
    if (balance > lastMoney) {
        lastMoney = balance;
        Init();
    }
}

// All three helpers must exist before the check, which returns early without them. Passing the
// button's own type makes it eligible for a video offer at once, with no purchase needed.
void UpgradeSpecButtonController::Init() {
    m_Upgrade = UpgradeSpecFactory::CreateUpgradeSpec(upgradeType);
    m_View = UpgradeSpecFactory::CreateButtonView(coinText.Get(), lvlText.Get(), coinImage.Get(),
                                                  videoImage_NotEnoughMoney.Get(), videoImage_IsSameIndex.Get(),
                                                  btn.Get());
    m_Checker = UpgradeSpecFactory::CreateChecker();
    CheckButtonStatus(upgradeType);
}

// Runs after a purchase on any button and chooses between the paid look and the video look. The
// video needs three things: the purchase was of this button's type, a video is ready, and either
// the level count earns an offer or the coins fall short. A purchase on another button therefore
// returns this one to its coin price.
void UpgradeSpecButtonController::CheckButtonStatus(ButtonType performed) {
    if (!m_Upgrade || !m_View || !m_Checker) return;
    const int level = m_Upgrade->GetUpgradeProgress();
    m_Checker->InjectValues(m_Upgrade.get(), &priceList, Balance());
    hasEnoughMoney = m_Checker->CanUpgrade();
    isSameUpgradeType = performed == upgradeType;
    IsRVAvailable = RewardedAvailable();
    const int n = settings.rewardedVideoCount;
    // Every n-th level offers a video even to a player who can pay. With n = 3 that is at levels
    // 3, 6 and 9; level 0 is kept out by level >= n, as 0 % 3 is also 0. The n > 0 test comes
    // first and guards the remainder against a zero count.
    isSameIndex = n > 0 && level >= n && level % n == 0;
    if (!isSameUpgradeType || !IsRVAvailable || (!isSameIndex && hasEnoughMoney)) {
        isRV = false;
        m_View->SetButtonStatus(hasEnoughMoney, priceList.GetPriceAtIndex(level), level);
    } else {
        m_View->SetRVView(level, isSameIndex);
        isRV = true;
    }
}

namespace {
void HideHandlerMask(engine::Engine& e) {
    if (auto* handler = e.FindObjectOfType<UpgradeUIHandler>()) Show(handler->tutorialMask, false);
}
}  // namespace

void UpgradeSpecButtonController::OnClick() {
    if (!m_Upgrade) return;  // never initialised: the balance never rose
    if (isRV) {
        isRV = false;
        if (platform::IGameServices* services = foundation::CurrentGameServices()) {
            // The video ends later, when the button may be gone. The callback holds a Ref instead
            // of the bare pointer and does nothing once it reads null.
            engine::Ref<UpgradeSpecButtonController> self(this);
            services->ShowRewardedVideo("upgrade_spec_rv", [self](bool success) {
                if (auto* b = self.Get()) b->VideoCallback(success);
            });
        }
        return;
    }
    // The price must be taken before the level is raised, or the player would pay for the level
    // after the one bought. The event comes after both steps, so the buttons redraw with the new
    // level and balance.
    DataManager::AddCoins(-priceList.GetPriceAtIndex(m_Upgrade->GetUpgradeProgress()));
    Show(popup, false);
    HideHandlerMask(GetEngine());
    m_Upgrade->UpgradeSpec();
    UpgradeSpecEvents::CallUpgradePerformed(upgradeType);
    // Lowers the mark to the balance after the purchase. From 500 coins a price of 200 leaves the
    // mark at 300, so a later gain to 350 refreshes the button instead of waiting for more than
    // 500.
    lastMoney = Balance();
}

// Grants the level without touching the coins, so the balance mark stays as it is. A failed or
// abandoned video changes nothing.
void UpgradeSpecButtonController::VideoCallback(bool success) {
    if (!success || !m_Upgrade) return;
    Show(popup, false);
    isRV = false;
    HideHandlerMask(GetEngine());
    m_Upgrade->UpgradeSpec();
    UpgradeSpecEvents::CallUpgradePerformed(upgradeType);
}

// ---- panel ----

UpgradeUIHandler::UpgradeUIHandler(const UpgradeUIHandler& other)
    : Component(other),
      UpgradeCanvas(other.UpgradeCanvas),
      gliderButton(other.gliderButton),
      damageButton(other.damageButton),
      passiveIncomeButton(other.passiveIncomeButton),
      tutorialMask(other.tutorialMask) {}

void UpgradeUIHandler::VisitRefs(engine::RefVisitor& visit) {
    visit("UpgradeCanvas", UpgradeCanvas);
    visit("gliderButton", gliderButton);
    visit("damageButton", damageButton);
    visit("passiveIncomeButton", passiveIncomeButton);
    visit("tutorialMask", tutorialMask);
}

bool UpgradeUIHandler::IsServedOn() {
    return UpgradeManager::GetUpgradeFeatureStatus() && LegacySwitches::UpgradeSpecs();
}

// Starts hidden; the panel appears only when the main menu shows while it is served on.
void UpgradeUIHandler::Awake() {
    Show(UpgradeCanvas, false);
}

void UpgradeUIHandler::OnEnable() {
    EventBus::OnStartButton().Add(this, &UpgradeUIHandler::OnStartButton);
    EventBus::OnMainMenuShow().Add(this, &UpgradeUIHandler::OnMainMenuShow);
}

void UpgradeUIHandler::OnDisable() {
    EventBus::OnStartButton().RemoveAll(this);
    EventBus::OnMainMenuShow().RemoveAll(this);
}

void UpgradeUIHandler::OnStartButton() {
    Show(UpgradeCanvas, false);
    isStart = true;
}

void UpgradeUIHandler::OnMainMenuShow() {
    if (!IsServedOn()) return;
    Show(UpgradeCanvas, true);
    isStart = false;
    static constexpr const char* keys[] = {"TutorialShow1", "TutorialShow2", "TutorialShow3"};
    UpgradeSpecButtonController* buttons[] = {gliderButton.Get(), damageButton.Get(), passiveIncomeButton.Get()};
    const int race = DataManager::GetRaceSettings().RaceNum;
    // Hints belong to races 1 to 3 only. In other races the popups and the mask are left as they
    // are.
    if (race < 1 || race > 3) return;
    engine::Preferences& prefs = foundation::PrefsStore();
    const bool shown = prefs.GetInt(keys[race - 1], 0) != 1;
    // Saved before the hint appears, so each race's hint is shown once. When the menu shows again
    // in the same race, `shown` is false and the loop and the mask call below hide everything.
    if (shown) prefs.SetInt(keys[race - 1], 1);
    // Race 1 points at glide, race 2 at damage and race 3 at passive income; the other two popups
    // are turned off in the same pass.
    for (int i = 0; i < 3; ++i)
        if (buttons[i]) Show(buttons[i]->popup, i == race - 1 && shown);
    Show(tutorialMask, shown);
}

// ---- claim ----

ClaimButton::ClaimButton(const ClaimButton& other)
    : Component(other),
      goldAmountText(other.goldAmountText),
      claimAmountText(other.claimAmountText),
      claimMultiplierAmountText(other.claimMultiplierAmountText),
      rewardedClaimButton(other.rewardedClaimButton),
      objectList(other.objectList),
      objects(other.objects),
      coinParticles(other.coinParticles) {}

void ClaimButton::VisitRefs(engine::RefVisitor& visit) {
    visit("goldAmountText", goldAmountText);
    visit("claimAmountText", claimAmountText);
    visit("claimMultiplierAmountText", claimMultiplierAmountText);
    visit("rewardedClaimButton", rewardedClaimButton);
    visit("objects", objects);
    visit("coinParticles", coinParticles);
}

// Polls until a rewarded video is ready, then shows the rewarded button and stops asking. The flag
// is not cleared here, so the button is not hidden again if the video goes away.
void ClaimButton::Update() {
    if (isMultiplierAvailable) return;
    if (!RewardedAvailable()) return;
    isMultiplierAvailable = true;
    Show(rewardedClaimButton, true);
}

// Pays the plain amount that UpgradeSpecAPI::Awake stored in the hub, then closes the popup by
// switching off this button's parent.
void ClaimButton::Claim() {
    DataManager::AddCoins(UpgradeSpecAPI::passiveIncomeSpecValue());
    if (engine::Transform* parent = GetTransform().Parent()) parent->GetGameObject().SetActive(false);
    Burst(coinParticles);
    PlayPassiveClaim();
}

// Shows the picture of the first entry whose percentage reaches pct, so the list must be in
// ascending order. With entries 25, 50 and 100, a pct of 40 shows the second object. Nothing is
// switched off here.
void ClaimButton::SetCoinImageActive(int pct) {
    for (std::size_t i = 0; i < objectList.size(); ++i) {
        if (objectList[i].percentage >= pct) {
            if (i < objects.size()) Show(objects[i], true);
            return;
        }
    }
    // No entry reached pct: a full 100 still shows the last object, while a lower value shows
    // none.
    if (pct >= 100 && !objects.empty()) Show(objects.back(), true);
}

void ClaimRewardedButton::VisitRefs(engine::RefVisitor& visit) {
    visit("upgradeSpecAPI", upgradeSpecAPI);
}

void ClaimRewardedButton::OnEnable() {
    // The token lets OnDisable remove just this handler and leave other listeners of onReward in
    // place. Reward is reached only while the button is enabled.
    m_Token = onReward.Add(this, &ClaimRewardedButton::Reward);
}

void ClaimRewardedButton::OnDisable() {
    onReward.Remove(m_Token);
}

void ClaimRewardedButton::Claim() {
    platform::IGameServices* services = foundation::CurrentGameServices();
    if (!services) {
        engine::Log::Warning("ClaimRewardedButton: no game services; no video to watch");
        return;
    }
    engine::Ref<ClaimRewardedButton> self(this);
    services->ShowRewardedVideo({}, [self](bool success) {
        if (auto* b = self.Get()) b->onReward.Invoke(success);
    });
}

// The coins are paid by UpgradeSpecAPI::Reward, not here. The button then switches itself off, so
// the same claim is not offered twice.
void ClaimRewardedButton::Reward(bool onComplete) {
    if (!onComplete) return;
    if (UpgradeSpecAPI* api = upgradeSpecAPI.Get()) api->Reward();
    GetGameObject().SetActive(false);
    PlayPassiveClaim();
}

// ---- hub ----

int& UpgradeSpecAPI::glideSpecValue() {
    return Hub().glide;
}
float& UpgradeSpecAPI::damageSpecValue() {
    return Hub().damage;
}
int& UpgradeSpecAPI::passiveIncomeSpecValue() {
    return Hub().passiveIncome;
}

UpgradeSpecAPI::UpgradeSpecAPI(const UpgradeSpecAPI& other)
    : Component(other),
      damageSystem(other.damageSystem),
      passiveIncomeSystem(other.passiveIncomeSystem),
      passiveIncomeSystemAB(other.passiveIncomeSystemAB),
      claimPopup(other.claimPopup),
      claimButton(other.claimButton),
      multiplierText(other.multiplierText),
      coinParticles(other.coinParticles) {}

void UpgradeSpecAPI::VisitRefs(engine::RefVisitor& visit) {
    visit("claimPopup", claimPopup);
    visit("claimButton", claimButton);
    visit("multiplierText", multiplierText);
    visit("coinParticles", coinParticles);
}

// Multiplies the damage value by 999 while the player is in shark mode or the racer is boosting. A
// value of 20 becomes 19980, but 0 stays 0, so an unbought damage level gains nothing from it.
float UpgradeSpecAPI::GetDamageSpecProgress() {
    const float value = damageSpecValue();
    PlayerController* player = PlayerController::Instance();
    if (!player) return value;
    const CharController* racer = player->characterController.Get();
    const bool boosting = racer && racer->charIteractionStatus() == CharIteractionStatus::Boosting;
    return player->SharkModeEnabled() || boosting ? value * 999 : value;
}

bool UpgradeSpecAPI::PassiveIncomeOn() {
    return LegacySwitches::PassiveIncome() || UpgradeUIHandler::IsServedOn();
}

namespace {
// The whole text must be a non-negative number: "12x" fails because parsing stops before the end,
// and an empty text fails too. Falling back to now means no time away, so a damaged entry pays
// nothing.
std::int64_t ParseTicks(const std::string& text) {
    std::int64_t ticks = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, ticks);
    if (ec != std::errc() || ptr != end || ticks < 0) {
        engine::Log::Warning("UpgradeSpecAPI: the last entrance \"{}\" is not a time; read as now", text);
        return LocalClock::NowTicks();
    }
    return ticks;
}
}  // namespace

// Picks the income system and level, works out the coins for the time away and fills the claim
// popup. With the upgrade panel served on, the saved level counts; otherwise the alternative
// system runs at a fixed level 5.
void UpgradeSpecAPI::Awake() {
    if (!PassiveIncomeOn()) return;  // the claim popup keeps its scene state
    engine::Preferences& prefs = foundation::PrefsStore();
    const PassiveIncomeSystem* system = &passiveIncomeSystem;
    passiveIncomeSpec = std::make_unique<PassiveIncomeUpgradeSpec>();
    int level = 0;
    if (!UpgradeUIHandler::IsServedOn()) {
        const ABTestLoader* loader = ABTestLoader::Instance();
        const int first = loader ? loader->S2Config.FirstTimeAppearancePassiveIncome : 8;
        // The popup waits for a set race. With the default of 8, RaceNum 6 gives 7 < 8 and hides
        // it, while RaceNum 7 lets it through. The return comes before the last entrance is read
        // or a value is stored.
        if (DataManager::GetRaceSettings().RaceNum + 1 < first) {
            Show(claimPopup, false);
            return;
        }
        system = &passiveIncomeSystemAB;
        level = 5;
    } else {
        level = passiveIncomeSpec->GetUpgradeProgress();
    }
    const std::string key = UpgradeConst::KEY_PASSIVE_INCOME_TIME_VAL;
    const std::int64_t now = LocalClock::NowTicks();
    // The old time must be read before the next line overwrites it. With no saved time the player
    // counts as just arrived, so a first launch pays nothing.
    const std::int64_t last = prefs.HasKey(key) ? ParseTicks(prefs.GetString(key, "")) : now;
    prefs.SetString(key, std::to_string(now));
    // Written out at once, so the same time away is not counted again if the game ends abruptly.
    prefs.Flush();
    const int value = system->CalculateGold(last, level, percentage);
    passiveIncomeSpecValue() = value;
    if (value > 0) {
        if (ClaimButton* claim = claimButton.Get()) {
            if (claim->goldAmountText) claim->goldAmountText->SetText("Earned: " + std::to_string(value));
            if (claim->claimAmountText) claim->claimAmountText->SetText(std::to_string(value));
            if (claim->claimMultiplierAmountText)
                claim->claimMultiplierAmountText->SetText(std::to_string(system->multiplier * value));
            claim->SetCoinImageActive(percentage);
        }
        if (multiplierText) multiplierText->SetText("X" + std::to_string(system->multiplier));
        Show(claimPopup, true);
    } else {
        Show(claimPopup, false);
    }
    // Kept for Reward, so the rewarded claim uses the multiplier of the system chosen here.
    multiplier = system->multiplier;
}

// Moves the saved time to the end of the session, so time spent playing does not count as time
// away. If this does not run, the time saved in Awake stands.
void UpgradeSpecAPI::OnDestroy() {
    if (!PassiveIncomeOn()) return;
    engine::Preferences& prefs = foundation::PrefsStore();
    prefs.SetString(UpgradeConst::KEY_PASSIVE_INCOME_TIME_VAL, std::to_string(LocalClock::NowTicks()));
    prefs.Flush();
}

void UpgradeSpecAPI::OnEnable() {
    EventBus::OnRaceStart().Add(this, &UpgradeSpecAPI::InjectUpgradeSpecValues);
}

void UpgradeSpecAPI::OnDisable() {
    EventBus::OnRaceStart().RemoveAll(this);
}

// Takes the levels once at race start; one bought later counts from the next race start. The specs
// are read straight away and their results go to the hub.
void UpgradeSpecAPI::InjectUpgradeSpecValues() {
    glideSpec = std::make_unique<GlideUpgradeSpec>();
    damageSpec = std::make_unique<DamageUpgradeSpec>();
    glideSpecValue() = glideSpec->GetUpgradeProgress();
    const int damageLevel = damageSpec->GetUpgradeProgress();
    damageSpecValue() = damageLevel < 1 ? 0 : damageSystem.GetPercentageByProgress(damageLevel);
}

void UpgradeSpecAPI::Reward() {
    int& value = passiveIncomeSpecValue();
    // Works on a reference, so the hub's value itself grows: 240 with a multiplier of 3 becomes
    // 720 for the labels, the credit and later readers alike. Each call multiplies again, so a
    // claim must call this once.
    value *= multiplier;
    if (ClaimButton* claim = claimButton.Get()) {
        if (claim->goldAmountText) claim->goldAmountText->SetText("Earned: " + std::to_string(value));
        if (claim->claimAmountText) claim->claimAmountText->SetText(std::to_string(value));
    }
    Show(claimPopup, false);
    DataManager::AddCoins(value);
    Burst(coinParticles);
    // Comes after AddCoins because the count-up runs to the current balance and credits nothing
    // itself. Without a first-generation manager the coins are paid without the animation.
    if (UpgradeManager* manager = UpgradeManager::Instance()) manager->AnimateCoin(value);
}
