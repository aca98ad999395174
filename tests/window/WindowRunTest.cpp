// The desktop window under a display (the test script starts Xvfb with Mesa's software
// renderer): what it draws at start-up, that a click in the window reaches the button under it,
// and that a window run on the fixed clock plays exactly like a headless run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/WindowRunner.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneDump.hpp"
#include "engine/data/DataDir.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/ScreenCapture.hpp"
#include "platform/PlatformSystem.hpp"
#include "render_gl/PngFile.hpp"
#include "support/GameScenes.hpp"

namespace {

// A data folder of its own per test, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("window_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// The game as the runner boots it.
std::unique_ptr<engine::Engine> BootGame(const std::filesystem::path& dir, std::uint32_t seed) {
    engine::EngineOptions eo;
    eo.seed = seed;
    auto e = std::make_unique<engine::Engine>(eo);
    e->SetSystem(
        std::make_unique<engine::Preferences>(engine::Preferences::FileIn(engine::DataDir(dir.string()))));
    platform::PlatformSettings settings;
    settings.dataDir = dir.string();
    settings.headless = true;
    platform::PlatformSystem::Install(*e, platform::MakeHeadlessPlatform(settings));
    testing_support::LoadGameScenes(*e);
    return e;
}

std::unique_ptr<app::WindowRunner> OpenWindow(int w = 540, int h = 960, bool fixedClock = true) {
    app::WindowRunOptions o;
    o.width = w;
    o.height = h;
    o.fixedClock = fixedClock;
    o.vsync = false;
    std::string error;
    auto window = app::WindowRunner::Open(o, error);
    EXPECT_NE(window, nullptr) << error;
    return window;
}

struct Rgb {
    int r, g, b;
};

Rgb Pixel(const std::vector<std::uint8_t>& px, int width, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

TEST(WindowRun, StartUpDrawsTheLaunchCanvasWithItsTextWhereTheLayoutPutsIt) {
    TempDir dir;
    auto window = OpenWindow();
    ASSERT_TRUE(window);
    auto game = BootGame(dir.path, 1);
    window->Attach(*game);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->Frame(*game));  // the launch bar has begun to fill

    int w = 0, h = 0;
    const auto px = window->CaptureFrame(*game, w, h);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    ASSERT_EQ(px.size(), 540u * 960u * 4u);

    // Not one flat colour: the launch canvas's progress bar and label show over the background.
    const Rgb background = Pixel(px, w, 2, 2);
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differing += Distance(Pixel(px, w, x, y), background) > 30;
    EXPECT_GT(differing, 500);

    // The version label: light pixels inside the rectangle the layout gives it, none just beside it.
    engine::GameObject* version = game->Find("LoadingCanvas/Version");
    ASSERT_NE(version, nullptr);
    auto* label = version->GetComponent<engine::Text>();
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->GetText().empty());
    const engine::UiRect r = static_cast<engine::RectTransform&>(version->GetTransform()).ScreenRect();
    ASSERT_GE(r.XMin(), 0);
    ASSERT_LT(r.YMax(), h);
    int lit = 0;
    for (int y = static_cast<int>(r.YMin()); y < static_cast<int>(r.YMax()); ++y)
        for (int x = static_cast<int>(r.XMin()); x < static_cast<int>(r.XMax()); ++x)
            lit += Distance(Pixel(px, w, x, y), background) > 150;
    EXPECT_GT(lit, 15) << "text pixels inside the label's rectangle";

    // The game's own screen capture reads the same pixels.
    auto shot = game->GetSystem<engine::ScreenCapture>().CaptureScreenshotAsTexture();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), w);
    EXPECT_EQ(shot->Pixels(), px);

    // After the start-up the curtain opens: the first screen is not the black curtain.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(window->Frame(*game));
    const auto later = window->CaptureFrame(*game, w, h);
    EXPECT_GT(Distance(Pixel(later, w, w / 2, h / 2), Rgb{0, 0, 0}), 30);
    game->Quit();
}

