#pragma once
// The shop tab's screen. For now it holds only what the menus need of it: its place in the
// navigation bar and the section it was asked to show (the currency bar's "+" buttons focus the
// section of their currency). The catalogue, deals and tiles come with the shop itself.
#include <typeindex>

#include "economy/CurrencyType.hpp"
#include "ui/UIScreen.hpp"

class IAPShopScreen : public Pelmar::UISystem::UIScreen {
public:
    IAPShopScreen() = default;
    IAPShopScreen(const IAPShopScreen&) = default;
    std::type_index Type() const override { return typeid(IAPShopScreen); }

    void Focus(CurrencyType currencyType) { focusedSection = currencyType; }
    CurrencyType focusedSection = CurrencyType::None;
};
