// The routine host: created on first use on its own object, routines started at once, by name
// or after a real-time delay, stopped by name, by handle or later, and a new host after the old
// one is destroyed.
#include <gtest/gtest.h>

#include "foundation/base/RoutineManager.hpp"
#include "support/EngineFixture.hpp"

namespace {

engine::Routine Count(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await engine::NextFrame{};
    }
}

class RoutineManagerTest : public testing_support::EngineTest {};

TEST_F(RoutineManagerTest, TheHostIsMadeOnceOnItsOwnObject) {
    EXPECT_EQ(RoutineManager::instance(), nullptr);
    RoutineManager* manager = RoutineManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), "[RoutineManager]");
    EXPECT_EQ(RoutineManager::Instance(), manager);

    // The new host may be put where the old one's memory was, so a handle, not the address,
    // tells the two apart.
    engine::Ref<RoutineManager> old(manager);
    E().Destroy(manager->GetGameObject());
    Frames(1);
    EXPECT_EQ(RoutineManager::instance(), nullptr);
    RoutineManager* again = RoutineManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(old);
    EXPECT_TRUE(engine::Ref<RoutineManager>(again));
    EXPECT_EQ(again->GetGameObject().Name(), "[RoutineManager]");
}

TEST_F(RoutineManagerTest, RoutinesStartAtOnceByNameOrLaterInRealTime) {
    RoutineManager& m = *RoutineManager::Instance();
    int ticks = 0, named = 0, valued = 0;
    m.RegisterRoutine("count", [&named](const std::any&) { return Count(&named); });
    m.RegisterRoutine("add", [&valued](const std::any& v) {
        valued += std::any_cast<int>(v);
        return Count(&valued);
    });

    engine::RoutineHandle plain = m.StartExternalRoutine(Count(&ticks));
    EXPECT_EQ(ticks, 1);  // the first step runs inside the start
    m.StartExternalRoutine("count");
    m.StartExternalRoutine("count");
    m.StartExternalRoutine("add", std::any(10));
    EXPECT_EQ(named, 2);
    EXPECT_EQ(valued, 11);
    EXPECT_FALSE(m.StartExternalRoutine("unknown").IsRunning());
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "no routine named \"unknown\""));

    m.StopExternalRoutine("count");  // both of them
    m.StopExternalRoutine(plain);
    Frames(2);
    EXPECT_EQ(named, 2);
    EXPECT_EQ(ticks, 1);

    E().GetTime().SetTimeScale(0);  // real time runs on
    int late = 0;
    m.StartExternalRoutineDelayed(Count(&late), 0.5f);
    Frames(20);
    EXPECT_EQ(late, 0);
    Frames(20);
    EXPECT_GT(late, 0);

    int stopped = 0;
    engine::RoutineHandle h = m.StartExternalRoutine(Count(&stopped));
    m.StopExternalRoutineDelayed(h, 0.2f);
    Frames(30);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_LT(stopped, 20);
}

}  // namespace
