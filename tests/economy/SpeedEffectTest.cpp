// The speed-driven camera effect in a race of the game: the race camera's field of view follows
// the player's speed within [70, 100] and by the glide level, the speed lines stream only above
// level 1, the pool stops them and the effect ends with the race.
#include <algorithm>
#include <cmath>

#include "ShopGame.hpp"
#include "characters/CameraController.hpp"
#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "economy/UpgradeEffectControl.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "foundation/base/EventBus.hpp"
#include "race/rules/RaceFlags.hpp"
#include "flow/GameManager.hpp"

namespace {

class SpeedEffect : public economy_test::ShopGame {
protected:
    // The first race: the shortest track.
    void SetUp() override {
        ShopGame::SetUp();
        Save("RaceSettings", std::string(R"({"RaceNum":0})"));
    }
    struct Frame {
        float speed, fov, rate;
    };
    // Presses play and records every race frame until the race ends (the pool or a fall).
    std::vector<Frame> Race(bool& reachedPool) {
        reachedPool = false;
        const engine::EventToken pool = EventBus::OnEnterPool().Add([&] { reachedPool = true; });
        EXPECT_TRUE(Click("PlayButton"));
        std::vector<Frame> frames;
        for (int i = 0; i < 6000 && !reachedPool; ++i) {
            Frames(1);
            GameManager* game = GameManager::Instance();
            if (game->State() == RaceFlowState::KnockedOut) break;
            UpgradeEffectControl* effect = UpgradeEffectControl::Instance();
            if (game->State() != RaceFlowState::Racing || !effect->EffectRunning()) continue;
            const engine::ParticleSystem* lines = effect->_speedFx.Get();
            frames.push_back({PlayerController::Instance()->characterController->GetCurrentTotalSpeed(),
                              CameraController::Instance()->camera->FieldOfView(),
                              lines ? lines->Emission().rateOverTime : -1});
        }
        EventBus::OnEnterPool().Remove(pool);
        return frames;
    }
    // The frames at the end of two and a half seconds at a steady speed (within 0.15): where the
    // view has settled.
    static std::vector<Frame> Settled(const std::vector<Frame>& frames) {
        std::vector<Frame> settled;
        for (std::size_t i = 150; i < frames.size(); ++i) {
            bool steady = true;
            for (std::size_t k = i - 150; k < i && steady; ++k)
                steady = std::fabs(frames[k].speed - frames[i].speed) < 0.15f;
            if (steady) settled.push_back(frames[i]);
        }
        return settled;
    }
};

TEST_F(SpeedEffect, TheViewWidensWithSpeedByTheGlideLevelAndTheLinesStreamAboveLevelOne) {
    struct Case {
        int glide;
        float top;  // the view at the span's top speed
    } cases[] = {{1, 76}, {3, 79}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glide);
        if (c.glide != 1) Save("Glide", c.glide);
        Save("RaceSettings", std::string(R"({"RaceNum":0})"));
        Start();
        UpgradeEffectControl* effect = UpgradeEffectControl::Instance();
        ASSERT_NE(effect, nullptr);
        bool pool = false;
        const std::vector<Frame> frames = Race(pool);
        ASSERT_GT(frames.size(), 600u);
        float low = 1e9f, high = -1e9f;
        for (const Frame& f : frames) {
            ASSERT_GE(f.fov, 70.0f);
            ASSERT_LE(f.fov, 100.0f);
            low = std::min(low, f.fov);
            high = std::max(high, f.fov);
            // Lines only above level 1, and only above the span's lowest speed.
            if (c.glide == 1 || f.speed <= effect->_minSpeed) {
                EXPECT_EQ(f.rate, 0.0f) << f.speed;
            } else {
                EXPECT_GT(f.rate, 0.0f) << f.speed;
            }
        }
        EXPECT_GT(high - low, 3.0f) << "the view changes with the speed";
        // Held at a speed, the view settles where the span puts it: linear from 70 at the lowest
        // speed of the span to the level's top at its highest.
        const std::vector<Frame> settled = Settled(frames);
        ASSERT_GE(settled.size(), 100u);
        for (const Frame& f : settled) {
            const float share = (f.speed - effect->_minSpeed) / (effect->_maxSpeed - effect->_minSpeed);
            EXPECT_NEAR(f.fov, std::clamp(70 + share * (c.top - 70), 70.0f, 100.0f), 0.5f)
                << "speed " << f.speed;
        }
        EXPECT_TRUE(pool) << "the first race is short enough to reach the pool unsteered";
        ASSERT_NE(effect->_speedFx, nullptr);
        EXPECT_FALSE(effect->_speedFx->IsEmitting()) << "the pool stops the lines";
        Frames(3);
        EXPECT_FALSE(RaceFlags::Of(E()).GameStarted);
        EXPECT_FALSE(effect->EffectRunning()) << "the effect ends with the race";
    }
}

// A speed span without width (lowest and highest speed alike) is a step at that speed: the view
// never reads a division by zero.
TEST_F(SpeedEffect, ASpanOfNoWidthIsAStep) {
    Save("Glide", 3);
    Boot();
    UpgradeEffectControl* effect = UpgradeEffectControl::Instance();
    effect->_minSpeed = effect->_maxSpeed = 12;
    bool pool = false;
    const std::vector<Frame> frames = Race(pool);
    ASSERT_GT(frames.size(), 600u);
    for (const Frame& f : frames) {
        ASSERT_TRUE(std::isfinite(f.fov));
        ASSERT_TRUE(std::isfinite(f.rate));
        EXPECT_GE(f.fov, 70.0f);
        EXPECT_LE(f.fov, 79.0f + 1e-3f) << "a level-3 step tops at 79 whatever the speed";
    }
    for (const Frame& f : Settled(frames)) {
        if (std::fabs(f.speed - 12) > 0.2f) {
            EXPECT_NEAR(f.fov, f.speed >= 12 ? 79.0f : 70.0f, 0.5f) << f.speed;
        }
    }
}

}  // namespace
