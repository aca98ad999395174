#pragma once
// The one screen every card pack is opened on, and the one way a pack is granted: the opener (the
// shop, the level end after a cup's last race, the chest room) opens the screen through the UI
// manager and hands it the pack with StartCardPackSequence. The whole pack is drawn at once from
// the drop engine; the pack flies in and settles, then the cards are revealed one at a time: each
// flies out of the pack, is shown large and lands in the grid, which merges copies of one card.
// A card is credited to the collection when it is revealed: a new card when its reveal begins
// (it is unlocked and becomes the selected card of its kind), a copy when it lands. When the pack
// is empty the player may take two more cards for a rewarded video (or a skip-it), at most twice
// per opening, or press Continue, which leads back to where the pack came from. A tap during the
// reveal speeds the whole sequence up until the pack is empty.
//
// Rules kept here:
// - Every drawn card is credited exactly once: by its reveal, or, for the cards the reveal has
//   not credited yet when the game quits, at quit (new cards in flight are credited already).
// - Packs handed over while one is being opened wait their turn and are opened one after the
//   other; Continue opens the next and the last one's Continue leads back by its own placement.
//   A pack still waiting at quit is drawn and credited then, so none is lost.
// - A draw shorter than the pack (a roster with nothing to give for some slots) reveals what was
//   drawn: the pack counts only those cards, and an empty draw empties the pack at once.
// - The offer and Continue come once the pack is empty and its last card has landed.
// - The reveal steps run on the UI manager's object and hold weak handles: a tile or screen gone
//   when a step resumes ends the step.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Math.hpp"
#include "ui/UIScreen.hpp"

namespace Pelmar::Features::Cards {
class CardData;
class CardManager;
class CardView;
}  // namespace Pelmar::Features::Cards
class CardPackView;
class GridManager;

// A pack: a product id ("smallcardpacks", "mediumcardpacks", "largecardpacks",
// "endlevelcardpacks"; it picks the pack's look) and a number of cards.
struct CardPack {
    CardPack() = default;
    CardPack(std::string id, int quantity) : Id(std::move(id)), Quantity(quantity) {}
    std::string Id;
    int Quantity = 0;
};

// Where a pack was opened from; Continue leads back by it.
enum class ScreenPlacement { shop = 0, endLevel = 1, chestRoom = 2 };

class CardPackOpeningScreen : public Pelmar::UISystem::UIScreen {
public:
    CardPackOpeningScreen() = default;
    CardPackOpeningScreen(const CardPackOpeningScreen& o)
        : UIScreen(o), pack(o.pack), card(o.card), speedFactor(o.speedFactor), rvButton(o.rvButton),
          rvCardsCountText(o.rvCardsCountText), continueButton(o.continueButton), continueDelay(o.continueDelay),
          cardHolder(o.cardHolder), cardRevealStartPosition(o.cardRevealStartPosition),
          cardRevealEndPosition(o.cardRevealEndPosition), packPlacePosition(o.packPlacePosition) {}
    std::type_index Type() const override { return typeid(CardPackOpeningScreen); }

    engine::Ref<CardPackView> pack;
    engine::Ref<Pelmar::Features::Cards::CardView> card;
    float speedFactor = 1;
    engine::Ref<engine::GameObject> rvButton;
    engine::Ref<engine::Text> rvCardsCountText;
    engine::Ref<engine::GameObject> continueButton;
    float continueDelay = 1;
    engine::Ref<engine::Transform> cardHolder;
    engine::Ref<engine::RectTransform> cardRevealStartPosition, cardRevealEndPosition;
    engine::Ref<engine::RectTransform> packPlacePosition;  // not read: the pack widget has its own

    std::vector<Pelmar::Features::Cards::CardData*> cards;
    engine::Ref<GridManager> gridManager;
    engine::Ref<Pelmar::Features::Cards::CardManager> cardManager;
    engine::Ref<Pelmar::Features::Cards::CardView> cardClone;
    ScreenPlacement screenPlacement = ScreenPlacement::shop;
    int cardCount = 0;
    int cardIndex = 0;
    int rvCount = 1;
    float originalSpeed = 1;
    bool isOpen = false;
    bool canSkip = false;
    bool cardUnlocked = false;
    std::function<void()> screenSourceCallback;

    // The extra-card offers per opening and the cards per offer (the hybrid meta's configuration,
    // read whether or not the feature is on).
    int rvCapCount() const;
    int rvCardsCount() const;

    void StartCardPackSequence(const CardPack& cardPack, ScreenPlacement placement, std::function<void()> callback);
    void Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    void Close(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) override;
    void Reset();
    void PlacePack();
    void OnPackPlaced();
    void AddCardToGrid();
    void OnCardAddingToGridComplete(Pelmar::Features::Cards::CardView* cardInGrid);
    void OnCardRevealed();
    void OnCardRevealComplete();
    void ShowRvButton();
    void Callback_OnRvPackButtonClicked();
    void Callback_OnContinueButtonClicked();
    void Callback_OnRvPackComplete(bool success);
    void Skip(bool state);

    // Whether a pack is being opened (from its start to its Continue), and how many wait.
    bool IsOpening() const { return m_Opening; }
    std::size_t QueuedPacks() const { return m_Queue.size(); }
    // Cards credited since the game started, by this screen (reveals and quit), copies included.
    int CardsCredited() const { return m_Credited; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    struct Queued {
        CardPack pack;
        ScreenPlacement placement;
        std::function<void()> callback;
    };
    void Begin(const CardPack& cardPack, ScreenPlacement placement, std::function<void()> callback);
    static engine::Routine RevealCardRoutine(engine::Ref<CardPackOpeningScreen> screen);
    static engine::Routine DelayedContinue(engine::Ref<CardPackOpeningScreen> screen, float delay);
    void StartOnUiManager(engine::Routine routine, engine::RoutineHandle* handle = nullptr);
    void StopDelayedContinue();
    void Credit(Pelmar::Features::Cards::CardData& card);
    void LeaveByPlacement(ScreenPlacement placement, std::function<void()> callback);
    void SetTimeScale(float scale);
    void ClearProjection(bool packShown);

    std::deque<Queued> m_Queue;
    bool m_Opening = false;
    // The card whose reveal has begun and which is not credited yet (a copy in flight).
    Pelmar::Features::Cards::CardData* m_InFlight = nullptr;
    engine::RoutineHandle m_DelayedContinue;
    int m_Credited = 0;
    bool m_OffersWhenLanded = false;
    std::optional<engine::Color> m_ProjectionBackground;
};
