#include <gtest/gtest.h>

#include "RacerFixture.hpp"

TEST_F(StraightTubeTest, Smoke) {
    CharController& c = Spawn(CharController::CharType::Player);
    c.RaceStarted();
    Seconds(1);
    EXPECT_EQ(c.characterStatus(), CharacterStatus::OnTube);
    auto b = c.charRigidContainer->GetTransform().Position();
    printf("dist %f body %f %f %f tubes %zu speed %f\n", c.pathFollower->FollowerDistancePassed, b.x, b.y,
           b.z, c.TubesThatCharacterIsOn.size(), c.GetCurrentTotalSpeed());
    for (auto& t : c.TubesThatCharacterIsOn) printf("  %s\n", t->Name().c_str());
    Seconds(13);
    b = c.charRigidContainer->GetTransform().Position();
    printf("dist %f body %f %f %f tubes %zu status %d pool %d\n", c.pathFollower->FollowerDistancePassed, b.x,
           b.y, b.z, c.TubesThatCharacterIsOn.size(), (int)c.characterStatus(), c.enteredPool);
}
