/*
 * Runs the card tab, which has one scrolling list of tiles per card type, sorted and scrolled to
 * the selected card. Start subscribes to events and sets the notification dots; Open builds the
 * tiles the first time, refreshes them, sets up the camera and starts a routine that sorts and
 * then scrolls. Card, coin and selection events then update the dots, totals and tiles. Lists,
 * scroll views and tabs are all addressed by CardType, whose numeric value doubles as the tab
 * index.
 */
#include "meta/CardScreen.hpp"

#include <algorithm>

#include "characters/CameraController.hpp"
#include "economy/CurrencyManager.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "meta/CardManager.hpp"
#include "meta/CardPortraits.hpp"
#include "meta/CardScreensLink.hpp"
#include "meta/CardStatsView.hpp"
#include "meta/CardView.hpp"
#include "ui/NavigationBar.hpp"
#include "ui/ScrollRectExtensions.hpp"
#include "ui/UIManager.hpp"

namespace Pelmar::Features::Cards {

void CardScreen::Start() {
    // The tiles wait for the tab's first opening (Open): a start-up that never shows the tab
    // does not make a tile for every card.
    UIScreen::Start();
    UpdateNotifications();
    if (CardManager* cards = CardManager::Instance()) {
        // The returned tokens are kept because OnDestroy needs them to unsubscribe.
        m_Updated = cards->OnCardUpdated.Add(this, &CardScreen::OnCardUpdated);
        m_Selected = cards->OnCardSelected.Add(this, &CardScreen::OnCardSelected);
    }
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        m_Balance = wallet->CurrencyBalanceChanged.Add(this, &CardScreen::OnCurrencyBalanceChanged);
    if (Pelmar::Common::View::TabBarView* tabs = tabBarView.Get())
        m_Tab = tabs->OnTabActivated.Add(this, &CardScreen::OnTabActivated);
    // The tiles' pictures are drawn while the screen is up.
    Closed.Add(this, [this] { GetEngine().GetSystem<CardPortraits>().SetInUse(this, false); });
}

// Looks each sender up again, since a manager or the tab bar may be gone before this screen.
void CardScreen::OnDestroy() {
    if (CardManager* cards = CardManager::Instance()) {
        cards->OnCardUpdated.Remove(m_Updated);
        cards->OnCardSelected.Remove(m_Selected);
    }
    if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->CurrencyBalanceChanged.Remove(m_Balance);
    if (Pelmar::Common::View::TabBarView* tabs = tabBarView.Get()) tabs->OnTabActivated.Remove(m_Tab);
    // The portraits store this screen's address as a user. Left in their set, it would keep the
    // studio camera on after the screen is gone.
    if (CardPortraits* portraits = GetEngine().FindSystem<CardPortraits>()) portraits->SetInUse(this, false);
}

void CardScreen::Initialize() {
    if (m_Initialized) return;
    // Set before the checks, so a failed first attempt is not retried on later openings.
    m_Initialized = true;
    CardManager* cards = CardManager::Instance();
    CardView* tileTemplate = cardViewTemplate.Get();
    if (!cards || !tileTemplate) {
        engine::Log::Error("CardScreen: no card collection or tile template; the tab stays empty");
        return;
    }
    for (const auto& card : cards->Cards()) {
        const CardType type = card->Settings._type;
        engine::ScrollRect* scroll = GetScrollRect(type);
        std::vector<engine::Ref<CardView>>* list = GetCardViews(type);
        // A card whose type lacks a scroll view, content or list gets no tile, while the rest are
        // still made.
        if (!scroll || !scroll->Content() || !list) continue;
        engine::GameObject& copy = GetEngine().Instantiate(tileTemplate->GetGameObject(), scroll->Content());
        copy.SetActive(true);
        CardView* tile = copy.GetComponent<CardView>();
        tile->SetCard(*card);
        list->emplace_back(tile);
    }
    // The shown tab's tiles take their sorted places, and the lists are laid out now, so the
    // tiles stand where their list puts them from the tab's first frame.
    if (Pelmar::Common::View::TabBarView* tabs = tabBarView.Get())
        if (const int index = tabs->GetActiveTabIndex(); index >= 0 && index <= 2)
            SortCards(static_cast<CardType>(index));
    for (CardType type : kCardTypes)
        if (engine::ScrollRect* scroll = GetScrollRect(type); scroll && scroll->Content())
            GetEngine().GetSystem<engine::CanvasSystem>().RebuildLayout(*scroll->Content());
}

// Null has two causes: a type outside the switch, which is logged, or a scroll view that is not
// set, which is silent.
engine::ScrollRect* CardScreen::GetScrollRect(CardType type) const {
    switch (type) {
        case CardType::Character:
            return charactersScrollRect.Get();
        case CardType::Floatie:
            return floatiesScrollRect.Get();
        case CardType::Glider:
            return glidersScrollRect.Get();
    }
    engine::Log::Error("Card type {} not found.", static_cast<int>(type));
    return nullptr;
}

// Points at the member list itself, so sorting or erasing through it changes the screen's own
// list. Open dereferences the result unchecked, so kCardTypes must hold only types this switch
// knows.
std::vector<engine::Ref<CardView>>* CardScreen::GetCardViews(CardType type) {
    switch (type) {
        case CardType::Character:
            return &_characterCardViews;
        case CardType::Floatie:
            return &_floatieCardViews;
        case CardType::Glider:
            return &_gliderCardViews;
    }
    engine::Log::Error("Card type {} not found.", static_cast<int>(type));
    return nullptr;
}

void CardScreen::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIScreen::Open(useTransition, std::move(transitionParams));
    // Must come before the refresh loop and Focus, which work on the tiles it creates. Later
    // openings return from it at once.
    Initialize();
    GetEngine().GetSystem<CardPortraits>().SetInUse(this, true);
    // Tiles whose card changed while the tab was hidden (a pack, a coin change) take their look
    // now that they are shown.
    for (CardType type : kCardTypes)
        for (const auto& tile : *GetCardViews(type))
            if (CardView* view = tile.Get()) view->UpdateCardState();
    SetupCamera();
    UpdateCumulativeStats();
    Focus();
}

