#pragma once
// One card tile: the card's picture, name, level, copies against the copies needed, upgrade cost
// and stats, with a layer per state (owned, selected, locked, upgradable). On the card screen a
// tile follows its card through the card's Updated event, selects it when tapped and offers the
// upgrade: for coins when the player has enough, else for a rewarded video (or a skip-it). On the
// pack screen one tile is bound to each revealed card in turn and copied: the copy flies out of
// the pack with a shine and into the grid, where the grid's tile fills its bar and shows "NEW"
// or the copies revealed.
//
// Rules kept here:
// - A tile follows one card: binding another drops the previous card's subscription, and the
//   subscription is dropped when the tile goes (only while the collection that owns the card
//   is alive).
// - A copy of a tile takes its look (every label, layer and the card it shows) but no
//   subscription and no running flight: copies are driven only by the reveal calls.
// - A card needing no copies to level up (a served requirement of 0) reads as a full bar, never
//   a division by zero.
#include <functional>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RawImage.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Sequence.hpp"
#include "meta/CardData.hpp"
#include "meta/CardStatsView.hpp"
#include "ui/Grayscale.hpp"
#include "ui/UITransition.hpp"

namespace Pelmar::Features::Cards {

class CardManager;

class CardView : public engine::Component {
public:
    // The preview picture's width on the tile; its height keeps the picture's proportions.
    static constexpr float PreviewWidth = 256;
    static constexpr float PunchTime = 0.25f;
    static constexpr float ProgressFillTime = 0.25f;

    CardView() = default;
    CardView(const CardView& o);

    CardData* Card() const { return _cardData; }
    engine::RectTransform* RectTransform();

    engine::Ref<engine::Image> _previewImage;
    engine::Ref<engine::RawImage> _portrait;  // the card's model, drawn by the portrait studio
    engine::Ref<engine::Text> _nameText, _levelText, _cardCount, _upgradeCost;
    engine::Ref<engine::Image> _progress;
    engine::Ref<CardStatsView> _cardStats;
    engine::Ref<engine::GameObject> _activeState, _selectedState, _lockedState, _upgradableState;
    engine::Ref<Pelmar::Common::Utils::Grayscale> _cardGrayscale, _upgradeGrayscale;
    engine::Ref<engine::Button> _cardButton, _upgradeButton, _rvUpgradeButton;
    engine::Ref<engine::GameObject> _newNotification, _cardCountParent;
    engine::Ref<engine::GameObject> _upgradeParticles;  // a particle system template
    std::shared_ptr<Pelmar::UISystem::Transitions::UITransition> _revealTransition, _placeTransition;
    engine::Ref<engine::GameObject> _newTag, _progressFull;
    engine::Ref<engine::Image> _UpgradeIcon;
    engine::Ref<engine::Text> _cardRevealedCount;
    engine::Ref<engine::Image> _revealOverlay, _cardBgGlow;
    engine::Sequence sequence;

    void SetCard(CardData& cardData);
    void UpdateCard(CardData& cardData);
    void UpdateState(CardData& cardData);
    void UpdateCardState();
    void UpdateLevel(CardData& cardData);
    void UpdateCardCount(CardData& cardData);
    void UpdateUpgradeCost(CardData& cardData);
    void UpdateCardStats(CardData& cardData);
    void SetActiveState();
    void SetLockedState();
    void SetPackRevealState(bool showState, bool newCard, int cardCount, int cardCountForLevelUp, int duplicate);
    void RevealCard(engine::RectTransform* startRect, engine::RectTransform* endRect, std::function<void()> callBack);
    void PlaceCard(engine::RectTransform* startRect, engine::RectTransform* endRect, std::function<void()> callBack);
    void Show();
    void Hide();

    void Callback_OnCardClicked();
    void Callback_OnUpgradeButtonClicked();
    void Callback_OnRVUpgradeButtonClicked();
    void OnRVWatched(bool success);
    void PlayUpgradeParticles();

    // count / needed, clamped to [0, 1]; a card needing nothing is full.
    static float Fill(int count, int needed);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unbind();
    void Punch(engine::GameObject* obj);
    void KillFlight();

    CardData* _cardData = nullptr;
    engine::Ref<CardManager> m_Owner;  // the collection the bound card belongs to
    engine::EventToken m_Updated = 0;
    bool m_Subscribed = false;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

}  // namespace Pelmar::Features::Cards
