#pragma once
// One upgrade widget of the power-ups tab: a power-up's level list, the level the player owns
// (saved under "PowerUp" + the kind's name), and the buttons that buy the next level with coins
// or, when coins are short, with a rewarded video or a skip-it. The race reads the summed amount
// of the owned levels through GetCurrentPowerUpValue.
//
// Rules kept here:
// - Level L owns levels 0 to L of the list; L + 1 at or past the list's end is maxed out, and so
//   is an empty list (there is nothing to buy). The race value sums the owned levels that exist.
// - A level whose own price is 0 is passed at once on the widget's first frame.
// - The served level list (PowerUpsRemoteConfiguration) is laid over the built-in one when the widget
//   is created, and at the latest when the race first asks for the widget's value
//   (ApplyServedLevels, once): the race reads the served levels whether or not the tab was opened.
// - The level key is written with the store's plain write; the first-upgrade flag saves at once.
// - Every layout object is optional: a widget built without one skips what it would show there.
#include <memory>
#include <string>

#include "economy/CurrencyType.hpp"
#include "economy/PowerUpData.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/save/PlayerPrefsVar.hpp"

namespace engine {
class Image;
class Text;
class Button;
class ParticleSystem;
class RectTransform;
}  // namespace engine
namespace Pelmar::Common::Utils {
class Grayscale;
}

class PowerUpWidget : public engine::Component {
public:
    PowerUpWidget() = default;
    PowerUpWidget(const PowerUpWidget& other);

    PowerUpData powerUpData;
    PowerUpType powerUpType = PowerUpType::Freezer;
    PowerUpEnum powerUpShowItemType = PowerUpEnum::Freeze;
    engine::Ref<engine::GameObject> lockObject;
    engine::Ref<engine::RectTransform> descriptionTransform, fillBarTransform;
    engine::Ref<engine::Image> fillBarImage;
    engine::Ref<engine::Text> fillBarText, effectText, priceText, rvEffectText;
    engine::Ref<engine::Button> upgradeButton, rvUpgradeButton;
    engine::Ref<engine::ParticleSystem> upgradeParticleSystem;
    engine::Ref<Pelmar::Common::Utils::Grayscale> grayscale, upgradeButtonGrayscale;
    float maxedOutOffsetY = 60;
    float descriptionTransformAnchoredPositionY = 0, fillBarTransformAnchoredPositionY = 0;

    engine::Event<> UpgradeCanBeBought;
    engine::Event<> UpgradeBought;

    PowerUpType PowerUpType_() const { return powerUpType; }
    PowerUpEnum PowerUpShowItemType() const { return powerUpShowItemType; }
    bool IsFirstUpgrade() const { return !isFirstUpgrade || isFirstUpgrade->Value(); }

    // "PowerUp" + the kind's name.
    std::string powerUpPlayerPrefsKey() const;
    int currentLevel() const;
    void SetCurrentLevel(int level);
    int NextLevel() const { return currentLevel() + 1; }

    float GetCurrentPowerUpValue() const { return TotalAmountForCurrentLevel(); }
    float TotalAmountForCurrentLevel() const;
    bool IsMaxedOut() const;
    bool HasEnoughCoinsToBuyNextUpgrade() const;
    bool IsFirstUpgradeFree() const {
        return !powerUpData.PowerUpLevels.empty() && powerUpData.PowerUpLevels[0].price == 0;
    }
    std::string UnitText() const;
    const std::string& GetConfigurationJson() const;
    // Lays the served level list over the built-in one, once.
    void ApplyServedLevels();

    void TryUpgrade();
    void TryRVUpgrade();
    void OnRvWatched(bool success);
    void Upgrade();
    void RefreshWidget();
    void RefreshFillBar();
    void RefreshUpgradeButton();
    void SetButtonUpgradeTexts(int level);
    void SetMaxedOutWidget();
    void UnlockWidget();
    void LockWidget();
    void SetButtonActive(bool value);
    void DoSuccessfulBuyFeedbackSequence();
    void OnCurrencyBalanceChanged(CurrencyType type, int change, engine::Transform* origin);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::unique_ptr<PlayerPrefsVars::PlayerPrefsBool> isFirstUpgrade;
    bool m_ServedApplied = false;
    engine::EventToken m_BalanceToken = 0;
    bool m_Subscribed = false;
};
