// Contacts between racers: how a touching pair is classified and which side reacts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BotFixture.hpp"
#include "characters/CharRigidController.hpp"
#include "foundation/remote/ABTestLoader.hpp"

namespace {

using Dir = CharsIteractionManager::CollisionDirectionStatus;

class ContactTest : public BotTest {
protected:
    void SetUp() override {
        BotTest::SetUp();
        Build(0, 300);
        bots->SpawnForRace(0);
        player->InitPlayer();
        race->Init();
        // Every racer level, facing +z (right is +x), standing still: placements below are exact.
        for (CharController* c : Racers()) {
            Body(*c).SetPosition({0, 0, 0});
            Body(*c).SetRotation(engine::Quat{1, 0, 0, 0});
            c->Riding().SetVelocity({0, 0, 0});
        }
        for (BotController* b : bots->botControllers) b->EnableControl();
    }

    std::vector<CharController*> Racers() {
        std::vector<CharController*> all{playerRacer};
        for (BotController* b : bots->botControllers) all.push_back(b->characterController.Get());
        return all;
    }
    CharController& BotRacer(int i) { return *Bot(i).characterController; }
    static engine::Transform& Body(CharController& c) { return c.charRigidController->GetTransform(); }
    static CharRigidController& Rigid(CharController& c) { return *c.charRigidController; }
    static CharIteractionStatus S(const CharController& c) { return c.characterIteractionStatus(); }
};

// Racer 2 placed round racer 1 (which faces +z, right +x); the angle is from racer 1's forward
// to the direction from racer 2 to racer 1.
TEST_F(ContactTest, DirectionBySideOfContactBoostAndShark) {
    struct Case {
        float degrees;  // where racer 2 sits, measured from straight behind racer 1, towards -x
        bool boosting, riding, shark;
        Dir expected;
    };
    const Case cases[] = {
        {0, false, false, false, Dir::CollidedFromBack},        // right behind
        {29.5f, false, false, false, Dir::CollidedFromBack},    // within 30 of behind
        {30.5f, false, false, false, Dir::CollidedFromLeft},    // just outside: side test
        {90, false, false, false, Dir::CollidedFromLeft},       // beside, on the -x side
        {-90, false, false, false, Dir::CollidedFromRight},     // beside, on the +x side
        {149.5f, false, false, false, Dir::CollidedFromLeft},   // not yet ahead
        {150.5f, false, false, false, Dir::CollidedFromFront},  // ahead of racer 1
        {170, true, false, false, Dir::CollidedFromLeft},       // boosting, not riding: side test
        {-90, true, true, false, Dir::CollidedFromFront},       // boosting and riding: ahead
        {10, true, true, false, Dir::CollidedFromBack},         // ... unless from behind
        {10, false, false, true, Dir::CollidedFromLeft},        // shark: only the side test
    };
    CharController& a = *playerRacer;
    CharController& b = BotRacer(0);
    for (const Case& c : cases) {
        const float r = c.degrees * 3.14159265f / 180;
        Body(b).SetPosition({-std::sin(r) * 2, 0, -std::cos(r) * 2});
        a.SetCharacterIteractionStatus(c.boosting ? CharIteractionStatus::Boosting
                                                  : CharIteractionStatus::Normal);
        a.Riding().SetStatus(c.riding ? CharRidingStatus::Riding : CharRidingStatus::Normal);
        EXPECT_EQ(contacts->GetCollisionDirecitonStatus(a, b, c.shark), c.expected) << c.degrees;
    }
    // Racers at the same point: no direction, so from behind, and the side test says left.
    Body(b).SetPosition({0, 0, 0});
    a.SetCharacterIteractionStatus(CharIteractionStatus::Normal);
    EXPECT_EQ(contacts->GetCollisionDirecitonStatus(a, b, false), Dir::CollidedFromBack);
    EXPECT_EQ(contacts->GetCollisionDirecitonStatus(a, b, true), Dir::CollidedFromLeft);
}

TEST_F(ContactTest, ForceGoesToTheFasterSidewaysMoverAndEqualProjectionsToTheFirst) {
    CharController& p = *playerRacer;
    CharController& b1 = BotRacer(0);
    CharController& b2 = BotRacer(1);
    const float botForce = contacts->MinMaxBumpForce.x / 3;
    EXPECT_FLOAT_EQ(contacts->GetCollisionForcePriority(b1, b2), botForce);  // both still
    b2.Riding().SetVelocity({0.5f, 0, 3});
    EXPECT_FLOAT_EQ(contacts->GetCollisionForcePriority(b1, b2), -botForce);
    b1.Riding().SetVelocity({-0.5f, 0, 0});
    EXPECT_FLOAT_EQ(contacts->GetCollisionForcePriority(b1, b2), botForce);
    // A winning player pushes with three times its sideways speed, within the settings' bounds.
    p.Riding().SetVelocity({10, 0, 0});
    EXPECT_FLOAT_EQ(contacts->GetCollisionForcePriority(p, b1), 30);
    p.Riding().SetVelocity({1, 0, 0});
    EXPECT_FLOAT_EQ(contacts->GetCollisionForcePriority(p, b1), contacts->MinMaxBumpForce.x);
    p.Riding().SetVelocity({100, 0, 0});
    EXPECT_FLOAT_EQ(contacts->GetCollisionForcePriority(p, b1), contacts->MinMaxBumpForce.y);
}

TEST_F(ContactTest, NothingIsResolvedBeforeStartCheckingAndABotPairOnlyFromTheHigherIndex) {
    CharController& b0 = BotRacer(0);
    CharController& b1 = BotRacer(1);
    Body(b0).SetPosition({0, 0, -1});  // b0 right behind b1
    contacts->Init();
    contacts->CharsCollided(Rigid(b1), Rigid(b0));
    EXPECT_EQ(S(b1), CharIteractionStatus::Normal);

    contacts->StartChecking();
    contacts->CharsCollided(Rigid(b0), Rigid(b1));  // the lower index's report
    EXPECT_EQ(S(b0), CharIteractionStatus::Normal);
    EXPECT_EQ(S(b1), CharIteractionStatus::Normal);
    contacts->CharsCollided(Rigid(b1), Rigid(b0));  // the higher index's: b1 hit from behind
    EXPECT_EQ(S(b1), CharIteractionStatus::BumpedForward);
    EXPECT_EQ(S(b0), CharIteractionStatus::Normal);  // braked, not bumped

    // A side contact between still bots: the first racer wins, the other is pushed away.
    Body(b0).SetPosition({1, 0, 0});
    contacts->CharsCollided(Rigid(b1), Rigid(b0));
    EXPECT_EQ(S(b0), CharIteractionStatus::BumpedToRight);
    EXPECT_FALSE(Bot(1).ControlEnabled);  // the winner briefly loses control
}

TEST_F(ContactTest, ThePlayerContactIsResolvedFromThePlayersReportOnly) {
    contacts->StartChecking();
    CharController& b0 = BotRacer(0);
    Body(b0).SetPosition({0, 0, 1});  // ahead of the player: the player runs into it
    contacts->CharsCollided(Rigid(b0), Rigid(*playerRacer));
    EXPECT_EQ(S(b0), CharIteractionStatus::Normal);
    contacts->CharsCollided(Rigid(*playerRacer), Rigid(b0));
    EXPECT_EQ(S(b0), CharIteractionStatus::BumpedForward);

    // A side contact the player loses (the bot moves sideways faster) pushes the player; a
    // boosting player wins it and knocks the bot away instead.
    CharController& b1 = BotRacer(1);
    Body(b1).SetPosition({-1, 0, 0});
    b1.Riding().SetVelocity({3, 0, 0});
    contacts->CharsCollided(Rigid(*playerRacer), Rigid(b1));
    EXPECT_EQ(S(*playerRacer), CharIteractionStatus::BumpedToRight);
    EXPECT_EQ(S(b1), CharIteractionStatus::Normal);

    CharController& b2 = BotRacer(2);
    Body(b2).SetPosition({-1, 0, 0});
    b2.Riding().SetVelocity({3, 0, 0});
    playerRacer->SetCharacterIteractionStatus(CharIteractionStatus::Boosting);
    contacts->CharsCollided(Rigid(*playerRacer), Rigid(b2));
    EXPECT_EQ(S(b2), CharIteractionStatus::BumpedToLeft);
}

TEST_F(ContactTest, TouchingBodiesReachTheManagerFromBothSidesAndReactOnce) {
    contacts->StartChecking();
    RacerLink& link = E().GetSystem<RacerLink>();
    int reports = 0;
    auto resolve = link.CharsCollided;
    link.CharsCollided = [&](CharRigidController& a, CharRigidController& b) {
        ++reports;
        resolve(a, b);
    };
    CharController& b0 = BotRacer(0);
    CharController& b1 = BotRacer(1);
    // The others out of the way (the set-up stacked every body at the origin).
    Body(*playerRacer).SetPosition({0, -50, 0});
    Body(BotRacer(2)).SetPosition({0, 50, 0});
    // Two bots ridden into the same spot, one just behind the other.
    b0.SetFollowOffset(60);
    b1.SetFollowOffset(60.3f);
    b0.RaceStarted();
    b1.RaceStarted();
    for (int i = 0; i < 10 && reports == 0; ++i) E().Step();
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(S(b1), CharIteractionStatus::BumpedForward);
    EXPECT_NE(S(b0), CharIteractionStatus::BumpedForward);
}

TEST_F(ContactTest, AKillHelperThatIsNotFiniteFallsBackToItsDefault) {
    auto& loader = E().CreateObject("ABTestLoader").AddComponent<ABTestLoader>();
    loader.generalConfig.KillHelper = 2.5f;
    EXPECT_FLOAT_EQ(contacts->KillHelper(), 2.5f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        loader.generalConfig.KillHelper = bad;
        EXPECT_FLOAT_EQ(contacts->KillHelper(), CharsIteractionManager::kDefaultKillHelper);
    }
    EXPECT_EQ(CountLines("KillHelper"), 1u);
}

}  // namespace
