#pragma once
// The shop tab: one vertical scroll view with a section each for card packs, skip-its, gems, deals
// and coins, filled with shop tiles. The screen keeps the shop tab's badge in step with the two
// deals, blocks every touch (its own and the navigation bar's) while a purchase runs, hides the
// skip-its section while skip-its are off, and scrolls to a currency's section when the currency
// bar's "+" opened it, else to the card packs one frame after opening.
#include <typeindex>
#include <vector>

#include "economy/CurrencyType.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/UIScreen.hpp"

class IAPShopItemWidget;
namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Pelmar::Features::MainMenu {

class IAPShopScreen : public Pelmar::UISystem::UIScreen {
public:
    IAPShopScreen() = default;
    IAPShopScreen(const IAPShopScreen& other);
    std::type_index Type() const override { return typeid(IAPShopScreen); }

    bool focusOnCurrency = false;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> cardsContainer, skipitsContainer, gemsContainer, dealsContainer,
        coinsContainer;
    std::vector<engine::Ref<IAPShopItemWidget>> iAPShopItemWidget;
    engine::Ref<engine::GameObject> inputsBlocker;

    // Scrolls to the section of a currency (skip-its, gems or coins; others scroll nowhere).
    void Focus(CurrencyType currencyType);
    // The default focus: the card packs, one frame later, unless a currency was focused meanwhile.
    void Focus();

    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    void Close(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    void OnGemsAvailabilityChanged(bool value);
    void OnCoinsAvailabilityChanged(bool value);
    void InputsBlocker(bool state);
    void RefreshWidgets();

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override;
    void OnOpened() override;
    void OnDestroy() override;

private:
    void SetBadge(bool on);
    bool m_Subscribed = false;
};

}  // namespace Pelmar::Features::MainMenu

using Pelmar::Features::MainMenu::IAPShopScreen;
