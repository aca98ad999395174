/*
 * Shows the cup list as scrolling rows, one per cup, with the player's picture on the current one.
 * Initialize rebuilds all rows and sizes the scroll content, and it runs again on OnInitialized
 * because the rows are handed CupData pointers that a new round invalidates. UpdateView refreshes
 * the existing rows in place, and Open does this before it scrolls to the current cup. Rows are
 * stored in cup order, although on screen they stand in reverse.
 */
#include "meta/CupScreen.hpp"

#include <algorithm>
#include <cmath>

#include "characters/CameraController.hpp"
#include "engine/canvas/VerticalLayoutGroup.hpp"
#include "engine/core/Engine.hpp"
#include "meta/CupManager.hpp"
#include "ui/ScrollRectExtensions.hpp"
#include "ui/UIManager.hpp"

namespace {

// Focuses one frame after it was asked for. The Refs are resolved after the wait, so a row
// destroyed by a rebuild in between is skipped.
engine::Routine FocusLater(engine::Ref<engine::ScrollRect> scroll, engine::Ref<CupView> row) {
    co_await engine::NextFrame{};
    engine::ScrollRect* view = scroll.Get();
    CupView* item = row.Get();
    if (view && item)
        ScrollRectExtensions::FocusOnItem(*view, static_cast<engine::RectTransform&>(item->GetTransform()));
}

}  // namespace

// Falls evenly from 70 for the first cup to 1 for the last: four cups give 70, 47, 24 and 1. A
// single cup gives 70, which also avoids a division by zero. Clamping t keeps an index outside the
// list within 1 to 70, and rounding keeps a float just under 47 from becoming 46.
int CupScreen::PlayersPercent(int index, int count) {
    float t = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    t = std::min(t, 1.0f);
    if (t < 0) t = 0;
    return static_cast<int>(std::nearbyint(100.0f * (0.7f - 0.69f * t)));
}

// The rows are built at once, for the manager may have raised OnInitialized before this screen
// could listen. The subscription then lasts until the screen is destroyed, not just while it is
// open.
void CupScreen::Start() {
    UIScreen::Start();
    Initialize();
    if (m_Subscribed) return;
    if (CupManager* cups = CupManager::Instance()) {
        m_Subscribed = true;
        cups->OnInitialized.Add(this, &CupScreen::Initialize);
        cups->OnCupChanged.Add(this, &CupScreen::UpdateViewFor);
        cups->OnCupUnlocked.Add(this, &CupScreen::UpdateViewFor);
    }
}

void CupScreen::OnDestroy() {
    if (!m_Subscribed) return;
    if (CupManager* cups = CupManager::Instance()) {
        cups->OnInitialized.Remove(this, &CupScreen::Initialize);
        cups->OnCupChanged.Remove(this, &CupScreen::UpdateViewFor);
        cups->OnCupUnlocked.Remove(this, &CupScreen::UpdateViewFor);
    }
}

void CupScreen::Initialize() {
    // The profile picture leaves the rows before they go.
    if (engine::GameObject* profile = _playerProfileView.Get())
        profile->GetTransform().SetParent(&GetTransform(), false);
    // The old rows go before the checks below, so a missing manager, cup list or template leaves
    // the list empty instead of stale.
    for (auto& row : _cupViews)
        if (CupView* view = row.Get()) GetEngine().Destroy(view->GetGameObject());
    _cupViews.clear();
    const CupManager* cups = CupManager::Instance();
    CupView* rowTemplateView = rowTemplate.Get();
    engine::ScrollRect* scroll = _scrollRect.Get();
    if (!cups || cups->Cups().empty() || !rowTemplateView) return;
    // Without scroll content the rows are placed directly under the screen.
    engine::Transform* content = scroll && scroll->Content() ? scroll->Content() : &GetTransform();
    const int n = static_cast<int>(cups->Cups().size());
    for (int i = 0; i < n; ++i) {
        engine::GameObject& obj = GetEngine().Instantiate(rowTemplateView->GetGameObject(), content);
        obj.SetActive(true);
        obj.GetTransform().SetAsFirstSibling();  // the last cup ends on top
        CupView* row = obj.GetComponent<CupView>();
        if (!row) continue;
        // Reads onPlay at the moment of the click, so the handler may be set or replaced after the
        // rows are built.
        row->onPlay = [this] {
            if (onPlay) onPlay();
        };
        if (engine::Button* button = row->_cupButton.Get()) {
            // Any handlers the copy came with are dropped, so that one tap runs the row's callback
            // once.
            button->onClick.Clear();
            button->onClick.Add(row, &CupView::Callback_OnCupButtonClicked);
        }
        row->SetCup(cups->Cups()[i].get(), PlayersPercent(i, n));
        if (i == cups->CurrentCupIndex()) row->Select(_playerProfileView.Get());
        _cupViews.emplace_back(row);
    }
    FitContent();
}

// The list is as tall as its rows with the layout's spacing and padding, so the view scrolls
// over all of them and no further.
void CupScreen::FitContent() {
    engine::ScrollRect* scroll = _scrollRect.Get();
    auto* content = scroll ? dynamic_cast<engine::RectTransform*>(scroll->Content()) : nullptr;
    if (!content) return;
    float height = 0;
    float spacing = 0;
    if (auto* list = content->GetGameObject().GetComponent<engine::VerticalLayoutGroup>()) {
        spacing = list->Spacing();
        height = list->Padding().Vertical();
    }
    int shown = 0;
    for (auto& row : _cupViews)
        if (CupView* view = row.Get()) {
            height += static_cast<engine::RectTransform&>(view->GetTransform()).Rect().height;
            ++shown;
        }
    // Spacing lies only between rows: three rows of 200 with spacing 20 and total padding 30 give
    // 30 + 600 + 40 = 670. The check also keeps an empty list from subtracting a gap.
    if (shown > 1) height += spacing * static_cast<float>(shown - 1);
    content->SetSizeDelta({content->SizeDelta().x, height});
}

void CupScreen::UpdateView() {
    const CupManager* cups = CupManager::Instance();
    if (!cups) return;
    // Bounded by both lists, since the rows may not have been rebuilt yet to match the manager's
    // cups.
    for (std::size_t i = 0; i < _cupViews.size() && i < cups->Cups().size(); ++i) {
        CupView* row = _cupViews[i].Get();
        if (!row) continue;
        row->UpdateCup(cups->Cups()[i].get());
        if (static_cast<int>(i) == cups->CurrentCupIndex()) row->Select(_playerProfileView.Get());
    }
}

void CupScreen::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIScreen::Open(useTransition, std::move(transitionParams));
    const CupManager* cups = CupManager::Instance();
    // When the current cup has no row, for instance because none are built yet, the screen still
    // opens but the refresh and the scroll are skipped.
    if (!cups || cups->CurrentCupIndex() >= static_cast<int>(_cupViews.size())) return;
    UpdateView();
    FocusOnCurrentCup();
}

void CupScreen::FocusOnCurrentCup() {
    const CupManager* cups = CupManager::Instance();
    Pelmar::UISystem::UIManager* ui = Pelmar::UISystem::UIManager::Instance();
    if (!cups || !ui) return;
    const int current = cups->CurrentCupIndex();
    // Checked again here because this method can be called on its own, without the check in Open.
    if (current < 0 || current >= static_cast<int>(_cupViews.size())) return;
    ui->StartRoutine(FocusLater(_scrollRect, _cupViews[current]));
}

// The camera is switched off here rather than in Open, so it is left on while the screen is still
// being opened.
void CupScreen::OnOpened() {
    UIScreen::OnOpened();
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraActive(false);
}
