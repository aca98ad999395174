/*
 * Runs a pack opening as a chain of callbacks. Begin draws the cards and shows the pack; once it
 * is placed, AddCardToGrid starts one card, the grid's callback starts its reveal, and
 * OnCardRevealComplete credits a copy and calls AddCardToGrid again until the batch runs out. The
 * steps share cards, cardIndex (the next card to start), cardCount (cards landed, over all batches
 * of the opening) and m_InFlight. Open must come before StartCardPackSequence, because it ends in
 * Reset, which throws away the drawn cards.
 */
#include "meta/CardPackOpeningScreen.hpp"

#include "economy/IAPShopScreen.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/LocalNotificationManager.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "foundation/remote/RemoteConfigItems.hpp"
#include "characters/Camera3dToUIManager.hpp"
#include "engine/render/Camera.hpp"
#include "meta/CardManager.hpp"
#include "meta/CardPortraits.hpp"
#include "meta/CardPackView.hpp"
#include "meta/CardScreensLink.hpp"
#include "meta/CardView.hpp"
#include "meta/GridManager.hpp"
#include "race/track/LevelManager.hpp"
#include "race/input/PrimaryPointer.hpp"
#include "ui/LoadingView.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/UIManager.hpp"

using Pelmar::Features::Cards::CardData;
using Pelmar::Features::Cards::CardManager;
using Pelmar::Features::Cards::CardPortraits;
using Pelmar::Features::Cards::CardView;
using Pelmar::UISystem::UIManager;

namespace {

// A missing feature manager, configuration or hybrid section gives the built-in defaults. They are
// static, so the returned reference stays valid after the call.
const HybridMetaRemoteConfiguration& Hybrid() {
    static const HybridMetaRemoteConfiguration kDefaults{};
    using Pelmar::Features::FeatureManager;
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    const HybridMetaRemoteConfiguration* config = features ? features->HybridMeta.Config() : nullptr;
    return config ? *config : kDefaults;
}

}  // namespace

int CardPackOpeningScreen::rvCapCount() const {
    return Hybrid().RvCardPackCapCount;
}

int CardPackOpeningScreen::rvCardsCount() const {
    return Hybrid().RvCardCount;
}

void CardPackOpeningScreen::Awake() {
    UIScreen::Awake();
}

void CardPackOpeningScreen::Start() {
    UIScreen::Start();
    cardManager = CardManager::Instance();
    gridManager = GridManager::Instance();
    // The speed is taken once, and both speeding up and restoring start from it, so repeated taps
    // do not multiply: with a base of 1 and a factor of 3 the second tap still gives 3, not 9.
    originalSpeed = GetEngine().GetTime().TimeScale();
    if (engine::Text* text = rvCardsCountText.Get()) text->SetText(std::to_string(rvCardsCount()));
}

void CardPackOpeningScreen::SetTimeScale(float scale) {
    GetEngine().GetTime().SetTimeScale(scale);
}

void CardPackOpeningScreen::Update() {
    // canSkip is true only from the first card's start until AddCardToGrid finds nothing more to
    // start, so taps during the pack's flight in change nothing.
    if (!isOpen || !canSkip) return;
    if (PrimaryPointer::Of(GetEngine()).Read().pressed) SetTimeScale(originalSpeed * speedFactor);
}

void CardPackOpeningScreen::Skip(bool state) {
    SetTimeScale(state ? originalSpeed * speedFactor : originalSpeed);
}

void CardPackOpeningScreen::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIScreen::Open(useTransition, std::move(transitionParams));
    GetEngine().GetSystem<CardPortraits>().SetInUse(this, true);
    ClearProjection(true);
    if (auto* bar = Pelmar::UISystem::Navigation::NavigationBar::Instance()) bar->Hide(true, false);
    isOpen = true;
    Reset();
}

void CardPackOpeningScreen::Close(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIScreen::Close(useTransition, std::move(transitionParams));
    GetEngine().GetSystem<CardPortraits>().SetInUse(this, false);
    ClearProjection(false);
    // The time scale belongs to the whole engine, so a speed-up left on here would carry over into
    // whatever comes after the screen.
    SetTimeScale(originalSpeed);
    isOpen = false;
    canSkip = false;
}

