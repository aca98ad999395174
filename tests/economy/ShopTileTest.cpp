// A shop tile bound to a product id the catalogue does not hold (a content slip): it says so once
// and stays disabled, and a press on it buys nothing.
#include "EconomyFixture.hpp"
#include "economy/IAPShopItemWidget.hpp"
#include "economy/IAPShopManager.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"

namespace {

using economy_test::EconomyTest;

TEST_F(EconomyTest, ATileOfAnUnknownProductIsLoggedAndStaysDisabled) {
    E().CreateObject("Shop").AddComponent<IAPShopManager>();
    engine::GameObject& obj =
        Pelmar::UISystem::Builders::CreateElement(E(), "Tile", &root.canvas->GetTransform(), {300, 300});
    obj.SetActive(false);
    auto& tile = obj.AddComponent<IAPShopItemWidget>();
    tile.productId = "megapack";
    tile.button =
        &Pelmar::UISystem::Builders::CreateButton(E(), "Buy", &obj.GetTransform(), {200, 80}, {0, 0}, "");
    obj.SetActive(true);
    Frames(2);
    EXPECT_EQ(CountLines("no product megapack in the catalogue"), 1u);
    EXPECT_FALSE(tile.HasProduct());
    EXPECT_FALSE(tile.button->Interactable());
    tile.TryBuy();
    EXPECT_FALSE(IAPShopManager::Instance()->IsBusy());
    EXPECT_EQ(wallet->GetBalance(CurrencyType::Gems), 0);
}

}  // namespace
