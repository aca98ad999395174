// The character icons in the window: the tool the command line puts on the race camera takes, on
// its key, one icon per character model of the race, each a PNG of exactly the size it was given,
// cut from the middle of the drawn screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/WindowRunner.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/Screenshotter.hpp"
#include "content/GameScenes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/data/DataDir.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "platform/Image.hpp"
#include "platform/PlatformSystem.hpp"
#include "support/GameScenes.hpp"
#include "ui/LoadingView.hpp"

namespace {

TEST(CharacterIcons, EveryModelOfTheRaceGetsAnIconOfTheGivenSize) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("character_icons_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    app::WindowRunOptions o;
    o.fixedClock = true;
    o.vsync = false;
    std::string error;
    auto window = app::WindowRunner::Open(o, error);
    ASSERT_NE(window, nullptr) << error;
    engine::EngineOptions eo;
    eo.seed = 4;
    auto game = std::make_unique<engine::Engine>(eo);
    game->SetSystem(
        std::make_unique<engine::Preferences>(engine::Preferences::FileIn(engine::DataDir(dir.string()))));
    platform::PlatformSettings settings;
    settings.dataDir = dir.string();
    platform::PlatformSystem::Install(*game, platform::MakeHeadlessPlatform(settings));
    testing_support::LoadGameScenes(*game);
    window->Attach(*game);
    // A wide, short icon: a swapped width and height shows.
    constexpr int kW = 120, kH = 90;
    content::MountCharacterIcons(*game, kW, kH);

    Screenshotter* tool = nullptr;
    for (int i = 0; i < 1800 && !tool; ++i) {
        ASSERT_TRUE(window->Frame(*game));
        tool = game->FindObjectOfType<Screenshotter>();
    }
    ASSERT_NE(tool, nullptr) << "the tool is on the race camera once the race is ready";
    // The icons are cut from the middle of the screen: the grab waits until the loading curtain
    // is gone, and the player's racer is stood there, as a scene is laid out for the tool, a
    // little below the middle so its body fills the icon.
    for (int i = 0; i < 600 && game->FindObjectOfType<Pelmar::Common::View::LoadingView>(); ++i)
        ASSERT_TRUE(window->Frame(*game));
    ASSERT_EQ(game->FindObjectOfType<Pelmar::Common::View::LoadingView>(), nullptr) << "the menu is up";
    HumanoidController* rider = nullptr;
    for (HumanoidController* model : game->FindObjectsOfType<HumanoidController>())
        if (model->isPlayer) rider = model;
    ASSERT_NE(rider, nullptr);
    const engine::Camera* camera = tool->getComponent.Get();
    ASSERT_NE(camera, nullptr);
    const float depth = camera->WorldToViewportPoint(rider->GetTransform().Position()).z;
    rider->GetTransform().SetPosition(camera->ViewportToWorldPoint({0.5f, 0.45f, depth}));
    ASSERT_TRUE(window->Frame(*game));
    for (const engine::Animator* animator : game->FindObjectsOfType<engine::Animator>())
        EXPECT_FALSE(animator->IsEnabled()) << "the models stand still";
    std::set<std::string> names;
    for (const auto& target : tool->targets) names.insert(target->Name());
    ASSERT_GE(names.size(), 2u) << "the player and the bots";

    // Two racers may wear the same character and so share an icon's file: the player's icon is
    // read as soon as its grab is done.
    int playerIndex = -1;
    for (std::size_t i = 0; i < tool->targets.size(); ++i)
        if (tool->targets[i].Get() == &rider->GetGameObject()) playerIndex = static_cast<int>(i);
    ASSERT_GE(playerIndex, 0);
    const std::string player = rider->GetGameObject().Name();
    std::optional<platform::Image> own;
    game->GetInput().SetKey(Screenshotter::GrabKey, true);
    ASSERT_TRUE(window->Frame(*game));
    game->GetInput().SetKey(Screenshotter::GrabKey, false);
    for (int i = 0; i < 10 + 2 * static_cast<int>(tool->targets.size()) && tool->grab; ++i) {
        ASSERT_TRUE(window->Frame(*game));
        if (!own && (tool->currentIndex > playerIndex || !tool->grab))
            own = platform::ReadPngFile(Screenshotter::IconPath(player));
    }
    EXPECT_FALSE(tool->grab) << "every model was taken";

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = Screenshotter::IconPath(name);
        EXPECT_EQ(std::filesystem::path(path).parent_path(), dir / "Img" / "CharacterIcons");
        auto icon = platform::ReadPngFile(path);
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(icon->width, kW);
        EXPECT_EQ(icon->height, kH);
    }
    // Each model stood alone: the player's racer, in the middle of the view, is in its own icon
    // and not in the others.
    ASSERT_TRUE(own.has_value());
    int differ = 0;
    for (const std::string& name : names)
        if (const auto other = platform::ReadPngFile(Screenshotter::IconPath(name)); name != player && other)
            differ += other->pixels != own->pixels;
    EXPECT_GT(differ, 0);
    for (const auto& target : tool->targets) EXPECT_FALSE(target->ActiveSelf()) << "hidden again";

    game->Quit();
    game.reset();
    window.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
