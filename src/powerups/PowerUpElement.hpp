#pragma once
// The older upgrade panel of one power-up, from before the wallet: it sells the power-up's levels
// for the legacy coins or for a rewarded video, keeps its level under "PUv2" + the power-up's name,
// and, while the older panel is served on (OptimizationS1Config.Powerups), gives the race the
// power-up's value in place of the power-ups tab. Five elements (freeze, life buoy, rubber ducks,
// electric sparks, giant) sit on the power-up manager's view canvas.
//
// Rules kept here:
// - Level 0 is the first entry of the level list; the value is the sum of the amounts of the
//   levels up to the saved one; the last level sells nothing (its next price reads -1).
// - The progress bar's fill is level / (levels - 1), and full for a list of one level (never a
//   division by zero).
// - A watched video raises the level by one without any coin check; this path offers no skip-its.
#include <string>
#include <vector>

#include "economy/PowerUpData.hpp"
#include "economy/PowerUpKinds.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/render/AudioClip.hpp"

namespace engine {
class Button;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

class PowerUpElement : public engine::Component {
public:
    PowerUpElement() = default;
    PowerUpElement(const PowerUpElement& other);
    void VisitRefs(engine::RefVisitor& visit) override;

    std::vector<ElementLevelValues> elementLevelValues;
    PowerUpType powerUpType = PowerUpType::Freezer;
    engine::Ref<engine::GameObject> _notificaitonPopup;
    engine::Ref<engine::Button> _levelupButton, _rvButton;
    engine::Ref<engine::Text> _priceText, _infoText, _currentValueText;
    engine::Ref<engine::Image> _progressBar;
    std::string _valueType;
    engine::Ref<engine::GameObject> _maxPanel;
    engine::AudioClipRef _upgradeClip;
    engine::Ref<engine::ParticleSystem> OnActivatingVFX;
    int level = 0;

    int UpgradeCount() const { return static_cast<int>(elementLevelValues.size()); }
    std::string powerUpPrefs() const;
    int Level();
    void SetLevel(int value);

    void Init();
    ElementLevelValues GetNextUpgrade();
    float GetCurrentPowerUpValue();
    bool IsMaxLevel();
    bool HasEnoughMoney();
    void ButtonStatControl();
    bool HasPopup();
    void EnableRVButton(bool isEnabled);
    void Popup(bool isVisible);
    void LevelUp();
    void LevelUpWithRV();
    void WatchRV();
    void VideoCallback(bool flag);
    void SuccesUpgradeEffect();
    void OnMoneyEarned();

    // Whether the older panel is served on.
    static bool IsServedOn();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Routine FirstFrame();
};