void CardPackOpeningScreen::ClearProjection(bool packShown) {
    // The projection draws the pack over the screen's own background; the podium it also draws
    // keeps its sky.
    Camera3dToUIManager* projection = Camera3dToUIManager::Instance();
    engine::GameObject* cameraObj = projection ? projection->Camera.Get() : nullptr;
    auto* camera = cameraObj ? cameraObj->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    if (packShown) {
        // Saved only when nothing is saved yet; a second Open without a Close would otherwise
        // store the transparent colour as the original.
        if (!m_ProjectionBackground) m_ProjectionBackground = camera->BackgroundColor();
        camera->SetBackgroundColor({0, 0, 0, 0});
    } else if (m_ProjectionBackground) {
        camera->SetBackgroundColor(*m_ProjectionBackground);
        m_ProjectionBackground.reset();
    }
}

void CardPackOpeningScreen::Reset() {
    cardCount = 0;
    cardIndex = 0;
    // Numbers the next offer, starting from 1. The queue is left alone here, since Continue calls
    // Reset between two packs and the waiting ones must survive it.
    rvCount = 1;
    m_OffersWhenLanded = false;
    // Open can come before Start or Begin has filled gridManager, hence the fallback to the
    // instance.
    if (GridManager* grid = gridManager ? gridManager.Get() : GridManager::Instance()) grid->Reset();
    if (CardPackView* widget = pack.Get()) widget->Reset();
    if (engine::GameObject* rv = rvButton.Get()) rv->SetActive(false);
    if (engine::GameObject* next = continueButton.Get()) next->SetActive(false);
    StopDelayedContinue();
    cards.clear();
}

void CardPackOpeningScreen::StartCardPackSequence(const CardPack& cardPack, ScreenPlacement placement,
                                                  std::function<void()> callback) {
    // m_Opening stays true until Continue is pressed, not just until the last card lands, so a
    // pack handed over while the offer is showing waits too.
    if (m_Opening) {
        // A pack is on screen: this one waits for its Continue.
        m_Queue.push_back({cardPack, placement, std::move(callback)});
        return;
    }
    Begin(cardPack, placement, std::move(callback));
}

void CardPackOpeningScreen::Begin(const CardPack& cardPack, ScreenPlacement placement, std::function<void()> callback) {
    if (!cardManager) cardManager = CardManager::Instance();
    if (!gridManager) gridManager = GridManager::Instance();
    m_Opening = true;
    screenSourceCallback = std::move(callback);
    screenPlacement = placement;
    // The whole pack is drawn now, before any card of it is credited.
    cards = cardManager ? cardManager->DropCards(cardPack.Quantity) : std::vector<CardData*>{};
    // The copy keeps the id, and so the look, but takes the number really drawn: with 5 asked and
    // 4 drawn, the pack and the grid both count to 4.
    CardPack shown = cardPack;
    if (static_cast<int>(cards.size()) < cardPack.Quantity) {
        engine::Log::Warning("CardPackOpeningScreen: pack {} holds {} of its {} cards", cardPack.Id, cards.size(),
                             cardPack.Quantity);
        shown.Quantity = static_cast<int>(cards.size());
    }
    // The callbacks run after animations, when the screen may be gone, so they hold a weak
    // reference and test it.
    engine::Ref<CardPackOpeningScreen> self(this);
    if (CardPackView* widget = pack.Get())
        widget->Show(shown, [self] {
            if (CardPackOpeningScreen* s = self.Get()) s->PlacePack();
        });
    if (GridManager* grid = gridManager.Get()) grid->totalCards = shown.Quantity;
}

void CardPackOpeningScreen::PlacePack() {
    engine::Ref<CardPackOpeningScreen> self(this);
    if (CardPackView* widget = pack.Get())
        widget->PlacePack([self] {
            if (CardPackOpeningScreen* s = self.Get()) s->OnPackPlaced();
        });
}

void CardPackOpeningScreen::OnPackPlaced() {
    AddCardToGrid();
}

