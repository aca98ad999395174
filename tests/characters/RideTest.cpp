// Whole rides on generated tracks: one racer with no input from the start piece to the pool.
#include <gtest/gtest.h>

#include "RacerFixture.hpp"
#include "race/ColorManager.hpp"

class RideTest : public RacerTest {
protected:
    void SetUp() override {
        RacerTest::SetUp();
        templates = content::BuildTrackTemplates(E());
        rig = content::CreateTrackRig(E(), templates);
        link().GameStarted = [] { return true; };
    }
    void Build(int raceNum, float length) {
        RaceTrackLink& l = E().GetSystem<RaceTrackLink>();
        l.raceNum = raceNum;
        l.SceneLength = length;
        l.m_GenerateNewScene = true;
        rig.generator->Clear();
        rig.colors->Init();
        rig.generator->Generate();
    }
    content::TrackTemplates templates;
    content::TrackRig rig;
};

TEST_F(RideTest, Explore) {
    Build(3, 600);
    E().Step();
    CharController& c = Spawn(CharController::CharType::Bot);
    c.RaceStarted();
    int lastStatus = -1;
    for (int i = 0; i < 60 * 120 && !c.enteredPool; ++i) {
        E().Step();
        if ((int)c.characterStatus() != lastStatus || i % 300 == 0) {
            auto b = c.charRigidContainer->GetTransform().Position();
            printf("t=%.2f status %d dist %.1f piece %d body %.1f %.1f %.1f tubes %zu following %d\n",
                   E().GetTime().GameTime(), (int)c.characterStatus(), c.pathFollower->FollowerDistancePassed,
                   c.pathFollower->CurrentSplineIndex, b.x, b.y, b.z, c.TubesThatCharacterIsOn.size(),
                   c.pathFollower->IsFollowing());
            lastStatus = (int)c.characterStatus();
        }
    }
    printf("pool %d pieces %zu\n", c.enteredPool, rig.generator->Tubes().size());
}
