#pragma once
// The second generation of the menu's coin upgrades and the passive income that comes with it.
// Three upgrades (glide, damage, passive income) keep a level each; the panel (UpgradeUIHandler)
// shows one button per upgrade that buys the next level for the coins of a price list, or offers it
// for a rewarded video every few levels or when the coins are short. The passive income pays coins
// for the minutes the player was away: when UpgradeSpecAPI starts, a claim popup offers them, and
// a multiplier button offers a multiple after a rewarded video.
//
// Rules kept here:
// - The panel runs while served on (OptimizationS2Config.UpgradeV2); the passive income while
//   served on (OptimizationS2Config.PassiveIncome: a fixed level-5 income from the served first
//   race on) or with the panel (the passive-income upgrade's own level).
// - Levels are saved under "Glide", "Damage" and "PassiveIncome" and counted from 0 here.
// - Coins are the data manager's legacy coins, the balance taken as a whole number.
// - The last entrance is saved as local-clock ticks (100 ns since year 1) in decimal text; a text
//   that is not a number reads as now, so a damaged save never pays for centuries away.
// - An income whose shortest and longest absence are the same minute fills 100% from that minute
//   on (never a division by zero).
// - A claim pays once: the multiplied claim credits the multiplied amount and its count-up only
//   shows it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class IUpgradeSpec {
public:
    virtual ~IUpgradeSpec() = default;
    virtual void UpgradeSpec() = 0;
    virtual int GetUpgradeProgress() = 0;
};

class GlideUpgradeSpec : public IUpgradeSpec {
public:
    void UpgradeSpec() override;
    int GetUpgradeProgress() override;
};
class DamageUpgradeSpec : public IUpgradeSpec {
public:
    void UpgradeSpec() override;
    int GetUpgradeProgress() override;
};
class PassiveIncomeUpgradeSpec : public IUpgradeSpec {
public:
    void UpgradeSpec() override;
    int GetUpgradeProgress() override;
};

struct DamageSystem {
    float startingDamage = 10;
    float increaseAmount = 5;
    float GetPercentageByProgress(int level) const;
};

struct PassiveIncomeSystem {
    float startingGoldPerMinute = 2;
    float increaseAmount = 1;
    float maxTimeInMinutes = 120;
    float minTimeInMinutes = 5;
    int multiplier = 3;
    // Coins earned since `lastEnteranceTime` (ticks) at level `i`; `percentage` how full the
    // absence is.
    int CalculateGold(std::int64_t lastEnteranceTime, int i, int& percentage) const;
};

struct UpgradeSpecPricesList {
    std::vector<int> prices;
    // Levels past the end keep the last price; an empty list prices nothing at 0.
    int GetPriceAtIndex(int level) const;
};

struct UpgradeSpecSettings {
    int rewardedVideoCount = 3;
};

class UpgradeSpecButtonController;

namespace UpgradeSpecEvents {
enum class ButtonType { Damage = 0, PassiveIncome = 1, Glide = 2 };
engine::Event<ButtonType>& OnUpgradePerformed();
engine::Event<>& OnLazyInitialization();
engine::Event<>& OnNewCoinsAdded();
void CallUpgradePerformed(ButtonType type);
void CallLazyInitialization();
void CallNewCoinsAdded();
}  // namespace UpgradeSpecEvents

class UpgradeSpecButtonView {
public:
    UpgradeSpecButtonView(engine::Text* coinText, engine::Text* lvlText, engine::Image* coinImage,
                          engine::Image* videoImage_NotEnoughMoney, engine::Image* videoImage_IsSameIndex,
                          engine::Button* btn);
    void SetButtonStatus(bool isEnabled, int coinAmount, int selfLevel);
    void SetRVView(int selfLevel, bool isSameIndex);

private:
    engine::Ref<engine::Text> m_CoinText, m_LvlText;
    engine::Ref<engine::Image> m_CoinImage, m_VideoNotEnough, m_VideoSameIndex;
    engine::Ref<engine::Button> m_Button;
};

class UpgradeSpecChecker {
public:
    IUpgradeSpec* Upgrade = nullptr;
    const UpgradeSpecPricesList* priceList = nullptr;
    int totalUserMoney = 0;
    void InjectValues(IUpgradeSpec* upgrade, const UpgradeSpecPricesList* prices, int money);
    bool CanUpgrade() const;
};

