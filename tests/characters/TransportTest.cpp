// Every racer's floatie and glider: which one shows in which status, and mounting the models the
// card collection names on a skin.
#include <gtest/gtest.h>

#include "RacerFixture.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/CharacterVisualContainer.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerTransportView.hpp"
#include "characters/TransportBuoy.hpp"
#include "characters/TransportGlider.hpp"
#include "characters/TransportLocationData.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "foundation/base/EventBus.hpp"

namespace {

using Type = CharController::CharType;

class TransportTest : public RacerTest {
protected:
    // The result is dereferenced at once, so the racer must have a floatie somewhere below it; a
    // test that expects none has to look at the view's currentBuoy instead.
    static TransportBuoy& Buoy(CharController& c) {
        return *c.GetGameObject().GetComponentInChildren<TransportBuoy>(true);
    }
    static TransportGlider& Glider(CharController& c) {
        return *c.GetGameObject().GetComponentInChildren<TransportGlider>(true);
    }
    // Height of the racer's visual above its parent, which the player's floatie raises while it
    // shows.
    static float Lift(CharController& c) { return c.CharVisualContainer->GetTransform().LocalPosition().y; }
    // Goes through the container to the skin worn at the moment of the call, so a reference taken
    // before a skin change is no longer the current skin.
    static engine::GameObject& SkinOf(CharController& c) {
        return c.charVisualController->characterVisualContainer->humanoidController->GetGameObject();
    }
    // Builds a stand-alone card model: a template with one renderer, wired into the floatie or
    // glider component that shows and hides it.
    engine::GameObject& Model(const char* name, bool glider) {
        engine::GameObject& m = E().CreateTemplate(name);
        auto& r = m.AddComponent<engine::MeshRenderer>();
        if (glider)
            m.AddComponent<TransportGlider>().gliderModel = &r;
        else
            m.AddComponent<TransportBuoy>().buoyModel = &r;
        return m;
    }
};

TEST_F(TransportTest, TheFloatieShowsOnTheTubeAndTheGliderInEveryJump) {
    CharController& player = Spawn(Type::Player, "Player");
    CharController& bot = Spawn(Type::Bot, "Bot");
    // Taken before the start event, since the bot's height is later compared with its own starting
    // value and not with zero.
    const float botLift = Lift(bot);
    EventBus::OnStartButton().Invoke();
    EXPECT_TRUE(Buoy(player).IsShown());
    EXPECT_FLOAT_EQ(Lift(player), TransportBuoy::PlayerLift);
    EXPECT_FALSE(Glider(player).IsShown());
    for (CharController* c : {&player, &bot}) {
        // Going from one jump status to another must leave the glider out; only the first of these
        // two changes leaves the tube.
        c->SetCharacterStatus(CharacterStatus::BumpedJump);
        EXPECT_FALSE(Buoy(*c).IsShown());
        EXPECT_TRUE(Glider(*c).IsShown());
        c->SetCharacterStatus(CharacterStatus::ControlJumped);  // still in the air
        EXPECT_TRUE(Glider(*c).IsShown());
    }
    // The lift lasts no longer than the floatie: off the tube the player's visual is back at zero.
    EXPECT_FLOAT_EQ(Lift(player), 0);
    EXPECT_FLOAT_EQ(Lift(bot), botLift) << "a bot's floatie never moves its visual";
    player.SetCharacterStatus(CharacterStatus::OnTube);
    EXPECT_TRUE(Buoy(player).IsShown());
    EXPECT_FALSE(Glider(player).IsShown());
    EXPECT_TRUE(Glider(bot).IsShown()) << "another racer's landing changes nothing";
    // The player's mid-air glider hides every glider; the player's death hides only its own.
    EventBus::OnDefaultGliderTaken().Invoke();
    EXPECT_FALSE(Glider(bot).IsShown());
    // The event above hid the bot's glider, so a new jump has to bring it out again before the
    // death below can show that it is spared.
    bot.SetCharacterStatus(CharacterStatus::TrampolineJump);
    player.SetCharacterStatus(CharacterStatus::CutTubeJumped);
    // Marks the glider as a bot's; OnDie carries no racer, so this flag is what the test sets to
    // tell the two gliders apart.
    Glider(bot).isAi = true;
    EventBus::OnDie().Invoke();
    EXPECT_FALSE(Glider(player).IsShown());
    EXPECT_TRUE(Glider(bot).IsShown());
    // This event names its racer, so the bot's glider goes even with isAi set.
    EventBus::OnFinishJumpStart_CharController().Invoke(&bot);
    EXPECT_FALSE(Glider(bot).IsShown());
}

TEST_F(TransportTest, MountedModelsReplaceTheRacersOwnAndFollowTheSkinKind) {
    CharController& player = Spawn(Type::Player, "Player");
    engine::GameObject& floatie = Model("CardFloatie", false);
    engine::GameObject& glider = Model("CardGlider", true);
    // One callback serves both kinds: the second argument asks for the glider when true and the
    // floatie when false.
    link().TransportTemplate = [&](bool isPlayer, bool g) -> engine::GameObject* {
        EXPECT_TRUE(isPlayer);
        return g ? &glider : &floatie;
    };
    engine::GameObject& skin = SkinOf(player);
    // With a skin scale of 1 a model that keeps its world scale and one that scales with the skin
    // would measure the same; 2 separates them.
    skin.GetTransform().SetLocalScale({2, 2, 2});
    auto& view = skin.AddComponent<PlayerTransportView>();
    view.SetTransports();
    Frames(1);  // the racer's own models go at the end of the frame
    ASSERT_TRUE(view.currentBuoy);
    ASSERT_TRUE(view.currentGlider);
    EXPECT_EQ(player.GetGameObject().GetComponentsInChildren<TransportBuoy>(true).size(), 1u);
    EXPECT_EQ(player.GetGameObject().GetComponentsInChildren<TransportGlider>(true).size(), 1u);
    EXPECT_EQ(view.currentBuoy->GetGameObject().Tag(), "inGamebouy");
    EXPECT_EQ(view.currentGlider->GetGameObject().Tag(), "inGameglider");
    EXPECT_FALSE(view.currentGlider->IsShown()) << "a glider starts hidden";
    const TransportLocationData& presets = TransportLocationData::Presets();
    EXPECT_EQ(view.currentBuoy->GetTransform().LocalPosition(),
              presets.playerIngameBouyNonHumonoid._position);
    // The floatie keeps the preset as its world scale; on a skin without an avatar the glider
    // scales with the skin.
    EXPECT_FLOAT_EQ(view.currentBuoy->GetTransform().LossyScale().x,
                    presets.playerIngameBouyNonHumonoid._scale.x);
    // The preset is the glider's local scale here, so the skin's 2 and the scale of the skin's
    // parent multiply it: a preset of 0.5 under an unscaled parent would measure 1.
    EXPECT_FLOAT_EQ(
        view.currentGlider->GetTransform().LossyScale().x,
        2 * presets.playerIngameGliderNonHumonoid._scale.x * skin.GetTransform().Parent()->LossyScale().x);
    // A skin with an avatar keeps the glider's world scale.
    skin.GetComponent<engine::Animator>()->SetHasAvatar(true);
    // The skin still has its scale of 2, so reading the bare preset as world scale means the mount
    // has cancelled it. The new glider is current as soon as the call returns, with no frame in
    // between.
    view.SetTransports();
    EXPECT_FLOAT_EQ(view.currentGlider->GetTransform().LossyScale().x,
                    presets.playerIngameGliderHumonoid._scale.x);
}

TEST_F(TransportTest, AMissingCardOrAnimatorSkipsTheMountAndSaysSo) {
    CharController& player = Spawn(Type::Player, "Player");
    // Neither card has a model, so each mount is skipped by itself and logs its own line.
    link().TransportTemplate = [](bool, bool) -> engine::GameObject* { return nullptr; };
    engine::GameObject& skin = SkinOf(player);
    auto& view = skin.AddComponent<PlayerTransportView>();
    view.SetTransports();
    EXPECT_FALSE(view.currentBuoy);
    EXPECT_FALSE(view.currentGlider);
    EXPECT_EQ(CountLines("no floatie mounted"), 1u);
    EXPECT_EQ(CountLines("no glider mounted"), 1u);

    engine::GameObject& floatie = Model("CardFloatie", false);
    // The floatie now has a template, which leaves the absent animator as the one reason for not
    // mounting it.
    link().TransportTemplate = [&](bool, bool g) -> engine::GameObject* { return g ? nullptr : &floatie; };
    E().Destroy(*skin.GetComponent<engine::Animator>());
    // The animator is destroyed with the frame, so SetTransports has to wait for it.
    Frames(1);
    view.SetTransports();
    EXPECT_FALSE(view.currentBuoy);
    // This longer message also contains "no floatie mounted", which brings that count from 1 to 2.
    EXPECT_EQ(CountLines("has no animator; no floatie mounted"), 1u);

    // With cards off for the level the player keeps what it has.
    link().CardsEnabled = [] { return false; };
    view.SetTransports();
    // Still 2: with cards off the call ends without trying a mount, so it adds no line to the two
    // counted so far.
    EXPECT_EQ(CountLines("no floatie mounted"), 2u);
}

}  // namespace