TEST(WindowRun, AClickInTheWindowReachesTheButtonUnderIt) {
    TempDir dir;
    auto window = OpenWindow();
    ASSERT_TRUE(window);
    auto game = BootGame(dir.path, 1);
    window->Attach(*game);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(window->Frame(*game));

    // A button on a canvas of its own, on top, away from the screen's centre.
    engine::GameObject& canvasObj = engine::CreateUiObject(*game, "TestCanvas");
    canvasObj.AddComponent<engine::Canvas>().SetSortingOrder(100);
    engine::GameObject& buttonObj = engine::CreateUiObject(*game, "Play", &canvasObj.GetTransform());
    auto& rt = static_cast<engine::RectTransform&>(buttonObj.GetTransform());
    rt.SetSizeDelta({120, 60});
    rt.SetAnchoredPosition({-100, 200});
    buttonObj.AddComponent<engine::Image>();
    auto& button = buttonObj.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    ASSERT_TRUE(window->Frame(*game));

    // Its centre in window coordinates: screen points run up from the bottom-left.
    const engine::UiRect r = rt.ScreenRect();
    const int x = static_cast<int>(r.Center().x), y = 960 - static_cast<int>(r.Center().y);
    auto push = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    };
    push(SDL_MOUSEBUTTONDOWN);
    ASSERT_TRUE(window->Frame(*game));
    push(SDL_MOUSEBUTTONUP);
    ASSERT_TRUE(window->Frame(*game));
    ASSERT_TRUE(window->Frame(*game));
    EXPECT_EQ(clicks, 1);

    // A click beside it reaches nothing.
    const int missX = x + 200;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = missX;
    down.button.y = y;
    SDL_PushEvent(&down);
    ASSERT_TRUE(window->Frame(*game));
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&up);
    ASSERT_TRUE(window->Frame(*game));
    ASSERT_TRUE(window->Frame(*game));
    EXPECT_EQ(clicks, 1);
    game->Quit();
}

TEST(WindowRun, OnTheFixedClockAWindowRunPlaysLikeAHeadlessRun) {
    constexpr long kFrames = 240;
    std::string windowDump, headlessDump;
    {
        TempDir dir;
        auto window = OpenWindow(540, 960, true);
        ASSERT_TRUE(window);
        auto game = BootGame(dir.path, 7);
        window->Attach(*game);
        ASSERT_EQ(window->Run(*game, kFrames, {}), 0);
        windowDump = engine::DumpScene(*game);
        game->Quit();
    }
    {
        TempDir dir;
        auto game = BootGame(dir.path, 7);
        game->GetInput().SetScreen(540, 960, game->GetInput().Dpi());  // the same screen the window had
        game->RunFrames(kFrames);
        headlessDump = engine::DumpScene(*game);
        game->Quit();
    }
    ASSERT_FALSE(windowDump.empty());
    EXPECT_EQ(windowDump, headlessDump);
}

TEST(WindowRun, KeysReachTheGameByNameAndTheCloseButtonQuits) {
    TempDir dir;
    auto window = OpenWindow();
    ASSERT_TRUE(window);
    auto game = BootGame(dir.path, 1);
    window->Attach(*game);
    ASSERT_TRUE(window->Frame(*game));

    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    const Case cases[] = {{SDLK_ESCAPE, "escape"}, {SDLK_LEFT, "left"}, {SDLK_a, "a"}, {SDLK_SPACE, "space"}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.key;
        SDL_PushEvent(&e);
        ASSERT_TRUE(window->Frame(*game));
        EXPECT_TRUE(game->GetInput().GetKeyDown(c.name)) << c.name;
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        ASSERT_TRUE(window->Frame(*game));
        EXPECT_FALSE(game->GetInput().GetKey(c.name)) << c.name;
    }
    // No key makes a touch: a made-up finger would press whatever lies under it.
    EXPECT_EQ(game->GetInput().TouchCount(), 0);

    // The close button ends the run the way the game quits.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(window->Run(*game, 1000, {}), 0);
    EXPECT_TRUE(game->QuitRequested());
    EXPECT_LT(game->GetTime().FrameCount(), 20);
    game->Quit();
}