// Lens and position are set before the camera is activated, so it does not start with another
// screen's framing. Without a controller nothing happens.
void CardScreen::SetupCamera() {
    CameraController* controller = CameraController::Instance();
    if (!controller) return;
    if (engine::Camera* camera = controller->camera.Get()) {
        camera->SetFieldOfView(CameraFieldOfView);
        camera->SetFarClipPlane(CameraFarClip);
        camera->SetEnabled(true);
        camera->GetTransform().SetLocalPosition(CameraLocalPosition);
        camera->GetTransform().SetLocalEulerAngles(CameraLocalAngles);
    }
    controller->SetCameraActive(true);
}

// Rebuilds the totals from the selected card of each type. A type without a selected card is
// passed as null.
void CardScreen::UpdateCumulativeStats() {
    CardManager* cards = CardManager::Instance();
    CardStatsView* total = cumulativeStatsView.Get();
    if (!cards || !total) return;
    auto stats = [cards](CardType type) -> const CardStats* {
        const CardData* card = cards->GetSelectedCard(type);
        return card ? &card->Stats : nullptr;
    };
    total->SetStatsCumulative(stats(CardType::Character), stats(CardType::Floatie), stats(CardType::Glider));
}

// Prefers the UIManager as host and falls back to this screen. The routine can therefore outlast
// the screen, so it must not rely on it being alive.
void CardScreen::StartOnUiManager(engine::Routine routine) {
    engine::Component* host = Pelmar::UISystem::UIManager::Instance();
    if (!host) host = this;
    host->StartRoutine(std::move(routine));
}

// Sorts on the next frame and scrolls one frame later, so the scroll works from the new order. The
// screen may be destroyed during either wait, hence the check after each.
engine::Routine CardScreen::SortThenFocus(engine::Ref<CardScreen> screen, int index, bool readActiveTab) {
    co_await engine::NextFrame{};
    if (!screen) co_return;
    if (readActiveTab) {
        Pelmar::Common::View::TabBarView* tabs = screen->tabBarView.Get();
        // Read after the wait, so the tab that is active now decides, not the one active when
        // Focus was called.
        index = tabs ? tabs->GetActiveTabIndex() : -1;
        if (index < 0) co_return;
    }
    // The card types take indexes 0 to 2; a tab beyond them has no list here.
    if (index > 2) co_return;
    screen->SortCards(static_cast<CardType>(index));
    co_await engine::NextFrame{};
    if (!screen) co_return;
    screen->FocusOnSelected(static_cast<CardType>(index));
}

void CardScreen::Focus() {
    StartOnUiManager(SortThenFocus(engine::Ref<CardScreen>(this), -1, true));
}

void CardScreen::OnTabActivated(int index) {
    StartOnUiManager(SortThenFocus(engine::Ref<CardScreen>(this), index, false));
}