// Starts the next card of the batch, or ends the run when the pack or the list is used up. It is
// entered again after each landing, so one card at most is on its way.
void CardPackOpeningScreen::AddCardToGrid() {
    CardPackView* widget = pack.Get();
    if (!widget || widget->cardsCount <= 0 || cardIndex >= static_cast<int>(cards.size())) {
        canSkip = false;
        // A batch with nothing in it never sees a card leave the pack, which is what empties it.
        if (widget && cardCount == 0 && cardIndex == 0 && cards.empty()) widget->PackEmpty();
        return;
    }
    CardView* tile = card.Get();
    GridManager* grid = gridManager.Get();
    if (!tile || !grid) {
        engine::Log::Error("CardPackOpeningScreen: no card tile or grid; the pack's cards are credited as they are");
        canSkip = false;
        return;
    }
    CardData& next = *cards[static_cast<std::size_t>(cardIndex)];
    tile->SetCard(next);
    cardUnlocked = false;
    // Asked before UnlockCard, which changes the answer. A new card drawn twice in one pack goes
    // from 0 to 1 here on its first reveal; the second time it counts as owned, takes the other
    // branch and reaches 2 when it lands.
    if (!next.IsUnlocked()) {
        cardUnlocked = true;
        if (cardManager) cardManager->UnlockCard(next.Settings._id);
        ++m_Credited;
        m_InFlight = nullptr;
    } else {
        // Credited at landing; until then this pointer is what lets a quit still credit the copy.
        m_InFlight = &next;
    }
    engine::Transform* holder = cardHolder ? cardHolder.Get() : &GetTransform();
    engine::GameObject& copy = GetEngine().Instantiate(tile->GetGameObject(), holder);
    cardClone = copy.GetComponent<CardView>();
    copy.SetActive(true);
    cardClone->SetPackRevealState(false, false, 0, 0, 0);
    cardClone->Hide();
    engine::Ref<CardPackOpeningScreen> self(this);
    grid->AddCardToGrid(*tile, [self](CardView* inGrid) {
        if (CardPackOpeningScreen* s = self.Get()) s->OnCardAddingToGridComplete(inGrid);
    });
    // From here on the card being revealed is cards[cardIndex - 1], which is how the landing finds
    // it, and a quit starts crediting behind it.
    ++cardIndex;
    canSkip = true;
}

void CardPackOpeningScreen::StartOnUiManager(engine::Routine routine, engine::RoutineHandle* handle) {
    // On the UI manager's object, so it runs whatever happens to this screen's own object.
    engine::Component* host = UIManager::Instance();
    if (!host) host = this;
    engine::RoutineHandle h = host->StartRoutine(std::move(routine));
    if (handle) *handle = h;
}

void CardPackOpeningScreen::OnCardAddingToGridComplete(CardView*) {
    StartOnUiManager(RevealCardRoutine(engine::Ref<CardPackOpeningScreen>(this)));
}

// Static, with the weak reference passed by value: the coroutine keeps its own copy and never
// touches a destroyed screen through this.
engine::Routine CardPackOpeningScreen::RevealCardRoutine(engine::Ref<CardPackOpeningScreen> screen) {
    // Even if the grid calls back at once, this wait lets AddCardToGrid finish and advance
    // cardIndex before the reveal goes on.
    co_await engine::EndOfFrame{};
    CardPackOpeningScreen* s = screen.Get();
    CardView* clone = s ? s->cardClone.Get() : nullptr;
    if (!clone) co_return;
    clone->RevealCard(s->cardRevealStartPosition.Get(), s->cardRevealEndPosition.Get(), [screen] {
        if (CardPackOpeningScreen* sc = screen.Get()) sc->OnCardRevealed();
    });
    if (CardPackView* widget = s->pack.Get()) widget->RevealCard();
}

void CardPackOpeningScreen::OnCardRevealed() {
    CardView* clone = cardClone.Get();
    GridManager* grid = gridManager.Get();
    // The grid's last card is the tile the clone flies to; with no grid the target is null.
    CardView* target = grid ? grid->LastCard() : nullptr;
    engine::Ref<CardPackOpeningScreen> self(this);
    auto landed = [self] {
        if (CardPackOpeningScreen* s = self.Get()) s->OnCardRevealComplete();
    };
    // With no clone left to fly, the landing is run directly, so the card is still credited and
    // the sequence goes on.
    if (!clone) {
        landed();
        return;
    }
    clone->PlaceCard(cardRevealEndPosition.Get(), target ? target->RectTransform() : nullptr, landed);
}

// For copies, and for cards given at quit. A new card that is revealed gets its count from
// UnlockCard instead, and AddCardToGrid counts it in m_Credited itself.
void CardPackOpeningScreen::Credit(CardData& cardData) {
    if (cardManager) cardManager->AddCardCount(cardData.Settings._id, 1, "default");
    ++m_Credited;
}