namespace UpgradeSpecFactory {
std::unique_ptr<IUpgradeSpec> CreateUpgradeSpec(UpgradeSpecEvents::ButtonType type);
std::unique_ptr<UpgradeSpecButtonView> CreateButtonView(engine::Text* coinText, engine::Text* lvlText,
                                                        engine::Image* coinImage,
                                                        engine::Image* videoImage_NotEnoughMoney,
                                                        engine::Image* videoImage_IsSameIndex, engine::Button* btn);
std::unique_ptr<UpgradeSpecChecker> CreateChecker();
}  // namespace UpgradeSpecFactory

class UpgradeSpecButtonController : public engine::Component {
public:
    using ButtonType = UpgradeSpecEvents::ButtonType;
    UpgradeSpecButtonController() = default;
    UpgradeSpecButtonController(const UpgradeSpecButtonController& other);
    void VisitRefs(engine::RefVisitor& visit) override;

    ButtonType upgradeType = ButtonType::Glide;
    UpgradeSpecPricesList priceList;
    UpgradeSpecSettings settings;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> coinText, lvlText;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> coinImage, videoImage_NotEnoughMoney, videoImage_IsSameIndex;

    int lastMoney = 0;
    bool isRV = false;
    bool hasEnoughMoney = false, isSameUpgradeType = false, IsRVAvailable = false, isSameIndex = false;

    IUpgradeSpec* Upgrade() const { return m_Upgrade.get(); }
    void OnClick();
    void Init();
    void CheckButtonStatus(ButtonType performed);
    void VideoCallback(bool success);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::unique_ptr<IUpgradeSpec> m_Upgrade;
    std::unique_ptr<UpgradeSpecButtonView> m_View;
    std::unique_ptr<UpgradeSpecChecker> m_Checker;
};

class UpgradeUIHandler : public engine::Component {
public:
    UpgradeUIHandler() = default;
    UpgradeUIHandler(const UpgradeUIHandler& other);
    void VisitRefs(engine::RefVisitor& visit) override;

    engine::Ref<engine::GameObject> UpgradeCanvas;
    engine::Ref<UpgradeSpecButtonController> gliderButton, damageButton, passiveIncomeButton;
    engine::Ref<engine::GameObject> tutorialMask;
    bool isStart = false;

    static bool IsServedOn();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStartButton();
    void OnMainMenuShow();
};

struct SpriteList {
    int index = 0;
    int percentage = 0;
};

class ClaimButton : public engine::Component {
public:
    ClaimButton() = default;
    ClaimButton(const ClaimButton& other);
    void VisitRefs(engine::RefVisitor& visit) override;

    engine::Ref<engine::Text> goldAmountText, claimAmountText, claimMultiplierAmountText;
    engine::Ref<engine::GameObject> rewardedClaimButton;
    std::vector<SpriteList> objectList;
    std::vector<engine::Ref<engine::GameObject>> objects;
    bool isMultiplierAvailable = false;
    engine::Ref<engine::GameObject> coinParticles;

    void Claim();
    void SetCoinImageActive(int percentage);

protected:
    void Update() override;
};

class UpgradeSpecAPI;

class ClaimRewardedButton : public engine::Component {
public:
    ClaimRewardedButton() = default;
    ClaimRewardedButton(const ClaimRewardedButton& other) : Component(other), upgradeSpecAPI(other.upgradeSpecAPI) {}
    void VisitRefs(engine::RefVisitor& visit) override;

    engine::Ref<UpgradeSpecAPI> upgradeSpecAPI;
    engine::Event<bool> onReward;

    void Claim();
    void Reward(bool onComplete);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::EventToken m_Token = 0;
};

class UpgradeSpecAPI : public engine::Component {
public:
    UpgradeSpecAPI() = default;
    UpgradeSpecAPI(const UpgradeSpecAPI& other);
    void VisitRefs(engine::RefVisitor& visit) override;

    // The values handed to the race, kept per engine.
    static int& glideSpecValue();
    static float& damageSpecValue();
    static int& passiveIncomeSpecValue();

    std::unique_ptr<IUpgradeSpec> glideSpec, damageSpec, passiveIncomeSpec;
    DamageSystem damageSystem;
    PassiveIncomeSystem passiveIncomeSystem, passiveIncomeSystemAB;
    engine::Ref<engine::GameObject> claimPopup;
    engine::Ref<ClaimButton> claimButton;
    engine::Ref<engine::Text> multiplierText;
    engine::Ref<engine::GameObject> coinParticles;
    int multiplier = 1;
    int percentage = 0;

    static int GetGlideSpecProgress() { return glideSpecValue(); }
    static float GetDamageSpecProgress();
    static int GetPassiveIncomeSpecProgress() { return passiveIncomeSpecValue(); }
    // Whether the passive income runs.
    static bool PassiveIncomeOn();

    void InjectUpgradeSpecValues();
    void Reward();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
