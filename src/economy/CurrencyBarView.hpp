#pragma once
// The wallet's bar at the top of a menu screen: one counter per currency. Each time the screen
// that shows it opens, the bar tells the wallet it is the one on screen (the fly-in aims at its
// icons) and shows the skip-its counter only while the skip-its feature is on.
#include <vector>

#include "economy/CurrencyBarItem.hpp"
#include "economy/CurrencyType.hpp"
#include "engine/core/Component.hpp"
#include "ui/UIView.hpp"

namespace Pelmar::Features::ShopCurrency {

class CurrencyBarView : public engine::Component {
public:
    CurrencyBarView() = default;
    CurrencyBarView(const CurrencyBarView& other);

    engine::Ref<Pelmar::UISystem::UIView> _parentView;  // found among the parents when unset
    std::vector<engine::Ref<CurrencyBarItem>> _currencyBarItems;
    engine::Ref<CurrencyBarItem> _skipItsBarItem;

    // The icon of the first counter of that currency; null, logged, when the bar has none.
    engine::Transform* GetIconTransform(CurrencyType currencyType) const;
    void SetAddButtonActive(bool value);
    void SetAddButtonActive(CurrencyType currencyType, bool value);
    void TryEnableSkipItsItem();
    void OnViewOpened();

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    CurrencyBarItem* ItemOf(CurrencyType currencyType) const;
};

}  // namespace Pelmar::Features::ShopCurrency