void CardPackOpeningScreen::OnCardRevealComplete() {
    if (CardView* clone = cardClone.Get()) GetEngine().Destroy(clone->GetGameObject());
    // Cleared before AddCardToGrid runs below, so that afterwards a set cardClone can only mean
    // another card has started.
    cardClone = {};
    // Comes before the count is read for the tile, so the tile shows the total with this copy: 4
    // owned shows 5.
    if (!cardUnlocked && m_InFlight) Credit(*m_InFlight);
    m_InFlight = nullptr;
    cardUnlocked = false;
    GridManager* grid = gridManager.Get();
    CardData* revealed = cardIndex > 0 && cardIndex <= static_cast<int>(cards.size())
                             ? cards[static_cast<std::size_t>(cardIndex - 1)]
                             : nullptr;
    if (CardView* inGrid = grid ? grid->LastCard() : nullptr; inGrid && revealed) {
        inGrid->Show();
        const int count = revealed->CardCount.Value();
        // A count of 1 after crediting marks the card as new; a first copy already brings it to 2.
        inGrid->SetPackRevealState(true, count == 1, count, revealed->CardCountForLevelUp,
                                   grid->GetLastCardDuplicateCount());
    }
    ++cardCount;
    // An empty pack has spun away already: it stays empty until extra cards bring it back.
    if (CardPackView* widget = pack.Get(); widget && widget->packState != PackState::empty)
        widget->packState = PackState::readyToReveal;
    AddCardToGrid();
    // A postponed offer is shown only if the call above started no further card.
    if (m_OffersWhenLanded && !cardClone) {
        m_OffersWhenLanded = false;
        ShowRvButton();
    }
}

void CardPackOpeningScreen::ShowRvButton() {
    // Done before the check for a flying card, so the last card already lands at normal speed.
    SetTimeScale(originalSpeed);
    if (cardClone) {
        // The pack is empty but its last card is still on its way to the grid: the offer and
        // Continue wait for it, so neither can cut its credit short.
        m_OffersWhenLanded = true;
        return;
    }
    engine::Ref<CardPackOpeningScreen> self(this);
    // With a cap of 2, rvCount 1 and 2 each bring an offer, with Continue following after
    // continueDelay; at 3 there is no offer and Continue comes without a delay.
    if (rvCount > rvCapCount()) {
        StartOnUiManager(DelayedContinue(self, 0), &m_DelayedContinue);
        return;
    }
    if (engine::GameObject* rv = rvButton.Get()) rv->SetActive(true);
    StartOnUiManager(DelayedContinue(self, continueDelay), &m_DelayedContinue);
    ++rvCount;
}

engine::Routine CardPackOpeningScreen::DelayedContinue(engine::Ref<CardPackOpeningScreen> screen, float delay) {
    co_await engine::WaitForSeconds{delay};
    if (CardPackOpeningScreen* s = screen.Get())
        if (engine::GameObject* next = s->continueButton.Get()) next->SetActive(true);
}

void CardPackOpeningScreen::StopDelayedContinue() {
    if (!m_DelayedContinue.IsRunning()) return;
    StopRoutine(m_DelayedContinue);
    m_DelayedContinue = {};
}

void CardPackOpeningScreen::Callback_OnRvPackButtonClicked() {
    engine::Ref<CardPackOpeningScreen> self(this);
    // Both ways of paying report to this one callback, so the extra cards are granted in one
    // place.
    auto done = [self](bool success) {
        if (CardPackOpeningScreen* s = self.Get()) s->Callback_OnRvPackComplete(success);
    };
    if (SkipItsManager::IsSkipItsEnabled()) {
        if (SkipItsManager* skipIts = SkipItsManager::Instance())
            skipIts->ShowRewardedVideoOrConsumeSkipIts(done, "cardpack_rv", nullptr);
        return;
    }
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->ShowRewardedVideo("cardpack_rv", done);
}

void CardPackOpeningScreen::Callback_OnRvPackComplete(bool success) {
    // A video that failed or was broken off changes nothing: the offer stays for another try, and
    // Continue still appears.
    if (!success) return;
    // The timer may still be running, and would bring Continue up in the middle of the extra
    // reveals.
    StopDelayedContinue();
    if (engine::GameObject* next = continueButton.Get()) next->SetActive(false);
    if (engine::GameObject* rv = rvButton.Get()) rv->SetActive(false);
    cards.clear();
    // The index belongs to the batch and starts over, while cardCount goes on, because the grid
    // keeps its earlier tiles: 5 landed and 2 drawn make a total of 7.
    cardIndex = 0;
    const int extra = rvCardsCount();
    cards = cardManager ? cardManager->DropCards(extra) : std::vector<CardData*>{};
    const int drawn = static_cast<int>(cards.size());
    if (drawn < extra) engine::Log::Warning("CardPackOpeningScreen: {} of {} extra cards drawn", drawn, extra);
    if (GridManager* grid = gridManager.Get()) grid->totalCards = cardCount + drawn;
    engine::Ref<CardPackOpeningScreen> self(this);
    if (CardPackView* widget = pack.Get())
        widget->AddCard(drawn, [self] {
            if (CardPackOpeningScreen* s = self.Get()) {
                // AddCardToGrid empties a pack by itself only while no card has landed, which no
                // longer holds after a first batch, so an empty extra draw is handled here.
                if (s->cards.empty()) {
                    // Nothing to give: the pack goes again at once.
                    if (CardPackView* w = s->pack.Get()) w->PackEmpty();
                    return;
                }
                s->AddCardToGrid();
            }
        });
}

