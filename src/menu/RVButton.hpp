#pragma once
// The look of a button that pays a reward after a rewarded video (the owning screen handles the
// click, through the skip-its entry). Available: interactable, opaque, with the skip-it icon while
// the player holds skip-its, else the video icon. Loading: not interactable, half transparent, a
// spinning loading icon until a video or a skip-it is there. Each time the button is shown it tells
// the game services that the video button of its placement was displayed.
//
// When the last skip-it is spent, the button's own check of the video comes after the skip-its
// event (it subscribes to the wallet after the skip-its manager has), so a loaded video keeps the
// button usable. The spin ends when the button becomes available or is destroyed.
#include <string>

#include "economy/CurrencyType.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/core/Component.hpp"

namespace Pelmar::Common::Utils {

class RVButton : public engine::Component {
public:
    RVButton() = default;
    RVButton(const RVButton& other);

    engine::Ref<engine::Button> _button;
    bool _isRVLoaded = false;
    float _rotationSpeed = 75.0f;
    engine::Vec3 _defaultIconRotation{0, 0, 0};
    std::string _placementId;
    engine::Ref<engine::Image> _rvImage;
    std::string _rvIcon;
    std::string _skipItIcon;
    std::string _loadingIcon;

    void OnRVLoaded(bool isLoaded);
    void OnRewardedVideoLoadedOrSkipItAvailable(bool isLoaded) { OnRVLoaded(isLoaded); }
    void OnCurrencyBalancedChanged(CurrencyType currencyType, int quantity, engine::Transform* origin);
    void ApplyTransparency(float alpha);
    void ApplySkipItOrRvIcon();
    void ApplyIcon(const std::string& icon);
    void RotateLoadingIcon();

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine Spin();
    SkipItsManager::Subscription m_Availability;
    engine::EventToken m_VideoLoaded = 0;
    bool m_WalletListened = false;
};

}  // namespace Pelmar::Common::Utils
