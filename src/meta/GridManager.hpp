#pragma once
// The grid the revealed cards of a pack land in: one tile per distinct card of the opening, in
// the order of first appearance; a later copy of a card lands on the tile it already has and
// only counts one more. As tiles are added the grid shrinks in steps so that more fit on a row
// while its visible width stays the same: the grid's rectangle grows by the inverse of its new
// scale. Each step applies from its tile count up to the next step's, and only when the opening
// reveals more cards in total than the step's own threshold; the steps fire at most once each,
// in order, and once a step's condition fails no later step fires in that opening (the last step
// only bounds the one before it). Reset (when the pack screen opens) empties the grid and puts
// back its first size, scale and padding.
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/GridLayoutGroup.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "meta/CardView.hpp"

class GridManager : public SingletonMB<GridManager> {
public:
    static constexpr int ResetPaddingLeft = 25;

    struct ScaleParams {
        int card = 0;          // the tile count from which the step applies
        int totalCards = 0;    // it applies only when the opening reveals more than this
        float scaleValue = 0;  // the grid's scale after the step is 1 - scaleValue
        int paddingLeft = 0;
    };
    struct CardsDuplicate {
        std::string cardID;
        int duplicateCount = 0;
    };

    GridManager() = default;
    GridManager(const GridManager& o)
        : SingletonMB<GridManager>(o), scaleParams(o.scaleParams), gridLayout(o.gridLayout),
          scaleDuration(o.scaleDuration) {}

    std::vector<ScaleParams> scaleParams;
    engine::Ref<engine::GridLayoutGroup> gridLayout;
    float scaleDuration = 0.5f;
    std::vector<engine::Ref<Pelmar::Features::Cards::CardView>> cardsInGrid;
    std::vector<std::string> cardsIDs;
    std::vector<int> cardsDuplicate;
    engine::Ref<engine::RectTransform> gridRectTransform;
    int totalCards = 0;
    int cardCount = 0;
    int scaleCount = 0;
    int lastCardIndex = 0;
    engine::Vec3 originalScale{1, 1, 1};
    float originalScreenWidth = 0, originalScreenHeight = 0;

    using OnAdded = std::function<void(Pelmar::Features::Cards::CardView*)>;

    void SetTotalCards(int total) { totalCards = total; }
    int GetLastCardIndex() const { return lastCardIndex; }
    void Reset();
    // `card` is the pack screen's tile bound to the card being revealed; the callback gets the
    // grid's tile for that card once the grid is ready (at once unless it shrinks first).
    void AddCardToGrid(Pelmar::Features::Cards::CardView& card, OnAdded onAddingCardToGridComplete);
    int GetLastCardDuplicateCount() const;
    // The most recently touched tile, or null.
    Pelmar::Features::Cards::CardView* LastCard() const;
    void ScaleDown(engine::RectTransform& grid, float scaleDownValue, int paddingLeft,
                   Pelmar::Features::Cards::CardView& card, OnAdded onAddingCardToGridComplete);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override;

private:
    void TakeFirstSize();
    bool m_HasFirstSize = false;
};
