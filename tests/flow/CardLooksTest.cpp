// The looks the cards give the racers, in the game's own scenes: the menu's showcase of the
// player's floatie and glider, a new selection popping in, the countdown taking them away, and
// the player and the bots riding the models of their cards.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/PlayerTransportView.hpp"
#include "characters/ShowcaseCharacter.hpp"
#include "characters/TransportBuoy.hpp"
#include "characters/TransportGlider.hpp"
#include "characters/TransportModel.hpp"
#include "engine/data/Preferences.hpp"
#include "engine/render/TextMesh.hpp"
#include "meta/CardManager.hpp"
#include "meta/CardPortraits.hpp"
#include "meta/CardScreen.hpp"
#include "menu/MainMenuScreen.hpp"
#include "opponents/AITransportView.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "flow/GameManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/NavigationBar.hpp"

namespace {

using namespace Pelmar::Features::Cards;

class CardLooks : public testing_support::EngineTest {
protected:
    void Boot(int raceNum) {
        auto prefs = std::make_unique<engine::Preferences>();
        prefs->SetString("RaceSettings", "{\"RaceNum\":" + std::to_string(raceNum) + "}");
        E().SetSystem(std::move(prefs));
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        cards = CardManager::Instance();
        showcase = ShowcaseCharacter::Instance();
    }
    static std::string NameOf(const engine::Ref<engine::GameObject>& obj) { return obj ? obj->Name() : ""; }
    static std::string SkinOf(CharController* racer) {
        HumanoidController* skin = racer ? racer->charVisualController->humanoidController.Get() : nullptr;
        return skin ? skin->GetGameObject().Name() : "";
    }
    std::string ViewOf(CardType type) { return cards->GetSelectedCard(type)->Settings._viewId; }

    CardManager* cards = nullptr;
    ShowcaseCharacter* showcase = nullptr;
};

TEST_F(CardLooks, TheMenuShowsTheSelectedFloatieAndGliderUntilTheCountdown) {
    Boot(4);
    // The racer's body stays where the race starts while its skin stands in the showcase, so its
    // nickname board would name an empty spot: it is drawn only from the countdown on.
    CharController* racer = PlayerController::Instance()->characterController.Get();
    engine::Transform* board = racer->charRigidContainer->GetTransform().Find("NicknameBoard");
    ASSERT_NE(board, nullptr);
    const auto* name = board->GetGameObject().GetComponent<engine::TextMesh>();
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->IsActiveAndEnabled()) << "no name floats over the menu";
    ASSERT_TRUE(showcase->currentFloatie);
    ASSERT_TRUE(showcase->currentGlider);
    EXPECT_NE(NameOf(showcase->currentFloatie).find(ViewOf(CardType::Floatie)), std::string::npos);
    EXPECT_NE(NameOf(showcase->currentGlider).find(ViewOf(CardType::Glider)), std::string::npos);
    auto* floatie = showcase->currentFloatie->GetComponent<TransportBuoy>();
    EXPECT_TRUE(floatie->isShowcase);
    EXPECT_TRUE(floatie->IsShown());
    EXPECT_EQ(showcase->currentFloatie->GetTransform().Position(), ShowcaseCharacter::FloatiePos);
    EXPECT_EQ(showcase->currentFloatie->GetTransform().Parent(), nullptr) << "it stands in the world";
    EXPECT_TRUE(showcase->currentGlider->GetComponent<TransportGlider>()->IsShown());

