// Counts heap allocations while the tween manager ticks: once a tween has started, updating it
// must not allocate, however many tweens and sequences run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Tweens.hpp"
#include "support/EngineFixture.hpp"

#include "support/CountingNew.hpp"

using namespace engine;

namespace {

class TweenAllocationTest : public testing_support::EngineTest {};

TEST_F(TweenAllocationTest, UpdatingStartedTweensAllocatesNothing) {
    std::vector<float> values(64, 0.0f);
    int updates = 0, callbacks = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        Tweens::To(
            E(), [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f)
            .SetLoops(-1, LoopType::Yoyo)
            .OnUpdate([&updates] { ++updates; });
    }
    for (int i = 0; i < 8; ++i) {
        Transform& t = E().CreateObject("mover").GetTransform();
        Tweens::ShakePosition(t, 5.0f, 1.0f);
        const std::vector<Vec3> path = {{1, 0, 0}, {2, 1, 0}, {0, 2, 1}};
        Tweens::Path(t, path, 5.0f);
        Sequence s = Tweens::CreateSequence(E());
        s.Append(Tweens::LocalMoveX(t, 3.0f, 0.1f))
            .AppendCallback([&callbacks] { ++callbacks; })
            .Append(Tweens::Rotate(t, Vec3{0, 720, 0}, 0.1f, RotateMode::FastBeyond360))
            .Join(Tweens::PunchScale(t, Vec3(0.2f), 0.1f))
            .SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& m = E().GetSystem<TweenManager>();
    m.Tick(0.01f, 0.01f);  // everything starts (and reads its start values) here

    g_Allocations = 0;
    g_Counting = true;
    for (int i = 0; i < 120; ++i) m.Tick(1.0f / 60.0f, 1.0f / 60.0f);
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    EXPECT_GT(updates, 0);
    EXPECT_GT(callbacks, 8);
}

}  // namespace
