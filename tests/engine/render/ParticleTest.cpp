/*
 * Drives the particle, trail, line and shine effects frame by frame and checks how many particles
 * or points exist and when an effect counts as finished. Particle tests first silence a new
 * system, then turn on the one kind of emission they look at, so the counts can be worked out from
 * rate, lifetime and frames of 1/60 s. Playing, emitting and being alive are separate states and
 * are checked apart: a stopped system is still alive while particles remain.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShineEffect.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class ParticleTest : public testing_support::EngineTest {
protected:
    // A system that does nothing by itself, so each test turns on what it looks at.
    ParticleSystem& MakeSystem(const std::string& name, Transform* parent = nullptr) {
        auto& ps = E().CreateObject(name, parent).AddComponent<ParticleSystem>();
        return ps;
    }
    // Needed because a system starts playing by itself when its object is active. Stopping and
    // clearing come first, then the steady rate goes to 0, which leaves an empty system with a 1
    // s, 60 frame lifetime. Children are not touched.
    static void Quiet(ParticleSystem& ps) {
        ps.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
        ps.Emission().rateOverTime = 0;
        ps.Main().startLifetime = 1;
    }
};

TEST_F(ParticleTest, EmittedParticlesLiveTheirLifetimeThenTheSystemIsDead) {
    ParticleSystem& ps = MakeSystem("Sparks");
    Quiet(ps);
    EXPECT_FALSE(ps.IsEffectAlive());

    // Emit works on a stopped system and does not start it.
    ps.Emit(7);
    EXPECT_EQ(ps.ParticleCount(), 7);
    EXPECT_TRUE(ps.IsEffectAlive()) << "particles keep a stopped system alive";
    EXPECT_FALSE(ps.IsPlaying());

    Frames(59);  // 59/60 s of a 1 s lifetime
    EXPECT_EQ(ps.ParticleCount(), 7);
    // At 61 frames the particles are past their 1 s lifetime.
    Frames(2);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsEffectAlive());

    ps.Emit(3);
    ps.Clear();
    EXPECT_FALSE(ps.IsEffectAlive());
    ps.Main().maxParticles = 5;
    // The request for 9 is cut to the limit of 5.
    ps.Emit(9);
    EXPECT_EQ(ps.ParticleCount(), 5);
}

TEST_F(ParticleTest, RateAndBurstsEmitOverTheCycle) {
    ParticleSystem& ps = MakeSystem("Fountain");
    Quiet(ps);
    ps.Main().duration = 1;
    ps.Main().loop = true;
    // Longer than the whole test, so no particle dies and the counts just add up.
    ps.Main().startLifetime = 10;
    ps.Emission().rateOverTime = 30;
    ps.Emission().bursts = {ParticleBurst{0.5f, 100, 1, 0}};
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsEmitting());

    Frames(29);  // just short of half a second: the rate only
    // 30 a second is half a particle a frame: 29 frames give 14.5, and 31 give 15.5 plus the burst
    // of 100. After 91 frames it is 45.5 plus two bursts, about 245. The margin of 1 covers the
    // half particles.
    EXPECT_NEAR(ps.ParticleCount(), 14, 1);
    Frames(2);
    EXPECT_NEAR(ps.ParticleCount(), 115, 1);
    Frames(60);  // the next cycle fires the burst again
    EXPECT_NEAR(ps.ParticleCount(), 245, 1);
}

TEST_F(ParticleTest, RateOverDistanceFollowsTheObject) {
    ParticleSystem& ps = MakeSystem("BumpTrail");
    Quiet(ps);
    ps.Main().startLifetime = 10;
    ps.Emission().rateOverDistance = 6;
    ps.Play();
    Frames(10);
    EXPECT_EQ(ps.ParticleCount(), 0) << "standing still emits nothing";
    for (int i = 0; i < 10; ++i) {
        ps.GetTransform().Translate({0, 0, 0.5f}, true);
        // Movement is picked up when a frame runs, so each step needs its own. Half a unit at 6
        // per unit gives 3 particles, 30 over the ten steps.
        Frames(1);
    }
    EXPECT_EQ(ps.ParticleCount(), 30);
    ps.Emission().rateOverDistance = 0;
    // At the old rate this move of 5 units would add another 30.
    ps.GetTransform().Translate({0, 0, 5}, true);
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 30);
}

TEST_F(ParticleTest, OneShotSystemStopsPlayingOnceItsParticlesDie) {
    ParticleSystem& ps = MakeSystem("Pop");
    Quiet(ps);
    ps.Main().loop = false;
    ps.Main().duration = 0.5f;
    ps.Main().startLifetime = 0.5f;
    ps.Emission().bursts = {ParticleBurst{0, 12}};
    ps.Play();
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 12);
    // That makes 31 frames, past the 30 of the duration, so emission is over. Playing ends
    // separately, once the particles have gone too, which the two further frames make certain.
    Frames(30);  // duration over, the burst's particles just gone
    EXPECT_FALSE(ps.IsEmitting());
    Frames(2);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsEffectAlive());
}

TEST_F(ParticleTest, PlayStopAndAliveReachChildrenOnRequest) {
    ParticleSystem& root = MakeSystem("Coin");
    ParticleSystem& child = MakeSystem("Glitter", &root.GetTransform());
    Quiet(root);
    Quiet(child);

    root.Play(false);
    EXPECT_FALSE(child.IsPlaying());
    // Without an argument, Play includes the children, as Stop and IsEffectAlive do below; passing
    // false limits the call to the system itself.
    root.Play();
    EXPECT_TRUE(child.IsPlaying());

    root.Stop();
    // Emitted after the family was stopped, so these four are the sole reason it is still alive.
    child.Emit(4);
    EXPECT_FALSE(root.IsEffectAlive(false));
    EXPECT_TRUE(root.IsEffectAlive()) << "a child's particles keep the family alive";
    root.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root.IsEffectAlive());
}

TEST_F(ParticleTest, PlaysOnAwakeAndClearsWhenDeactivated) {
    GameObject& go = E().CreateObject("Confetti");
    // Kept inactive while the lifetime is set, so activation starts a system that is already
    // configured.
    go.SetActive(false);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.Main().startLifetime = 10;
    EXPECT_FALSE(ps.IsPlaying());
    go.SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    Frames(30);
    EXPECT_GT(ps.ParticleCount(), 0);
    go.SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsEffectAlive());
}

TEST_F(ParticleTest, TrailKeepsRecentPositionsAndShrinksWhenStill) {
    auto& trail = E().CreateObject("Boost").AddComponent<TrailRenderer>();
    trail.SetTime(0.5f);
    trail.SetMinVertexDistance(0.1f);
    for (int i = 0; i < 10; ++i) {
        trail.GetTransform().SetPosition({0, 0, float(i)});
        Frames(1);
    }
    // Ten frames are 0.167 s, less than the trail's 0.5 s, and the steps are longer than the
    // minimum distance, so no point has faded or been skipped. Index 0 is the oldest.
    EXPECT_EQ(trail.PositionCount(), 10);
    EXPECT_EQ(trail.GetPosition(0), Vec3(0, 0, 0));
    Frames(60);
    // While emitting, the trail keeps a point at the object's current position; once emitting is
    // off, that one fades as well.
    ASSERT_EQ(trail.PositionCount(), 1) << "old points fade out while the object stands";
    EXPECT_EQ(trail.GetPosition(0), Vec3(0, 0, 9));
    trail.SetEmitting(false);
    Frames(60);
    EXPECT_EQ(trail.PositionCount(), 0);
    EXPECT_EQ(trail.GetPosition(3), Vec3(0));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "cannot read position 3 of 0"));
}

TEST_F(ParticleTest, LinePositionsWidthsAndColours) {
    auto& line = E().CreateObject("Spark").AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(2, {4, 0, 0});
    // With three positions the valid indices are 0 to 2. The write is dropped, not used to grow
    // the line, and the bounds below show no trace of the 9s.
    line.SetPosition(3, {9, 9, 9});
    EXPECT_EQ(line.GetPosition(2), Vec3(4, 0, 0));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "cannot set position 3 of 3"));
    line.SetStartWidth(1);
    line.SetEndWidth(0);
    line.SetWidthMultiplier(0.5f);
    line.SetStartColor(Color{1, 0, 0, 1});
    line.SetEndColor(Color{0, 0, 1, 0});
    // Halfway, the width is the mean of 1 and 0 times the multiplier: 0.5 * 0.5 = 0.25. Colours
    // blend the same way, alpha included.
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.25f);
    EXPECT_EQ(line.ColorAt(0.5f), (Color{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_EQ(line.GetBounds().max, Vec3(4, 0, 0));
}

TEST_F(ParticleTest, ShineSweepsOnceOnRealTime) {
    auto& shine = E().CreateObject("Panel").AddComponent<ShineEffect>();
    shine.SetDuration(0.5f);
    E().GetTime().SetTimeScale(0);  // a pop-up froze the game
    shine.Play();
    // 15 frames are 0.25 s, half of the 0.5 s sweep, counted on real time despite the time scale
    // of 0.
    Frames(15);
    EXPECT_NEAR(shine.Progress(), 0.5f, 1e-4f);
    EXPECT_TRUE(shine.IsPlaying());
    Frames(15);
    EXPECT_FALSE(shine.IsPlaying());
    // A finished sweep rests at exactly 1.
    EXPECT_FLOAT_EQ(shine.Progress(), 1);
    shine.Play();
    EXPECT_FLOAT_EQ(shine.Progress(), 0) << "play restarts from the start";
    shine.SetEnabled(false);
    Frames(10);
    EXPECT_FLOAT_EQ(shine.Progress(), 0) << "a disabled shine does not advance";
}

}  // namespace