void CardPackOpeningScreen::Callback_OnContinueButtonClicked() {
    // Placement and callback are taken out first, because Begin overwrites both members for the
    // next pack.
    const ScreenPlacement placement = screenPlacement;
    std::function<void()> callback = std::move(screenSourceCallback);
    // A moved-from std::function has an unspecified value, so the member is emptied explicitly.
    screenSourceCallback = nullptr;
    m_Opening = false;
    if (!m_Queue.empty()) {
        // The next pack of this visit: the screen stays and opens it afresh.
        Queued next = std::move(m_Queue.front());
        // The entry was moved into a local before this destroys it; Begin then reads the pack from
        // that local by reference.
        m_Queue.pop_front();
        if (callback) callback();
        Reset();
        Begin(next.pack, next.placement, std::move(next.callback));
        return;
    }
    Close(true, nullptr);
    LeaveByPlacement(placement, std::move(callback));
}

void CardPackOpeningScreen::LeaveByPlacement(ScreenPlacement placement, std::function<void()> callback) {
    using Pelmar::UISystem::Navigation::NavigationBar;
    switch (placement) {
        case ScreenPlacement::endLevel: {
            // Without a callback there is nowhere to go, so no loading view is put up.
            if (!callback) return;
            Pelmar::Common::View::LoadingView::Show(
                [callback] {
                    using Pelmar::Features::FeatureManager;
                    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
                    // The notification permission is requested only when that feature is on, and
                    // before the callback leads on.
                    if (features && static_cast<bool>(features->LocalNotification))
                        if (auto* notifications =
                                Pelmar::Features::LocalNotification::LocalNotificationManager::Instance())
                            notifications->TryRequestAuthorization();
                    callback();
                },
                [] {
                    const LevelManager* levels = LevelManager::Instance();
                    // A missing level manager counts as loaded, so waiting on this condition
                    // cannot hang for lack of one.
                    return !levels || levels->IsLoaded();
                },
                true, true);
            return;
        }
        case ScreenPlacement::chestRoom: {
            CardScreensLink& link = CardScreensLink::Of(GetEngine());
            // The tab is opened before the callback, which therefore runs with the destination
            // already requested; the shop case keeps the same order.
            if (link.OpenMainMenuTab) link.OpenMainMenuTab();
            if (callback) callback();
            return;
        }
        case ScreenPlacement::shop: {
            if (NavigationBar* bar = NavigationBar::Instance()) bar->OpenTab<IAPShopScreen>();
            if (callback) callback();
            return;
        }
    }
}

void CardPackOpeningScreen::OnApplicationQuit() {
    // Drawn cards are never lost: what the reveal has not credited is credited now, in order.
    if (m_InFlight) Credit(*m_InFlight);
    m_InFlight = nullptr;
    // Starts behind the card in flight. With 5 cards and cardIndex 3, a copy in flight is cards[2]
    // and was credited above, leaving 3 and 4; if cards[2] was new, it was credited when its
    // reveal began. The max keeps a negative index from turning into a huge unsigned one.
    for (std::size_t i = static_cast<std::size_t>(std::max(cardIndex, 0)); i < cards.size(); ++i) Credit(*cards[i]);
    // Marks the batch as used up, so a second call would not credit it again.
    cardIndex = static_cast<int>(cards.size());
    while (!m_Queue.empty()) {
        const Queued next = std::move(m_Queue.front());
        m_Queue.pop_front();
        // Waiting packs are drawn one after another, so each draw sees the counts left by the pack
        // before it. Credit only adds to the count, so a new card given here does not become the
        // selected one.
        if (cardManager)
            for (CardData* c : cardManager->DropCards(next.pack.Quantity)) Credit(*c);
    }
}
