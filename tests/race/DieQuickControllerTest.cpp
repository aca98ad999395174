/*
 * Calls a fall detector's methods directly, with no physics contact needed, and counts its reports
 * through the onNoTubesAtBottom callback. After startChecking, NoTube begins a one-second wait
 * that ends in a report unless a tube is entered or checking stops. The volumes passed to the
 * trigger handlers differ by tag.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "race/rules/DieQuickController.hpp"
#include "support/EngineFixture.hpp"

namespace {

class FallTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        detector = &E().CreateObject("Detector").AddComponent<DieQuickController>();
        detector->onNoTubesAtBottom = [this] { ++falls; };
        tube = &Volume("Tube", "tube");
    }
    engine::Collider& Volume(const char* name, const char* tag) {
        engine::GameObject& go = E().CreateObject(name);
        go.SetTag(tag);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetIsTrigger(true);
        return box;
    }
    DieQuickController* detector = nullptr;
    engine::Collider* tube = nullptr;
    int falls = 0;
};

}  // namespace

TEST_F(FallTest, NoTubeReportsTheFallOneSecondLater) {
    detector->startChecking();
    detector->NoTube();
    Seconds(0.9f);
    EXPECT_EQ(falls, 0);
    Seconds(0.2f);
    EXPECT_EQ(falls, 1);
}

TEST_F(FallTest, EnteringATubeCancelsTheFall) {
    detector->startChecking();
    detector->NoTube();
    Seconds(0.5f);
    detector->OnTriggerEnter(*tube);
    // 1.5 s after NoTube, well past the moment an uncancelled fall would be reported.
    Seconds(1.0f);
    EXPECT_EQ(falls, 0);
    ASSERT_EQ(detector->tubesInside.size(), 1u);
}

TEST_F(FallTest, ExitsInTheFirstSecondAreIgnoredAndOtherTagsNeverCount) {
    detector->startChecking();
    detector->OnTriggerEnter(*tube);
    detector->OnTriggerEnter(Volume("Pad", "booster"));
    detector->OnTriggerExit(*tube);
    EXPECT_EQ(detector->tubesInside.size(), 1u);
    Seconds(1.1f);
    detector->OnTriggerExit(*tube);
    // Also proves the pad was never counted: with the pad in and the early exit obeyed, the size
    // above would be 1 too, but the pad would still be here.
    EXPECT_TRUE(detector->tubesInside.empty());
}

TEST_F(FallTest, StoppedCheckingHearsNothingAndCancelsTheTimer) {
    detector->startChecking();
    detector->NoTube();
    detector->stopChecking();
    detector->OnTriggerEnter(*tube);
    Seconds(1.5f);
    EXPECT_EQ(falls, 0);
    EXPECT_TRUE(detector->tubesInside.empty());
}
