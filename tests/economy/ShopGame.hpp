#pragma once
// The whole game in a test engine, with the player's progress on disk in a temporary folder (so a
// test can stop the game and start it again on the same save, as a player would) and the desktop
// platform behind the recording doubles: the store and the adverts answer as the settings say.
// Progress is written before the game starts (race number, balances, any saved key), the way an
// earlier session would have left it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "economy/CurrencyManager.hpp"
#include "economy/IAPShopItemWidget.hpp"
#include "economy/IAPShopManager.hpp"
#include "economy/IAPShopScreen.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/data/Preferences.hpp"
#include "platform/PlatformSystem.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/LoadingView.hpp"
#include "ui/UIManager.hpp"

namespace economy_test {

class ShopGame : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("shop_game_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        settings.dataDir = dir.string();
        settings.store.prices = {{"smallgems", "$0.99"},    {"mediumgems", "$4.99"},
                                 {"largegems", "$9.99"},    {"extralargegems", "$19.99"},
                                 {"smallskipits", "$0.99"}, {"mediumskipits", "$2.99"},
                                 {"largeskipits", "$7.99"}, {"extralargeskipits", "$14.99"}};
        // The fifth race: the shop tab is open.
        Save("RaceSettings", std::string(R"({"RaceNum":4})"));
    }
    void TearDown() override {
        // A failure shows what the game said last.
        if (HasFailure()) {
            const auto lines = LogLines().Lines();
            for (std::size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i)
                std::fprintf(stderr, "  log: %s\n", lines[i].text.c_str());
        }
        m_Engine.reset();
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // A saved key as an earlier session left it (before Boot).
    void Save(const std::string& key, int value) { m_Ints[key] = value; }
    void Save(const std::string& key, const std::string& value) { m_Texts[key] = value; }

    // Starts the game on the save and runs it to the menu, the curtain lifted.
    void Boot() {
        m_Booted = true;
        {
            engine::Preferences prefs(engine::Preferences::FileIn(dir));
            for (const auto& [k, v] : m_Ints) prefs.SetInt(k, v);
            for (const auto& [k, v] : m_Texts) prefs.SetString(k, v);
            prefs.Flush();
            m_Ints.clear();
            m_Texts.clear();
        }
        E().SetSystem(std::make_unique<engine::Preferences>(engine::Preferences::FileIn(dir)));
        calls = platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform(settings)).Get().calls;
        if (beforeScenes) beforeScenes();
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        // The start-up's curtain comes down once the game is interactive.
        bool seen = false;
        for (int i = 0; i < 600; ++i) {
            seen = seen || CurtainUp();
            if ((seen && !CurtainUp()) || (!seen && i > 300)) break;
            Frames(1);
        }
    }
    // Boot the first time; later, quit the game (everything saved) and start it again on the same
    // save.
    void Start() { m_Booted ? Restart() : Boot(); }
    void Restart() {
        E().Quit();
        m_Engine.reset();
        engine::EngineOptions options;
        options.seed = 12345;
        m_Engine = std::make_unique<engine::Engine>(options);
        Boot();
    }
    bool CurtainUp() {
        const auto* curtain = E().FindObjectOfType<Pelmar::Common::View::LoadingView>();
        return curtain && curtain->IsShowing();
    }

    bool Click(const std::string& path) {
        const bool clicked = E().GetSystem<engine::EventSystem>().ClickObject(path);
        Frames(1);
        return clicked;
    }
    IAPShopScreen* OpenShop() {
        Click("NavigationBar/ShopTab");
        Frames(2);
        return Shop();
    }
    IAPShopScreen* Shop() {
        return dynamic_cast<IAPShopScreen*>(Pelmar::UISystem::UIManager::Instance()->CurrentScreen());
    }
    IAPShopItemWidget* Tile(const std::string& productId) {
        for (IAPShopItemWidget* tile : E().FindObjectsOfType<IAPShopItemWidget>(true))
            if (tile->productId == productId) return tile;
        return nullptr;
    }
    // A press on a tile's button, through the canvas.
    bool Buy(const std::string& productId) { return Click("Tile_" + productId + "/BuyButton"); }
    int Balance(CurrencyType type) { return CurrencyManager::Instance()->GetBalance(type); }
    bool Busy() { return IAPShopManager::Instance()->IsBusy(); }

    std::filesystem::path dir;
    platform::PlatformSettings settings;
    std::shared_ptr<platform::CallJournal> calls;
    std::function<void()> beforeScenes;

private:
    bool m_Booted = false;
    std::map<std::string, int> m_Ints;
    std::map<std::string, std::string> m_Texts;
};

}  // namespace economy_test
