// A race in progress as the window draws it, played by the scripted runner: the tube in the
// race's colour fills a fair share of the picture, the player's racer sits in front of the
// camera, and the player's label is drawn where the scene puts it; the track past what the
// camera can reach is left out, and the pieces ridden and next are not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/RaceRunner.hpp"
#include "app/WindowRunner.hpp"
#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/data/DataDir.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/TextMesh.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/track/ColorManager.hpp"
#include "flow/GameManager.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "render_gl/PngFile.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/PathFollower.hpp"
#include "support/GameScenes.hpp"

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the bottom up, as GL reads them
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) *
                     4];
    }
    // Pixels inside a box (screen points, from the bottom-left) that pass `test`.
    template <class Test>
    int Count(engine::Vec2 centre, int halfW, int halfH, Test test) const {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(centre.y) - halfH);
             y < std::min(height, static_cast<int>(centre.y) + halfH); ++y)
            for (int x = std::max(0, static_cast<int>(centre.x) - halfW);
                 x < std::min(width, static_cast<int>(centre.x) + halfW); ++x)
                n += test(At(x, y));
        return n;
    }
};

bool NearWhite(const std::uint8_t* p) {
    return p[0] > 215 && p[1] > 215 && p[2] > 215;
}

// The same hue as `c` under any light: the shares of red, green and blue agree.
bool SameHue(const std::uint8_t* p, engine::Color c) {
    const float sum = static_cast<float>(p[0] + p[1] + p[2]);
    const float cs = c.r + c.g + c.b;
    if (sum < 60 || cs <= 0) return false;
    const float d = std::fabs(p[0] / sum - c.r / cs) + std::fabs(p[1] / sum - c.g / cs) +
                    std::fabs(p[2] / sum - c.b / cs);
    return d < 0.08f;
}

class RaceScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("race_screenshot_" + std::to_string(::getpid()));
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
        eo.seed = 3;
        game = std::make_unique<engine::Engine>(eo);
        auto prefs =
            std::make_unique<engine::Preferences>(engine::Preferences::FileIn(engine::DataDir(dir.string())));
        // The first race with a full field of twenty bots, some of them round the bends ahead.
        if (fullField)
            prefs->SetString(std::string(SaveKeys::RaceSettings.name), "{\"RaceNum\":3}");
        game->SetSystem(std::move(prefs));
        platform::PlatformSettings settings;
        settings.dataDir = dir.string();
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

    // The scripted player taps play and rides, each frame drawn in the window; true once the
    // race has been racing for the given number of frames and still is.
    bool RideRacingFrames(int frames) {
        int racing = 0;
        app::RaceRunOptions races;
        races.races = 1;
        const int code = app::RunRaces(*game, races, [&] {
            if (!window->Frame(*game)) return false;
            GameManager* flow = GameManager::Instance();
            racing += flow && flow->State() == RaceFlowState::Racing;
            return racing < frames;
        });
        GameManager* flow = GameManager::Instance();
        return code == 0 && racing == frames && flow && flow->State() == RaceFlowState::Racing;
    }

    // Plays the full-field race instead of the first one (set before SetUp).
    bool fullField = false;
    std::filesystem::path dir;
    std::unique_ptr<app::WindowRunner> window;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(RaceScreenshot, ARaceInProgressShowsTheTubeColourThePlayerItsLabelAndOnlyTheTrackInReach) {
    // The scripted player taps play and rides; the run stops four seconds into the race.
    ASSERT_TRUE(RideRacingFrames(240));

    Picture pic;
    pic.rgba = window->CaptureFrame(*game, pic.width, pic.height);
    ASSERT_EQ(pic.width, kWidth);
    ASSERT_EQ(pic.height, kHeight);
    ASSERT_EQ(pic.rgba.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    if (const char* keep = std::getenv("FLOATRACE_KEEP_SCREENSHOT")) {
        std::string error;
        render_gl::PngFile::Write(keep, render_gl::PngImage{pic.width, pic.height, pic.rgba}, error);
    }

    // Not one flat colour: many distinct colours (in coarse steps) make up the picture.
    std::set<int> colours;
    for (int i = 0; i < kWidth * kHeight; i += 7) {
        const std::uint8_t* p = &pic.rgba[static_cast<std::size_t>(i) * 4];
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
    EXPECT_GT(colours.size(), 40u);

    // The race's tube colour covers a fair share of the picture (and not all of it: sky, racers).
    const auto tube = ColorManager::TubeMaterial();
    ASSERT_NE(tube, nullptr);
    const engine::Color c = tube->GetMainColor();
    const int tubePixels = pic.Count({kWidth / 2.0f, kHeight / 2.0f}, kWidth / 2, kHeight / 2,
                                     [&](const std::uint8_t* p) { return SameHue(p, c); });
    const float share = static_cast<float>(tubePixels) / (kWidth * kHeight);
    EXPECT_GT(share, 0.25f) << "tube colour " << c.r << "," << c.g << "," << c.b;
    EXPECT_LT(share, 0.95f);

    // The player's racer, seen from behind: its white floatie around the point the camera
    // projects its body to.
    engine::Camera* camera = engine::Camera::Main(*game);
    ASSERT_NE(camera, nullptr);
    CharController* racer = PlayerController::Instance()->characterController.Get();
    ASSERT_NE(racer, nullptr);
    const engine::Vec2 screen{kWidth, kHeight};
    const engine::Vec3 body =
        camera->WorldToScreenPoint(racer->charRigidContainer->GetTransform().Position(), screen);
    ASSERT_GT(body.z, 0);
    EXPECT_GT(pic.Count({body.x, body.y}, 60, 50, NearWhite), 150)
        << "the floatie at " << body.x << "," << body.y;

    // The player's label: light text pixels where the scene puts the board, a little above.
    engine::Transform* board = racer->charRigidContainer->GetTransform().Find("NicknameBoard");
    ASSERT_NE(board, nullptr);
    auto* label = board->GetGameObject().GetComponent<engine::TextMesh>();
    ASSERT_NE(label, nullptr);
    ASSERT_FALSE(label->Text().empty());
    const engine::Vec3 at = camera->WorldToScreenPoint(board->Position(), screen);
    const int lit = pic.Count({at.x, at.y}, 50, 14, NearWhite);
    EXPECT_GT(lit, 20) << "text pixels at " << at.x << "," << at.y;
    EXPECT_LT(lit, 100 * 28) << "a label, not a filled box";

    // The camera inside the channel reaches the pieces ridden and next.
    ASSERT_TRUE(racer->pathFollower->IsFollowing());
    const auto& pieces = LevelManager::Instance()->LevelGenerator()->Tubes();
    const int ridden = racer->pathFollower->CurrentSplineIndex;
    ASSERT_GE(ridden, 0);
    ASSERT_LT(ridden + 1, static_cast<int>(pieces.size()));
    for (int i : {ridden, ridden + 1})
        EXPECT_TRUE(camera->Reaches(pieces[static_cast<std::size_t>(i)]->meshRenderer->Span())) << "piece " << i;
    // The first race's track is short enough to lie within reach whole, but the reach is the
    // riding one, not the whole track, and what it leaves out the window counts.
    EXPECT_FALSE(camera->Reach().IsWhole());
    int reached = 0;
    for (const auto& piece : pieces) reached += camera->Reaches(piece->meshRenderer->Span());
    EXPECT_GE(window->Renderer().Stats().outOfReach, static_cast<int>(pieces.size()) - reached);
}

class FullFieldRace : public RaceScreenshot {
protected:
    void SetUp() override {
        fullField = true;
        RaceScreenshot::SetUp();
    }
};

TEST_F(FullFieldRace, RacersTheTubeHidesAreLeftOutAndThePictureIsTheSame) {
    // Six seconds into a twenty-bot race the field has spread round the bends ahead.
    ASSERT_TRUE(RideRacingFrames(360));
    int w = 0, h = 0;
    const std::vector<std::uint8_t> asDrawn = window->CaptureFrame(*game, w, h);
    const int occluded = window->Renderer().Stats().occluded;
    EXPECT_GT(occluded, 0);
    window->Renderer().SetOcclusionTest(false);
    const std::vector<std::uint8_t> everyRacer = window->CaptureFrame(*game, w, h);
    window->Renderer().SetOcclusionTest(true);
    EXPECT_EQ(window->Renderer().Stats().occluded, 0);
    ASSERT_EQ(everyRacer.size(), asDrawn.size());
    int changed = 0;
    for (std::size_t i = 0; i + 3 < everyRacer.size(); i += 4)
        changed += everyRacer[i] != asDrawn[i] || everyRacer[i + 1] != asDrawn[i + 1] ||
                   everyRacer[i + 2] != asDrawn[i + 2];
    EXPECT_EQ(changed, 0) << occluded << " racers left out";
}

}  // namespace
