// Skins, the animator vocabulary and the racers' labels.
#include <gtest/gtest.h>

#include "RacerFixture.hpp"
#include "characters/CharPositionIndicatorController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/CharacterVisualContainer.hpp"
#include "characters/HumanoidController.hpp"
#include "engine/render/Animator.hpp"

using Type = CharController::CharType;

class VisualsTest : public StraightTubeTest {
protected:
    // Reads the skin afresh on each call, because SetVisual can replace it; the result may be
    // null, which Anim does not check for.
    HumanoidController* Skin(CharController& c) { return c.charVisualController->humanoidController.Get(); }
    engine::Animator& Anim(CharController& c) { return *Skin(c)->animator; }
};

TEST_F(VisualsTest, RacersWearTheDefaultSkinUntilACardNamesOne) {
    CharController& c = Spawn(Type::Bot);
    ASSERT_NE(Skin(c), nullptr);
    EXPECT_EQ(Skin(c)->charVisualController.Get(), c.charVisualController.Get());
    engine::GameObject& view = E().CreateTemplate("CardView");
    // The kind serves as a mark that is read back from the worn skin, to prove it was made from
    // this template.
    view.AddComponent<HumanoidController>().CharType = CharTypes::Animal;
    link().SkinTemplate = [&](bool) { return &view; };
    c.charVisualController->SetVisual(false, false);
    // The replaced skin leaves at the end of the frame; before that the container could still
    // count two children.
    Frames(1);
    ASSERT_NE(Skin(c), nullptr);
    EXPECT_EQ(Skin(c)->CharType, CharTypes::Animal);
    EXPECT_EQ(c.CharVisualContainer->GetTransform().ChildCount(), 1u);
}

TEST_F(VisualsTest, NoSkinToBeHadKeepsTheCurrentOne) {
    CharController& c = Spawn(Type::Player);
    HumanoidController* before = Skin(c);
    ASSERT_NE(before, nullptr);
    // With the default cleared and the card lookup returning null, both sources of a skin are
    // gone.
    c.charVisualController->characterVisualContainer->defaultSkin = {};
    link().SkinTemplate = [](bool) -> engine::GameObject* { return nullptr; };
    EXPECT_FALSE(c.charVisualController->characterVisualContainer->SetSkin(true, false));
    c.charVisualController->SetVisual(true, false);
    // Gives a wrongly requested destroy the time to take effect, so that IsAlive below means
    // something.
    Frames(1);
    EXPECT_EQ(Skin(c), before);
    EXPECT_TRUE(before->IsAlive());
    // One line from the direct SetSkin call and one from SetVisual, which runs into the same lack
    // of a skin.
    EXPECT_EQ(CountLines("keeping the current one"), 2u);
}

TEST_F(VisualsTest, RollPosesSwitchAtTwentyDegrees) {
    CharController& c = Spawn(Type::Player);
    struct Case {
        float roll;
        bool left, center, right;
    };
    // The limit itself belongs to the side pose: 20 is already right and -20 already left, while
    // 19.9 either way stays centred. Exactly one of the three flags is set in each case.
    for (const Case& k : {Case{19.9f, false, true, false}, Case{20, false, false, true},
                          Case{-20, true, false, false}, Case{-19.9f, false, true, false}}) {
        SCOPED_TRACE(k.roll);
        c.SetCurrentRot(k.roll, false);
        c.charVisualController->RollAnimation();
        EXPECT_EQ(Anim(c).GetBool("left"), k.left);
        EXPECT_EQ(Anim(c).GetBool("center"), k.center);
        EXPECT_EQ(Anim(c).GetBool("right"), k.right);
    }
    // A boost holds the pose until it ends.
    c.charVisualController->BoostAnimation();
    // Without the boost, -40 would set "left"; the last case above ended centred, so the flag is
    // still false if the pose is held.
    c.SetCurrentRot(-40, false);
    c.charVisualController->RollAnimation();
    EXPECT_FALSE(Anim(c).GetBool("left"));
    EXPECT_TRUE(Anim(c).GetBool("boost"));
}

TEST_F(VisualsTest, TheLeaderWearsTheCrown) {
    CharController& c = Spawn(Type::Bot);
    engine::GameObject& crown = *Skin(c)->Crown;
    // Positions count from zero, so 0 is the leader.
    c.RacePositionUpdated(0);
    EXPECT_TRUE(crown.ActiveSelf());
    c.RacePositionUpdated(1);
    EXPECT_FALSE(crown.ActiveSelf());
}

TEST_F(VisualsTest, PositionLabelReadsTheOrdinal) {
    struct Case {
        int pos;
        const char* text;
    };
    // The position is zero-based, so 10 reads "11th". The numbers 11 to 13 take "th" although they
    // end in 1, 2 and 3.
    for (const Case& k : {Case{0, "1st"}, Case{1, "2nd"}, Case{2, "3rd"}, Case{10, "11th"}, Case{11, "12th"},
                          Case{12, "13th"}})
        EXPECT_EQ(CharPositionIndicatorController::Ordinal(k.pos), k.text);
    CharController& bot = Spawn(Type::Bot);
    bot.RacePositionUpdated(2);
    EXPECT_EQ(bot.charPositionIndicatorController->text, "3rd");
}

TEST_F(VisualsTest, ProfileLabelFadesInNearTheCamera) {
    struct Case {
        float d, opacity;
    };
    // Invisible from distance 5 outwards and capped at 0.9 close by, down to distance zero. The
    // rise is not a straight line: 0.25 at distance 4 would make only 0.75 at 2, where the cap is
    // already reached.
    for (const Case& k : {Case{6, 0}, Case{5, 0}, Case{4, 0.25f}, Case{2, 0.9f}, Case{0, 0.9f}})
        EXPECT_NEAR(CharPositionIndicatorController::OpacityAt(k.d, 5, 0.9f), k.opacity, 1e-5f) << k.d;
}

TEST_F(VisualsTest, ProfileLabelsStayWithinTwoPlacesOfThePlayer) {
    int playerPos = -1;
    // Captures the variable by reference, so each case below moves the player just by assigning to
    // it.
    link().PlayerRacePos = [&] { return playerPos; };
    CharController& bot = Spawn(Type::Bot);
    CharPositionIndicatorController& label = *bot.charPositionIndicatorController;
    label.UpdateProfile("Bot");
    engine::GameObject& profile = *label.profileContainer;
    struct Case {
        int player, bot;
        bool shown;
    };
    // Two places apart still shows and three does not: a player at 5 shows bots from 3 to 7. The
    // value -1 is compared like any other position, so bot 1 is two away and shown, and bot 2 is
    // three away and hidden.
    for (const Case& k : {Case{-1, 1, true}, Case{-1, 2, false}, Case{5, 2, false}, Case{5, 3, true},
                          Case{5, 7, true}, Case{5, 8, false}}) {
        playerPos = k.player;
        bot.RacePositionUpdated(k.bot);
        label.CheckTextVisibility();
        EXPECT_EQ(profile.ActiveSelf(), k.shown) << k.player << " " << k.bot;
    }
}
