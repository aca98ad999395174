// The shop tab in the window, used with the mouse as a player would: the shop tab of the bar opens
// it on the card packs, the coins counter's "+" scrolls it to the coins, a press on a coin pack
// pays for it with gems, and the picture holds the tiles' own texts. With FLOATRACE_KEEP_SHOP set
// to a folder (docs/), the pictures of the shop's top, middle and bottom and the shop's part of
// the UI dump are written there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/WindowRunner.hpp"
#include "economy/CurrencyManager.hpp"
#include "economy/IAPShopItemWidget.hpp"
#include "economy/IAPShopScreen.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/UiDump.hpp"
#include "engine/core/Engine.hpp"
#include "engine/data/DataDir.hpp"
#include "engine/data/Preferences.hpp"
#include "platform/PlatformSystem.hpp"
#include "render_gl/PngFile.hpp"
#include "ui/LoadingView.hpp"
#include "ui/UIManager.hpp"
#include "support/GameScenes.hpp"

namespace {

constexpr int kWidth = 540, kHeight = 960;

class ShopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("shop_window_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        {
            // A player at the fifth race (the shop is open) with some gems.
            engine::Preferences prefs(engine::Preferences::FileIn(engine::DataDir(dir.string())));
            prefs.SetString("RaceSettings", R"({"RaceNum":4})");
            prefs.SetInt("Currency_Balance_Gems", 130);
            prefs.Flush();
        }
        app::WindowRunOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.fixedClock = true;
        o.vsync = false;
        std::string error;
        window = app::WindowRunner::Open(o, error);
        ASSERT_NE(window, nullptr) << error;
        engine::EngineOptions eo;
        eo.seed = 3;
        game = std::make_unique<engine::Engine>(eo);
        game->SetSystem(std::make_unique<engine::Preferences>(
            engine::Preferences::FileIn(engine::DataDir(dir.string()))));
        platform::PlatformSettings settings;
        settings.dataDir = dir.string();
        settings.store.prices = {{"smallgems", "$0.99"},    {"mediumgems", "$4.99"},
                                 {"largegems", "$9.99"},    {"extralargegems", "$19.99"},
                                 {"smallskipits", "$0.99"}, {"mediumskipits", "$2.99"},
                                 {"largeskipits", "$7.99"}, {"extralargeskipits", "$14.99"}};
        // Skip-its on, so every section of the shop shows.
        settings.gameServices.remoteConfig = {{"SkipItsRemoteConfiguration", {{"IsEnabled", true}}}};
        platform::PlatformSystem::Install(*game, platform::MakeHeadlessPlatform(settings));
        testing_support::LoadGameScenes(*game);
        window->Attach(*game);
    }
    void TearDown() override {
        if (game) game->Quit();
        game.reset();
        window.reset();
        std::filesystem::remove_all(dir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window->Frame(*game));
    }
    // A left click at the middle of an element, through the window's own mouse events.
    void ClickOn(const engine::RectTransform& rt) {
        const engine::UiRect r = rt.ScreenRect();
        const int x = static_cast<int>(r.Center().x), y = kHeight - static_cast<int>(r.Center().y);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            Frames(1);
        }
        Frames(2);
    }
    engine::RectTransform& Find(const std::string& path) {
        engine::GameObject* obj = game->Find(path);
        EXPECT_NE(obj, nullptr) << path;
        return static_cast<engine::RectTransform&>(obj->GetTransform());
    }
    void Keep(const char* name) {
        const char* folder = std::getenv("FLOATRACE_KEEP_SHOP");
        if (!folder) return;
        int w = 0, h = 0;
        auto rgba = window->CaptureFrame(*game, w, h);
        std::string error;
        render_gl::PngFile::Write(std::string(folder) + "/" + name, render_gl::PngImage{w, h, rgba}, error);
    }

    std::filesystem::path dir;
    std::unique_ptr<app::WindowRunner> window;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(ShopWindow, TheShopIsUsedWithTheMouse) {
    // The shop tab, pressed as a player would once the menu is up (tried every half second
    // until the start-up's curtain has gone and the menu takes the press).
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    IAPShopScreen* shop = nullptr;
    for (int i = 0; i < 900 && !shop; ++i) {
        Frames(1);
        ui = Pelmar::UISystem::UIManager::Instance();
        const auto* curtain = game->FindObjectOfType<Pelmar::Common::View::LoadingView>(true);
        if (i % 30 != 29 || !ui || (curtain && curtain->IsShowing()) || !game->Find("NavigationBar/ShopTab"))
            continue;
        ClickOn(Find("NavigationBar/ShopTab"));
        shop = dynamic_cast<IAPShopScreen*>(ui->CurrentScreen());
    }
    ASSERT_NE(shop, nullptr) << "the shop tab opens the shop";
    Frames(5);
    Keep("window-shop-top.png");
    if (const char* folder = std::getenv("FLOATRACE_KEEP_SHOP")) {
        // The shop's part of the UI dump: every tile with its texts (a fixed-clock window run
        // dumps what a headless one does).
        std::istringstream dump(engine::DumpUi(*game));
        std::ofstream out(std::string(folder) + "/shop-tab-ui.txt");
        for (std::string line; std::getline(dump, line);)
            if (line.find("/IAPShopScreen") != std::string::npos) out << line << "\n";
    }

    // Every tile shows its number and its price or deal text.
    ASSERT_EQ(shop->iAPShopItemWidget.size(), 17u);
    for (const auto& tile : shop->iAPShopItemWidget) {
        EXPECT_FALSE(tile->quantityText->GetText().empty()) << tile->productId;
        const engine::Text* price = tile->priceText ? tile->priceText.Get() : tile->dealText.Get();
        ASSERT_NE(price, nullptr) << tile->productId;
        EXPECT_FALSE(price->GetText().empty()) << tile->productId;
    }

    // The gems counter's "+" shows the gem packs; the middle of the shop.
    ClickOn(Find("IAPShopScreen/CurrencyBar/GemsCounter/AddButton"));
    Keep("window-shop-middle.png");

    // The coins counter's "+" brings the coin packs into view; a press on one pays with gems.
    ClickOn(Find("IAPShopScreen/CurrencyBar/CoinsCounter/AddButton"));
    Keep("window-shop-bottom.png");
    IAPShopItemWidget* largeCoins = nullptr;
    for (const auto& tile : shop->iAPShopItemWidget)
        if (tile->productId == "largecoins") largeCoins = tile.Get();
    ASSERT_NE(largeCoins, nullptr);
    const engine::UiRect view = Find("IAPShopScreen/Scroll").ScreenRect();
    const engine::UiRect at =
        static_cast<engine::RectTransform&>(largeCoins->button->GetTransform()).ScreenRect();
    EXPECT_GT(at.Center().y, view.YMin()) << "the coin packs are scrolled into view";
    EXPECT_LT(at.Center().y, view.YMax());
    ClickOn(static_cast<engine::RectTransform&>(largeCoins->button->GetTransform()));
    EXPECT_EQ(CurrencyManager::Instance()->GetBalance(CurrencyType::Gems), 30);
    EXPECT_EQ(CurrencyManager::Instance()->GetBalance(CurrencyType::Coins), 3500);

    // The picture is the shop's: many colours, not a flat screen.
    int w = 0, h = 0;
    auto rgba = window->CaptureFrame(*game, w, h);
    std::set<int> colours;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4 * 7)
        colours.insert((rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4));
    EXPECT_GT(colours.size(), 30u);
}

}  // namespace
