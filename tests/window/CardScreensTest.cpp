// The cards as the window draws them: every tile of the card tab shows its card's own model, a
// pack opening shows the revealed card large over the pack, and racers ride in the looks of
// their cards. FLOATRACE_CARD_SHOTS=<folder> keeps the pictures: the docs' window-cards.png,
// window-pack.png and window-racers.png are made so (FLOATRACE_CARD_SHOTS=docs under Xvfb).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/WindowRunner.hpp"
#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/data/DataDir.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/Camera.hpp"
#include "meta/CardManager.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "meta/CardPackView.hpp"
#include "meta/CardScreen.hpp"
#include "meta/CardView.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "platform/PlatformSystem.hpp"
#include "flow/GameManager.hpp"
#include "render_gl/PngFile.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/UIManager.hpp"
#include "support/GameScenes.hpp"

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the bottom up
    // Coarse colours (4 bits a channel) inside a screen rectangle.
    std::set<int> Colours(engine::UiRect r) const {
        std::set<int> out;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(height, static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(width, static_cast<int>(r.x + r.width));
                 ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                out.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        return out;
    }
};

class CardScreens : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("card_screens_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        app::WindowRunOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.fixedClock = true;
        o.vsync = false;
        std::string error;
        window = app::WindowRunner::Open(o, error);
        ASSERT_NE(window, nullptr) << error;
        engine::EngineOptions eo;
        eo.seed = 11;
        game = std::make_unique<engine::Engine>(eo);
        auto prefs = std::make_unique<engine::Preferences>(engine::Preferences::FileIn(engine::DataDir(dir.string())));
        // A player a few races in: the cards tab, the floaties and the gliders of the cards are open.
        prefs->SetString("RaceSettings", R"({"RaceNum":4,"EnvironmentProgress":4})");
        game->SetSystem(std::move(prefs));
        platform::PlatformSettings settings;
        settings.dataDir = dir.string();
        platform::PlatformSystem::Install(*game, platform::MakeHeadlessPlatform(settings));
        // The window's size from the start; the window itself draws only the frames looked at.
        game->GetInput().SetScreen(kWidth, kHeight, game->GetInput().Dpi());
        testing_support::LoadGameScenes(*game);
        ASSERT_TRUE(testing_support::RunUntilRaceReady(*game));
    }
    void TearDown() override {
        if (game) game->Quit();
        game.reset();
        window.reset();
        std::filesystem::remove_all(dir);
    }
    // Steps, undrawn: only the frame looked at is drawn.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) game->Step();
    }
    Picture Shot(const char* name) {
        window->Attach(*game);
        EXPECT_TRUE(window->Frame(*game));
        Picture pic;
        pic.rgba = window->CaptureFrame(*game, pic.width, pic.height);
        if (const char* keep = std::getenv("FLOATRACE_CARD_SHOTS")) {
            std::string error;
            render_gl::PngFile::Write((std::filesystem::path(keep) / name).string(),
                                      render_gl::PngImage{pic.width, pic.height, pic.rgba}, error);
        }
        return pic;
    }

    std::filesystem::path dir;
    std::unique_ptr<app::WindowRunner> window;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(CardScreens, EachTileOfTheCardTabShowsItsOwnModel) {
    using namespace Pelmar::Features::Cards;
    // A collection under way: three riders owned (one of them levelled up), two still locked.
    CardManager* cards = CardManager::Instance();
    cards->GetCardData("character_2")->AddCardCount(4);
    cards->GetCardData("character_2")->Upgrade();
    cards->GetCardData("character_3")->AddCardCount(1);
    cards->SelectCard("character_2");
    Pelmar::UISystem::Navigation::NavigationBar::Instance()->OpenTab<CardScreen>();
    Steps(60);
    const Picture pic = Shot("window-cards.png");
    auto* screen = Pelmar::UISystem::UIManager::Instance()->GetScreen<CardScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->_characterCardViews.size(), 5u);
    std::set<std::set<int>> pictures;
    int seen = 0;
    for (const auto& tile : screen->_characterCardViews) {
        const engine::UiRect r = tile->_previewImage->GetComponent<engine::RectTransform>()->ScreenRect();
        if (r.y < 0 || r.y + r.height > kHeight) continue;  // scrolled out of the view
        ++seen;
        const std::set<int> colours = pic.Colours(r);
        EXPECT_GT(colours.size(), 25u) << tile->Card()->Settings._name << ": a shaded model, not a flat box";
        pictures.insert(colours);
    }
    EXPECT_GE(seen, 3);
    EXPECT_EQ(static_cast<int>(pictures.size()), seen) << "no two cards look alike";
}

TEST_F(CardScreens, APackOpeningShowsTheRevealedCardLargeOverThePack) {
    auto* screen = Pelmar::UISystem::UIManager::Instance()->OpenScreen<CardPackOpeningScreen>();
    ASSERT_NE(screen, nullptr);
    screen->StartCardPackSequence(CardPack("endlevelcardpacks", 5), ScreenPlacement::endLevel, nullptr);
    // Until the second card stands large, its shine swept.
    for (int i = 0; i < 60 * 20 && !(screen->cardCount == 1 && screen->cardClone &&
                                      !screen->cardClone->_revealOverlay->GetGameObject().ActiveSelf());
         ++i)
        game->Step();
    ASSERT_TRUE(screen->cardClone);
    const Picture pic = Shot("window-pack.png");
    EXPECT_GT(screen->cardClone->RectTransform()->ScreenRect().height, kHeight / 3.0f) << "shown large";
    const engine::UiRect card = screen->cardClone->_previewImage->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GT(pic.Colours(card).size(), 25u) << "the revealed card's model";
    // The pack, projected beside the grid, in the end-of-cup skin (red).
    const engine::UiRect packRect = screen->pack->packVisuel->ScreenRect();
    int red = 0;
    for (int y = static_cast<int>(packRect.y); y < static_cast<int>(packRect.y + packRect.height); ++y)
        for (int x = static_cast<int>(packRect.x); x < static_cast<int>(packRect.x + packRect.width); ++x) {
            if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) continue;
            const std::uint8_t* p = &pic.rgba[(static_cast<std::size_t>(y) * pic.width + x) * 4];
            red += p[0] > 150 && p[1] < 90 && p[2] < 100;
        }
    EXPECT_GT(red, 400);
}

TEST_F(CardScreens, RacersRideInTheLooksOfTheirCards) {
    GameManager::Instance()->GameStartBtn();
    // Past the countdown, with the bots just ahead.
    Steps(60 * 4 + 20);
    const Picture pic = Shot("window-racers.png");
    (void)pic;
    // The player's and the bots' riders are card models; several different ones are on the track.
    std::set<std::string> looks;
    auto lookOf = [](CharController* racer) -> std::string {
        CharVisualController* visual = racer ? racer->charVisualController.Get() : nullptr;
        HumanoidController* skin = visual ? visual->humanoidController.Get() : nullptr;
        return skin ? skin->GetGameObject().Name() : std::string();
    };
    const std::string player = lookOf(PlayerController::Instance()->characterController.Get());
    EXPECT_NE(player.find("CardModel_char_"), std::string::npos) << player;
    looks.insert(player);
    for (BotController* bot : BotManager::Instance()->botControllers) looks.insert(lookOf(bot->characterController.Get()));
    EXPECT_GE(looks.size(), 3u);
}

}  // namespace
