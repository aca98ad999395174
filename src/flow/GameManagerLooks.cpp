// How the race flow dresses the racers from the cards: the player wears its selected character,
// floatie and glider, a bot a random card of each kind (locked ones included); the menu
// showcase gets copies of the player's floatie and glider. And the card screens' ways back into
// the flow: dressing the player in a card just selected, the main menu's tab.
#include <algorithm>

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerController.hpp"
#include "characters/RacerLink.hpp"
#include "characters/ShowcaseCharacter.hpp"
#include "engine/core/Engine.hpp"
#include "foundation/base/FlowController.hpp"
#include "meta/CardManager.hpp"
#include "meta/CardScreensLink.hpp"
#include "flow/GameManager.hpp"
#include "ui/NavigationBar.hpp"
#include "menu/MainMenuScreen.hpp"

namespace {

using namespace Pelmar::Features::Cards;

bool CardsEnabledNow() {
    auto* flow = Pelmar::Features::FTUE::FlowController::Instance();
    return flow && flow->IsCardsEnabled();
}

// The model of the card of `type` the racer wears: the player's selected one, a bot's random one.
engine::GameObject* CardModel(CardType type, bool isPlayer) {
    CardManager* cards = CardManager::Instance();
    if (!cards) return nullptr;
    CardData* card = isPlayer ? cards->GetSelectedCard(type) : cards->GetRandomCard(type);
    const ViewSettings* view = card ? cards->GetView(card->Settings._id) : nullptr;
    return view ? view->View() : nullptr;
}

}  // namespace

void GameManager::BindSkins() {
    // A card whose view holds no rigged character leaves the racer in the default skin: the
    // racer's animations, and the landings and falls they time, drive the skin's humanoid.
    // A roster with no such model at all draws no card for a bot. Every character look the game
    // has is a rigged rider, so that is asked of the views without building a model; only the
    // card drawn is built.
    engine::Engine& e = GetEngine();
    RacerLink& racer = e.GetSystem<RacerLink>();
    racer.SkinTemplate = [](bool isPlayer) -> engine::GameObject* {
        auto rigged = [](const ViewSettings* view) -> engine::GameObject* {
            engine::GameObject* model = view ? view->View() : nullptr;
            return model && model->GetComponentInChildren<HumanoidController>(true) ? model : nullptr;
        };
        CardManager* cards = CardManager::Instance();
        ViewConfiguration* views = cards ? cards->Views() : nullptr;
        if (!views || std::none_of(views->_characters.begin(), views->_characters.end(),
                                   [](const ViewSettings& v) { return v.HasModel(); }))
            return nullptr;
        CardData* card = isPlayer ? cards->GetSelectedCard(CardType::Character)
                                  : cards->GetRandomCard(CardType::Character);
        return card ? rigged(cards->GetView(card->Settings._id)) : nullptr;
    };
    racer.TransportTemplate = [](bool isPlayer, bool glider) {
        return CardModel(glider ? CardType::Glider : CardType::Floatie, isPlayer);
    };
    racer.CardsEnabled = [] { return CardsEnabledNow(); };

    CardScreensLink& cards = CardScreensLink::Of(e);
    cards.DressPlayer = [this](CardType type, bool isInitialization) {
        switch (type) {
            case CardType::Character:
                SetPlayerSkin(isInitialization);
                break;
            case CardType::Floatie:
                SetPlayerFloatie(isInitialization);
                break;
            case CardType::Glider:
                SetPlayerGlider(isInitialization);
                break;
        }
    };
    cards.OpenMainMenuTab = [] {
        if (auto* bar = Pelmar::UISystem::Navigation::NavigationBar::Instance())
            bar->OpenTab<Pelmar::Features::MainMenu::MainMenuScreen>();
    };
}

void GameManager::UnbindSkins() {
    RacerLink& racer = GetEngine().GetSystem<RacerLink>();
    racer.SkinTemplate = nullptr;
    racer.TransportTemplate = nullptr;
    racer.CardsEnabled = nullptr;
    CardScreensLink& cards = CardScreensLink::Of(GetEngine());
    cards.DressPlayer = nullptr;
    cards.OpenMainMenuTab = nullptr;
}

void GameManager::SetPlayerSkin(bool isInitialization) {
    PlayerController* player = PlayerController::Instance();
    CharController* racer = player ? player->characterController.Get() : nullptr;
    if (CharVisualController* visual = racer ? racer->charVisualController.Get() : nullptr)
        visual->SetVisual(true, isInitialization);
}

void GameManager::ShowcasePlayerTransport(bool glider, bool isInitialization) {
    if (!CardsEnabledNow()) return;
    engine::GameObject* model = CardModel(glider ? CardType::Glider : CardType::Floatie, true);
    PlayerController* player = PlayerController::Instance();
    CharController* racer = player ? player->characterController.Get() : nullptr;
    ShowcaseCharacter* showcase = ShowcaseCharacter::Instance();
    if (!model || !racer || !showcase) return;
    engine::GameObject& copy = GetEngine().Instantiate(*model, &racer->GetTransform());
    if (glider)
        showcase->InitializeGlider(&copy, !isInitialization);
    else
        showcase->InitializeFloatie(&copy, !isInitialization);
}

void GameManager::SetPlayerFloatie(bool isInitialization) {
    ShowcasePlayerTransport(false, isInitialization);
}

void GameManager::SetPlayerGlider(bool isInitialization) {
    ShowcasePlayerTransport(true, isInitialization);
}