    GameManager::Instance()->GameStartBtn();
    Seconds(1);
    EXPECT_FALSE(showcase->currentFloatie);
    EXPECT_FALSE(showcase->currentGlider);
    EXPECT_TRUE(name->IsActiveAndEnabled()) << "the player's racer is named in the race";
    // The racer is back at its race pose, on its floatie.
    CharController* player = PlayerController::Instance()->characterController.Get();
    EXPECT_NEAR(player->CharVisualContainer->GetTransform().LocalPosition().y, 0.4f, 1e-4f);
    EXPECT_EQ(player->CharVisualContainer->GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(CardLooks, ChoosingAnotherFloatieReplacesTheOneShownAndPopsItIn) {
    Boot(4);
    CardData& duck = *cards->GetCardData("floatie_2");
    duck.AddCardCount(1);
    const engine::Ref<engine::GameObject> before = showcase->currentFloatie;
    cards->SelectCard("floatie_2");  // as a tap on its tile does
    ASSERT_TRUE(showcase->currentFloatie);
    EXPECT_NE(NameOf(showcase->currentFloatie).find("floatie_duck"), std::string::npos);
    EXPECT_LT(showcase->currentFloatie->GetTransform().LocalScale().x, ShowcaseCharacter::FloatieScale)
        << "it pops in";
    Frames(1);
    EXPECT_FALSE(before) << "the floatie shown before is gone";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(showcase->currentFloatie->GetTransform().LocalScale().x, ShowcaseCharacter::FloatieScale);
    // Choosing a character dresses the racer the showcase adopts, popping in too.
    cards->GetCardData("character_5")->AddCardCount(1);
    cards->SelectCard("character_5");
    EXPECT_NE(SkinOf(PlayerController::Instance()->characterController.Get()).find("char_captain"), std::string::npos);
    EXPECT_EQ(NameOf(showcase->currentCharacter), SkinOf(PlayerController::Instance()->characterController.Get()));
}

TEST_F(CardLooks, BeforeTheCardsAreOpenTheMenuShowsNoFloatieOrGlider) {
    Boot(0);
    EXPECT_FALSE(showcase->currentFloatie);
    EXPECT_FALSE(showcase->currentGlider);
    EXPECT_TRUE(showcase->currentCharacter) << "the rider is shown from the start";
}

TEST_F(CardLooks, ThePlayerAndTheBotsRideTheModelsOfTheirCards) {
    Boot(4);
    // The tiles' pictures are posed when the card tab first opens.
    auto pictured = [&] {
        std::vector<TransportModel*> models;
        for (TransportModel* model : E().FindObjectsOfType<TransportModel>(true))
            if (model->GetGameObject().Layer() == CardPortraits::Layer) models.push_back(model);
        return models;
    };
    EXPECT_TRUE(pictured().empty()) << "no card tile shown yet";
    auto* bar = Pelmar::UISystem::Navigation::NavigationBar::Instance();
    bar->OpenTab<CardScreen>();
    Frames(1);
    bar->OpenTab<Pelmar::Features::MainMenu::MainMenuScreen>();
    Frames(1);
    GameManager::Instance()->GameStartBtn();
    Seconds(4);  // the countdown, and the bots' mount a frame after it began
    CharController* player = PlayerController::Instance()->characterController.Get();
    EXPECT_NE(SkinOf(player).find(ViewOf(CardType::Character)), std::string::npos);
    auto* view = player->charVisualController->humanoidController->GetComponent<PlayerTransportView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->currentBuoy);
    ASSERT_TRUE(view->currentGlider);
    EXPECT_NE(view->currentBuoy->GetGameObject().Name().find(ViewOf(CardType::Floatie)), std::string::npos);
    EXPECT_NE(view->currentGlider->GetGameObject().Name().find(ViewOf(CardType::Glider)), std::string::npos);
    // The racer's own floatie went when the card's was mounted: one floatie under the player.
    EXPECT_EQ(player->GetGameObject().GetComponentsInChildren<TransportBuoy>(true).size(), 1u);

    std::set<std::string> riders, floaties;
    for (BotController* bot : BotManager::Instance()->botControllers) {
        CharController* racer = bot->characterController.Get();
        riders.insert(SkinOf(racer));
        auto* botView = racer->charVisualController->humanoidController->GetComponent<AITransportView>();
        ASSERT_NE(botView, nullptr);
        ASSERT_TRUE(botView->currentBuoy);
        floaties.insert(botView->currentBuoy->GetGameObject().Name());
        EXPECT_TRUE(botView->currentBuoy->isAi);
    }
    for (const std::string& name : riders) EXPECT_NE(name.find("CardModel_char_"), std::string::npos) << name;
    for (const std::string& name : floaties) EXPECT_NE(name.find("CardModel_floatie_"), std::string::npos) << name;
    EXPECT_GE(riders.size() + floaties.size(), 3u) << "the bots draw their cards at random";

    // The card tiles' pictures keep every floatie and glider shown, whatever the race does.
    for (TransportModel* model : pictured()) {
        EXPECT_TRUE(model->IsShown()) << model->GetGameObject().Name();
        EXPECT_TRUE(model->isShowcase) << model->GetGameObject().Name() << ": it never hides";
    }
    EXPECT_EQ(pictured().size(), 8u);
}

}  // namespace