// Owned cards come first, then upgradable ones, then higher levels: an upgradable level 2 precedes
// a level 5 that cannot be upgraded, and both precede a locked card. Two locked cards give false
// both ways and so count as equal, which std::sort needs for a consistent order.
bool CardScreen::SortsBefore(const CardData& x, const CardData& y) {
    const bool xOwned = x.IsUnlocked(), yOwned = y.IsUnlocked();
    if (!xOwned || !yOwned) return xOwned && !yOwned;
    const bool xUp = x.CanUpgrade(), yUp = y.CanUpgrade();
    if (xUp != yUp) return xUp;
    return x.Level.Value() > y.Level.Value();
}

void CardScreen::SortCards(CardType type) {
    std::vector<engine::Ref<CardView>>* list = GetCardViews(type);
    engine::ScrollRect* scroll = GetScrollRect(type);
    if (!list) return;
    // The comparison below dereferences tile and card unchecked, so dead tiles and tiles without a
    // card must be dropped first.
    std::erase_if(*list, [](const engine::Ref<CardView>& tile) { return !tile || !tile->Card(); });
    std::sort(list->begin(), list->end(), [](const engine::Ref<CardView>& a, const engine::Ref<CardView>& b) {
        return SortsBefore(*a->Card(), *b->Card());
    });
    engine::Transform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    // Works from the last place to the first, so a move does not disturb the places already filled
    // behind it. To turn A, B, C into C, A, B: B moves to 2, giving A, C, B; A moves to 1, giving
    // C, A, B; C already stands at 0 and is skipped.
    for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i) {
        engine::Transform& tile = (*list)[static_cast<std::size_t>(i)]->GetTransform();
        if (content->GetChild(static_cast<std::size_t>(i)) != &tile) tile.SetSiblingIndex(i);
    }
}

// Scrolls to the first selected tile in the list; with none selected, the list stays where it is.
void CardScreen::FocusOnSelected(CardType type) {
    std::vector<engine::Ref<CardView>>* list = GetCardViews(type);
    engine::ScrollRect* scroll = GetScrollRect(type);
    if (!list || !scroll) return;
    for (const auto& tile : *list)
        if (tile && tile->Card() && tile->Card()->IsSelected) {
            if (engine::RectTransform* rect = tile->RectTransform()) ScrollRectExtensions::FocusOnItem(*scroll, *rect);
            return;
        }
}

// Read from the collection, which every tile shows, so the dots are right before the tiles exist.
bool CardScreen::IsAnyCardUpgradable(CardType type) {
    CardManager* cards = CardManager::Instance();
    if (!cards) return false;
    return std::any_of(cards->Cards().begin(), cards->Cards().end(), [type](const auto& card) {
        return card->Settings._type == type && card->CanUpgrade();
    });
}

// Visits each type without stopping at the first hit, because every tab's dot needs its own value.
// If only gliders can be upgraded, their tab alone gets a dot, and the navigation bar gets one
// too.
void CardScreen::UpdateNotifications() {
    bool any = false;
    for (CardType type : kCardTypes) {
        const bool upgradable = IsAnyCardUpgradable(type);
        any = any || upgradable;
        if (Pelmar::Common::View::TabBarView* tabs = tabBarView.Get())
            tabs->SetNotificationActive(static_cast<int>(type), upgradable);
    }
    if (auto* bar = Pelmar::UISystem::Navigation::NavigationBar::Instance())
        bar->SetNotificationActive<CardScreen>(any);
}

// The card passed in is ignored, since dots and totals are both recomputed from the collection.
void CardScreen::OnCardUpdated(CardData*) {
    UpdateNotifications();
    UpdateCumulativeStats();
}

void CardScreen::OnCurrencyBalanceChanged(CurrencyType currencyType, int, engine::Transform*) {
    if (currencyType == CurrencyType::Coins) OnCoinsQuantityChanged();
}

// Refreshes the tiles in place without sorting, so their order holds until the next opening or tab
// change. Before the first opening the lists are empty and only the dots change.
void CardScreen::OnCoinsQuantityChanged() {
    for (CardType type : kCardTypes)
        if (auto* list = GetCardViews(type))
            for (const auto& tile : *list)
                if (CardView* view = tile.Get(); view && view->Card()) view->UpdateState(*view->Card());
    UpdateNotifications();
}

// The totals are refreshed even for a null card; only dressing the player needs the card's type.
// DressPlayer may be unset, so it is tested before the call.
void CardScreen::OnCardSelected(CardData* card) {
    UpdateCumulativeStats();
    if (!card) return;
    CardScreensLink& link = CardScreensLink::Of(GetEngine());
    if (link.DressPlayer) link.DressPlayer(card->Settings._type, false);
}

}  // namespace Pelmar::Features::Cards
