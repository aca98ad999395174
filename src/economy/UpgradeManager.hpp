#pragma once
// The first-generation coin upgrades of the main menu: a panel of three buttons (glide, damage,
// passive income), each showing the upgrade's level, its stat now and at the next level and the
// next level's price, and buying that level for the legacy coins (DataManager). Some levels come
// free for a rewarded video: the first press of each button is free at once, a level priced 0 is
// a golden free offer, and when the player cannot afford an upgrade one button at a time carries
// the standard free offer. Each of the first three races points the player at one button with a
// hint. A bought level plays the upgrade sound, raises the upgrade events (UpgradePolishEvent) and
// an analytics event.
//
// Rules kept here:
// - The panel runs only while it is served on (OptimizationS2Config.Upgrade): otherwise the game's
//   cards and power-up upgrades have replaced it, and it hides (transparent, no taps) and turns
//   itself off at creation, so no check, timer or handler of it runs.
// - Levels are saved under "Glide", "Damage" and "PassiveIncome" and read with a default of 1;
//   level k's stat and price are entry k - 1 of its list, and a level past the list reads
//   (price -1, value -1): the last level shows its stat and the maximum look.
// - A count-up (AnimateCoin) shows coins that were already credited: it flies icons and counts the
//   coin label up to the balance, and credits nothing itself, so a claim pays once.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Event.hpp"
#include "foundation/base/SingletonMB.hpp"

class CoinAnimator;
class LegacyCoinLabel;
namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace UpgradeConst {
inline constexpr const char* KEY_GLIDE = "Glide";
inline constexpr const char* KEY_DAMAGE = "Damage";
inline constexpr const char* KEY_PASSIVE_INCOME = "PassiveIncome";
inline constexpr const char* KEY_PASSIVE_INCOME_TIME_VAL = "PassiveIncomeSpecLastEntrance";
}  // namespace UpgradeConst

struct UpgradeInfos {
    int price = 0;
    int value = 0;
    static UpgradeInfos GetNull() { return {-1, -1}; }
};

// A level list: entry k for level k + 1.
struct UpgradePricesListSO {
    std::vector<UpgradeInfos> prices;
    UpgradeInfos GetUpgradeInfosAtIndex(int index) const;
    // The price of level `index` + 1, the last entry's past the end; 0 for an empty list.
    int GetPriceAtIndex(int index) const;
};

struct UpgradeInfoManager {
    UpgradePricesListSO glidePrices, damagePrices, passiveIncomePrices;
};

struct ButtonInfos {
    ButtonInfos(int level, int currentInfo, int afterInfo, int price)
        : level(level), currentInfo(currentInfo), afterInfo(afterInfo), price(price) {}
    int level, currentInfo, afterInfo, price;
};

class UpgradeButton;

class UpgradeManager : public SingletonMB<UpgradeManager> {
public:
    enum class UpgradeType { Glide = 0, Damage = 1, PassiveIncome = 2, Null = 3, Speed = 4 };
    static const char* TypeName(UpgradeType type);

    UpgradeManager() = default;
    UpgradeManager(const UpgradeManager& other);
    void VisitRefs(engine::RefVisitor& visit) override;

    int glideLevel = 1, damageLevel = 1, passiveIncomeLevel = 1;
    float killHelperValue = 100;
    int lastMoney = 0;
    bool isStart = false;
    bool isFinishTube = false;
    engine::Ref<engine::GameObject> popup, popupButton;
    engine::Ref<engine::CanvasGroup> upgradeCanvasGroup;
    UpgradeInfoManager upgradeInfoManager;
    engine::Ref<UpgradeButton> gliderButton, damageButton, passiveIncomeButton;
    engine::Ref<engine::GameObject> tutorialMask;
    engine::Ref<CoinAnimator> coinAnimator;
    engine::Ref<engine::RectTransform> coinFrom, coinTo;
    // The legacy coins on screen, which a count-up runs up to the balance.
    engine::Ref<LegacyCoinLabel> coinLabel;
    int coinAnimationDivide = 10;
    float coinAnimationSpeed = 0.005f;  // one step a frame
    int coinAmount = 0;
    std::string _tutorialName;

    // Whether any generation of the coin upgrades is built in (the third always is).
    static bool GetUpgradeFeatureStatus();
    // Whether this panel runs: served on, and the upgrade status true.
    static bool IsServedOn();

    ButtonInfos GetButtonInfo(UpgradeType type, int index) const;
    UpgradeType GetCurrentStandartFree() const;
    void SaveStandartFree(UpgradeType type);
    // Flies coinAmount / coinAnimationDivide icons (5 to 250) to the coin label, then counts it up
    // to the balance (the coins were credited by the caller).
    void AnimateCoin(int coinAmount);
    void ShowUpgradeCanvas();
    void HideUpgradeCanvas();
    void CloseTutorialMask();
    void ResetAutoShop() { _tutorialName.clear(); }
    void CloseAllPopup();
    void CheckFlow();
    void OpenTutorialForAutoShop() { OnMainMenuShowHints(); }
    void CloseTutorialForAutoShop();
    void OnShowcaseShown() { OnStartButton(); }
    int GetGlideLevel() const { return glideLevel; }
    float GetKillHelperValue() const { return killHelperValue; }
    // The stored level of `type` (default 1).
    static int StoredLevel(UpgradeType type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ChangeActivityOfCanvasGroup(bool state);
    void OnStartButton();
    void OnMainMenuShowHints();
    bool ShowHintOnce(const char* key);
    engine::Routine FirstFrame();
    bool m_Subscribed = false;
};

class UpgradeButton : public engine::Component {
public:
    static constexpr const char* TOTAL_UPGRADE_KEY = "TOTALUPGRADES";

    UpgradeButton() = default;
    UpgradeButton(const UpgradeButton& other);
    void VisitRefs(engine::RefVisitor& visit) override;

    UpgradeManager::UpgradeType upgradeType = UpgradeManager::UpgradeType::Glide;
    engine::Ref<engine::GameObject> popup, statsBKG, statsBKGMax, maxImage, greenArrow, standartFree, goldenFree,
        trueFree;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> levelText, currentInfoText, afterInfoText, priceText;
    // The labels of the maximum look: the stat's name and its value.
    engine::Ref<engine::Text> maxNameText, maxValueText;
    bool isFreeButton = false;

    int TotalUpgrades() const;
    void SetTotalUpgrades(int value);

    // The button's press.
    void Upgrade();
    void FlowLogic(UpgradeButton* upgradeButtonSender);
    void CheckFlow() { FlowLogic(nullptr); }
    void CheckButtonStatus();
    void SetUI(const ButtonInfos& info);
    void SetButtonMax(int value);
    void SetGoldenFree();
    void SetStandartFree();
    void SetTrueFree();
    void DisableStandartFreeButtons();
    void DisableGoldenFreeButtons();
    void DisableTrueFreeButtons();
    void UpgradeSucces();
    void VideoCallback(bool success);
    void CheckRV(bool hasRV);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void DisableOffer(engine::Ref<engine::GameObject>& badge);
    void SetFreeOffer(engine::Ref<engine::GameObject>& badge);
    void CountTo(engine::Text* label, int end);
    engine::Routine FirstFlow();
    bool m_Subscribed = false;
    engine::EventToken m_RvToken;
};
