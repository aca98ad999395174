/*
 * Collects revealed cards as tiles and shrinks the grid at set tile counts. AddCardToGrid either
 * counts a repeat on its existing tile or copies the card into a new one, then reports the tile
 * through the callback, at once or after ScaleDown's animation. The tiles, ids and copy counts are
 * parallel lists: one index means the same card in all three, so they have to grow and be cleared
 * together.
 */
#include "meta/GridManager.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/tween/Tweens.hpp"

using Pelmar::Features::Cards::CardView;

void GridManager::Start() {
    TakeFirstSize();
}

// Called from both Start and Reset, whichever runs first. The flag makes the first measurement
// final; a later one could record an already shrunk grid as the original.
void GridManager::TakeFirstSize() {
    if (m_HasFirstSize) return;
    m_HasFirstSize = true;
    gridRectTransform = engine::RectTransform::Of(&GetTransform());
    if (engine::RectTransform* rect = gridRectTransform.Get()) {
        originalScreenWidth = rect->Rect().width;
        originalScreenHeight = rect->Rect().height;
    }
    originalScale = GetTransform().LocalScale();
}

void GridManager::Reset() {
    // The screen may open (and reset the grid) before the grid's own first frame.
    TakeFirstSize();
    // The tiles' objects are destroyed before the list is cleared, as the handles in it are what
    // leads to them.
    for (const auto& tile : cardsInGrid)
        if (CardView* view = tile.Get()) GetEngine().Destroy(view->GetGameObject());
    cardsInGrid.clear();
    cardsIDs.clear();
    cardsDuplicate.clear();
    cardCount = 0;
    scaleCount = 0;
    if (engine::GridLayoutGroup* layout = gridLayout.Get()) {
        engine::RectOffset padding = layout->Padding();
        padding.left = ResetPaddingLeft;
        layout->SetPadding(padding);
    }
    // The animation has to end before the scale is restored, or a shrink still running would
    // overwrite it.
    engine::Tweens::Kill(GetTransform());
    GetTransform().SetLocalScale(originalScale);
    if (engine::RectTransform* rect = gridRectTransform.Get())
        rect->SetSizeDelta({originalScreenWidth, originalScreenHeight});
}

void GridManager::AddCardToGrid(CardView& card, OnAdded onAdded) {
    const std::string id = card.Card() ? card.Card()->Settings._id : std::string();
    auto known = std::find(cardsIDs.begin(), cardsIDs.end(), id);
    if (known != cardsIDs.end()) {
        const auto i = static_cast<std::size_t>(known - cardsIDs.begin());
        // A new tile starts at 1, so the third copy of a card brings its count to 3.
        ++cardsDuplicate[i];
        lastCardIndex = static_cast<int>(i);
        if (onAdded) onAdded(cardsInGrid[i].Get());
        return;
    }
    cardsIDs.push_back(id);
    engine::Transform* parent = gridLayout ? &gridLayout->GetTransform() : &GetTransform();
    engine::GameObject& copy = GetEngine().Instantiate(card.GetGameObject(), parent);
    copy.GetTransform().SetLocalScale({1, 1, 1});
    copy.SetActive(true);
    CardView* tile = copy.GetComponent<CardView>();
    tile->Hide();
    ++cardCount;
    cardsInGrid.emplace_back(tile);
    cardsDuplicate.push_back(1);
    lastCardIndex = static_cast<int>(cardsInGrid.size()) - 1;

    const int k = scaleCount;
    const int steps = static_cast<int>(scaleParams.size());
    if (k < steps) {
        const ScaleParams& p = scaleParams[static_cast<std::size_t>(k)];
        // The next step's tile count is the upper bound. With steps at 9 and 13 tiles, the first
        // fires on tile 9, and scaleCount then points at the second. For the last step j equals k,
        // so its range is empty and it cannot fire.
        const int j = std::min(k + 1, steps - 1);
        if (p.totalCards < totalCards && cardCount >= p.card &&
            cardCount < scaleParams[static_cast<std::size_t>(j)].card && gridRectTransform) {
            // The callback is moved into the animation, so the return is needed to keep the call
            // below from using it again.
            ScaleDown(*gridRectTransform, p.scaleValue, p.paddingLeft, *tile, std::move(onAdded));
            return;
        }
    }
    if (onAdded) onAdded(tile);
}

int GridManager::GetLastCardDuplicateCount() const {
    // Reset leaves lastCardIndex as it was, so these tests are what gives 0 on an emptied grid.
    if (cardsInGrid.empty() || lastCardIndex < 0 || lastCardIndex >= static_cast<int>(cardsDuplicate.size()))
        return 0;
    return cardsDuplicate[static_cast<std::size_t>(lastCardIndex)];
}

CardView* GridManager::LastCard() const {
    if (lastCardIndex < 0 || lastCardIndex >= static_cast<int>(cardsInGrid.size())) return nullptr;
    return cardsInGrid[static_cast<std::size_t>(lastCardIndex)].Get();
}

void GridManager::ScaleDown(engine::RectTransform& grid, float s, int paddingLeft, CardView& card, OnAdded onAdded) {
    ++scaleCount;
    // The sum equals w / (1 - s). With w = 1000 and s = 0.2 it is 1000 + 200 + 50 = 1250, and 1250
    // at scale 0.8 shows 1000 again. It starts from the first width, not the current one, so steps
    // do not compound. The value s must stay below 1, or the division breaks down.
    const float w = originalScreenWidth;
    // The rectangle grows by the inverse of the new scale, so the visible width stays w.
    const float targetWidth = w + w * s + w * s * s / (1 - s);
    engine::Ref<engine::RectTransform> rect(&grid);
    engine::Tweens::To(
        grid, [rect] { return rect ? rect->SizeDelta().x : 0.0f; },
        [rect](float width) {
            if (engine::RectTransform* r = rect.Get()) r->SetSizeDelta({width, r->SizeDelta().y});
        },
        targetWidth, scaleDuration);
    if (engine::GridLayoutGroup* layout = gridLayout.Get()) {
        engine::Ref<engine::GridLayoutGroup> group(layout);
        // The animated value lives in a shared float because both lambdas outlive this function,
        // and because the layout gets only whole numbers: the fraction would be lost if it were
        // read back from there.
        auto padding = std::make_shared<float>(layout->Padding().left);
        engine::Tweens::To(
            *layout, [padding] { return *padding; },
            [padding, group](float p) {
                *padding = p;
                if (engine::GridLayoutGroup* g = group.Get()) {
                    engine::RectOffset offset = g->Padding();
                    offset.left = static_cast<float>(static_cast<int>(p));
                    g->SetPadding(offset);
                }
            },
            static_cast<float>(paddingLeft), scaleDuration);
    }
    engine::Ref<CardView> tile(&card);
    engine::Tweens::Scale(GetTransform(), engine::Vec3{1 - s, 1 - s, 1}, scaleDuration)
        .OnComplete([tile, onAdded] {
            if (onAdded) onAdded(tile.Get());
        });
}

void GridManager::VisitRefs(engine::RefVisitor& visit) {
    SingletonMB<GridManager>::VisitRefs(visit);
    visit("gridLayout", gridLayout);
}
