/*
 * Shows one card as a tile, keeps it up to date and turns taps into calls on the card manager.
 * SetCard subscribes the tile to the card's Updated event and fills in name and pictures; after
 * that each event runs UpdateCard, which rewrites level, count, cost, stats and state. The pack
 * side (SetPackRevealState, RevealCard, PlaceCard) drives the same widgets directly and reports
 * its end through a callback. Both flights share one sequence member, so a new flight first kills
 * the last. Work that finishes later holds a Ref to the tile and checks it before touching the
 * tile.
 */
#include "meta/CardView.hpp"

#include <algorithm>
#include <string>

#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/canvas/UiTweens.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShineEffect.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "meta/CardManager.hpp"
#include "meta/CardPortraits.hpp"
#include "ui/Transitions.hpp"

namespace Pelmar::Features::Cards {

namespace {

// Like the helpers below, does nothing when the reference is empty, so a tile may lack some of its
// parts.
void SetShown(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(shown);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

// Unlike ShowButton this leaves the button's object active and changes only whether it reacts.
void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->SetInteractable(on);
}

void PlaySfx(SFXAudioType type) {
    if (AudioLibrary* audio = AudioLibrary::Instance()) audio->PlaySFX(type);
}

}  // namespace

// The subscription, the running sequence, the canvas group and the cached rect are left out of the
// copy. It finds its own group and rect in Awake, and changes to the card do not reach it until
// SetCard is called on it.
CardView::CardView(const CardView& o)
    : Component(o), _previewImage(o._previewImage), _portrait(o._portrait), _nameText(o._nameText),
      _levelText(o._levelText), _cardCount(o._cardCount), _upgradeCost(o._upgradeCost), _progress(o._progress),
      _cardStats(o._cardStats), _activeState(o._activeState), _selectedState(o._selectedState),
      _lockedState(o._lockedState), _upgradableState(o._upgradableState), _cardGrayscale(o._cardGrayscale),
      _upgradeGrayscale(o._upgradeGrayscale), _cardButton(o._cardButton), _upgradeButton(o._upgradeButton),
      _rvUpgradeButton(o._rvUpgradeButton), _newNotification(o._newNotification),
      _cardCountParent(o._cardCountParent), _upgradeParticles(o._upgradeParticles),
      _revealTransition(o._revealTransition), _placeTransition(o._placeTransition), _newTag(o._newTag),
      _progressFull(o._progressFull), _UpgradeIcon(o._UpgradeIcon), _cardRevealedCount(o._cardRevealedCount),
      _revealOverlay(o._revealOverlay), _cardBgGlow(o._cardBgGlow),
      // The card it shows, for the look; the copy is never subscribed to it.
      _cardData(o._cardData) {}

// Looked up on first use and then cached, so it can be called before Awake has run.
engine::RectTransform* CardView::RectTransform() {
    if (!_rectTransform) _rectTransform = engine::RectTransform::Of(&GetTransform());
    return _rectTransform.Get();
}

void CardView::Awake() {
    // Called for its cache: KillFlight reads _rectTransform itself and would leave the rect's
    // tweens running if it were empty.
    RectTransform();
    canvasGroup = GetComponent<engine::CanvasGroup>();
    // Each tile answers its own buttons (the screens build their tiles as copies of one).
    if (engine::Button* b = _cardButton.Get()) b->onClick.Add(this, &CardView::Callback_OnCardClicked);
    if (engine::Button* b = _upgradeButton.Get()) b->onClick.Add(this, &CardView::Callback_OnUpgradeButtonClicked);
    if (engine::Button* b = _rvUpgradeButton.Get()) b->onClick.Add(this, &CardView::Callback_OnRVUpgradeButtonClicked);
}

void CardView::OnDestroy() {
    // The listener added in SetCard captures a plain this, so it has to be removed before the tile
    // goes.
    Unbind();
    KillFlight();
}

// Can be called with no subscription or twice in a row, as m_Subscribed guards the removal.
// _cardData stays set, so the tile still knows which card it shows.
void CardView::Unbind() {
    // The card belongs to its collection: once that is gone, so is the card and its event.
    if (m_Subscribed && _cardData && m_Owner) _cardData->Updated.Remove(m_Updated);
    m_Subscribed = false;
    m_Updated = 0;
}

// 3 of 10 gives 0.3 and 12 of 10 is held at 1. A need of zero or less counts as full, which also
// keeps the division from a zero divisor. The casts matter: in integers 3 / 10 would be 0.
float CardView::Fill(int count, int needed) {
    if (needed <= 0) return 1.0f;
    return std::clamp(static_cast<float>(count) / static_cast<float>(needed), 0.0f, 1.0f);
}

void CardView::SetCard(CardData& cardData) {
    // Must come before _cardData and m_Owner are replaced: Unbind removes the old token from the
    // card these still point to, and afterwards it would ask the new card's event instead.
    Unbind();
    _cardData = &cardData;
    CardManager* cards = CardManager::Instance();
    m_Owner = cards;
    // Whatever changed on the card, the listener redraws the level, count, cost, stats and state
    // together. Name and pictures are set only here in SetCard.
    m_Updated = cardData.Updated.Add(this, [this](CardData& card) { UpdateCard(card); });
    m_Subscribed = true;
    if (engine::Text* name = _nameText.Get()) name->SetText(cardData.Settings._name);
    const ViewSettings* view = cards ? cards->GetView(cardData.Settings._id) : nullptr;
    if (engine::Image* preview = _previewImage.Get(); preview && view) {
        preview->SetSprite(view->Preview());
        // A picture of pixels is laid out at the tile's width in its own proportions; a drawn
        // one (no size of its own) fits the rectangle the tile gives it.
        const engine::Vec2 native = preview->SpriteSize();
        // A 200 by 300 picture ends up PreviewWidth wide and 1.5 times that high. The test also
        // keeps a zero width out of the division.
        if (native.x > 0) {
            preview->SetNativeSize();
            if (engine::RectTransform* rect = engine::RectTransform::Of(&preview->GetTransform()))
                rect->SetSizeDelta({PreviewWidth, native.y * PreviewWidth / native.x});
        }
    }
    if (engine::RawImage* portrait = _portrait.Get(); portrait && view)
        if (const CardPortraits* portraits = GetEngine().FindSystem<CardPortraits>())
            portraits->Apply(*portrait, cardData.Settings._viewId);
    // The event reports later changes only, so the card's present values are put up here.
    UpdateCard(cardData);
}

void CardView::UpdateCard(CardData& card) {
    UpdateLevel(card);
    UpdateCardCount(card);
    UpdateUpgradeCost(card);
    UpdateCardStats(card);
    UpdateState(card);
}

void CardView::UpdateLevel(CardData& card) {
    if (engine::Text* level = _levelText.Get())
        level->SetText("<size=50%>Lvl<size=100%> " + std::to_string(card.Level.Value()));
}

// The text shows the raw numbers while the bar is clamped: 12 cards of 10 needed read "12/10"
// beside a full bar.
void CardView::UpdateCardCount(CardData& card) {
    const int count = card.CardCount.Value();
    if (engine::Text* label = _cardCount.Get())
        label->SetText(std::to_string(count) + "/" + std::to_string(card.CardCountForLevelUp));
    if (engine::Image* progress = _progress.Get()) progress->SetFillAmount(Fill(count, card.CardCountForLevelUp));
}

void CardView::UpdateUpgradeCost(CardData& card) {
    if (engine::Text* cost = _upgradeCost.Get()) cost->SetText(std::to_string(card.UpgradeCost));
}

void CardView::UpdateCardStats(CardData& card) {
    // The first call on a fresh stats view shows the numbers at once; later ones animate. An
    // update that leaves the stats as they were still goes through SetStats, which ends a running
    // flash and puts the labels at their values.
    if (CardStatsView* stats = _cardStats.Get()) stats->SetStats(card.Stats);
}

void CardView::UpdateState(CardData& card) {
    if (!card.IsUnlocked()) {
        SetLockedState();
        return;
    }
    SetActiveState();
    // Has to follow SetActiveState, which hides the selected mark; the other way round a selected
    // card would lose it.
    SetShown(_selectedState, card.IsSelected);
    if (card.CanUpgrade()) {
        SetShown(_upgradableState, true);
        CurrencyManager* wallet = CurrencyManager::Instance();
        // CanUpgrade alone decides whether an upgrade is offered; the coins only pick the button.
        // With too few coins, or no currency manager, the video button takes the place of the coin
        // button, so the two are not offered together.
        if (wallet && wallet->IsEnoughBalance(CurrencyType::Coins, card.UpgradeCost)) {
            if (auto* grey = _upgradeGrayscale.Get()) grey->Revert();
            ShowButton(_upgradeButton, true);
            ShowButton(_rvUpgradeButton, false);
        } else {
            ShowButton(_upgradeButton, false);
            ShowButton(_rvUpgradeButton, true);
        }
        SetShown(_newNotification, true);
        SetShown(_cardCountParent, false);
    } else {
        // The card count and the upgrade controls trade places: the count is hidden while an
        // upgrade is offered and comes back when it is not.
        SetShown(_cardCountParent, true);
        SetShown(_upgradableState, false);
    }
}

// Redoes the state alone, from the card last set. UpdateState also reads the coin balance, so the
// choice of button can be out of date although the card itself has not changed.
void CardView::UpdateCardState() {
    if (_cardData) UpdateState(*_cardData);
}

// The grey-out acts on what is shown when it is asked, so a hidden tile leaves it alone; the card
// tab puts every tile's state again when it opens.
void CardView::SetActiveState() {
    SetShown(_activeState, true);
    SetShown(_selectedState, false);
    SetShown(_lockedState, false);
    SetInteractable(_cardButton, true);
    if (auto* grey = _cardGrayscale.Get(); grey && GetGameObject().ActiveInHierarchy()) grey->Revert();
}

void CardView::SetLockedState() {
    SetShown(_activeState, false);
    SetShown(_selectedState, false);
    SetShown(_lockedState, true);
    if (auto* grey = _cardGrayscale.Get(); grey && GetGameObject().ActiveInHierarchy()) grey->Apply();
    // A locked card cannot be picked by a tap; SetActiveState turns the button on again once the
    // card is unlocked.
    SetInteractable(_cardButton, false);
}



// Accepts null, so callers can pass the result of Get() straight in.
void CardView::Punch(engine::GameObject* obj) {
    if (!obj) return;
    engine::Tweens::PunchScale(obj->GetTransform(), engine::Vec3{1, 1, 1} * 1.25f, PunchTime, 10, 1);
}

// Dresses the tile for a pack reveal, where it is only looked at, so its three buttons are
// switched off. The state is set from the arguments and not from the card; count is the number
// owned with the revealed card already included.
void CardView::SetPackRevealState(bool showState, bool newCard, int count, int needed, int duplicate) {
    SetInteractable(_cardButton, false);
    SetInteractable(_upgradeButton, false);
    SetInteractable(_rvUpgradeButton, false);
    SetShown(_activeState, showState);
    SetShown(_selectedState, false);
    SetShown(_lockedState, false);
    SetShown(_upgradableState, false);
    SetShown(_cardCountParent, true);
    if (auto* grey = _cardGrayscale.Get()) grey->Revert();
    SetShown(_newTag, newCard);
    Punch(_newTag.Get());
    // Three copies show "+3"; for a single copy the label is not touched.
    if (duplicate > 1)
        if (engine::Text* revealed = _cardRevealedCount.Get()) {
            revealed->SetText("+" + std::to_string(duplicate));
            revealed->GetGameObject().SetActive(true);
            Punch(&revealed->GetGameObject());
        }
    if (!showState) return;
    engine::Image* progress = _progress.Get();
    if (!progress) return;
    // The bar starts one card short and fills to the present count: with 4 of 10 it runs from 0.3
    // to 0.4. The max keeps a count of 0 from starting below zero.
    progress->SetFillAmount(Fill(std::max(count - 1, 0), needed));
    engine::Ref<CardView> self(this);
    engine::UiTweens::FillAmount(*progress, Fill(count, needed), ProgressFillTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, count, needed] {
            CardView* tile = self.Get();
            if (!tile) return;
            // The count label is written only when the bar has finished, so number and bar arrive
            // together.
            if (engine::Text* label = tile->_cardCount.Get())
                label->SetText(std::to_string(count) + "/" + std::to_string(needed));
            // At 10 of 10 the full marker replaces the bar and its icon; at 9 of 10 the bar and
            // icon stay and the marker is hidden.
            const bool full = count >= needed;
            SetShown(tile->_progressFull, full);
            if (engine::Image* bar = tile->_progress.Get()) bar->GetGameObject().SetActive(!full);
            if (engine::Image* icon = tile->_UpgradeIcon.Get()) icon->GetGameObject().SetActive(!full);
        });
}

// Stops the flight and also tweens set directly on the rect. PlaceCard's landing punch is one of
// those: it starts when the sequence completes and is not part of it.
void CardView::KillFlight() {
    if (sequence.IsActive()) sequence.Kill();
    if (engine::RectTransform* rect = _rectTransform.Get()) engine::Tweens::Kill(*rect);
}

// Flies the tile from startRect to endRect and then uncovers it. The callback runs once the
// overlay has faded, or sooner when there is no transition, no flight or no overlay, so a caller
// waiting on it can go on. It does not run if the tile is destroyed on the way.
void CardView::RevealCard(engine::RectTransform* startRect, engine::RectTransform* endRect,
                          std::function<void()> callBack) {
    Show();
    if (engine::Image* overlay = _revealOverlay.Get()) {
        // An earlier reveal leaves the overlay faded to 0 and inactive, so both are put back
        // before the card flies covered.
        overlay->SetAlpha(1);
        overlay->GetGameObject().SetActive(true);
    }
    if (engine::Image* glow = _cardBgGlow.Get()) glow->GetGameObject().SetActive(true);
    engine::RectTransform* rect = RectTransform();
    const engine::Vec3 endScale = endRect ? endRect->LocalScale() : engine::Vec3{1, 1, 1};
    const Pelmar::UISystem::UICardTransitionParams params(rect, startRect, endRect, endScale);
    // Comes before the member is assigned below; once overwritten, the handle of the earlier
    // flight would be lost and it could no longer be stopped.
    KillFlight();
    // The cast gives null both for an unset transition and for one of another kind, and either way
    // the reveal goes on without a flight.
    auto* transition = dynamic_cast<Pelmar::UISystem::Transitions::UICardRevealTransition*>(_revealTransition.get());
    if (!transition) {
        if (callBack) callBack();
        return;
    }
    sequence = transition->CardRevealSequence(rect, &params);
    if (!sequence.IsActive()) {  // nowhere to fly (the transition logged why): the reveal goes on
        if (callBack) callBack();
        return;
    }
    engine::Ref<CardView> self(this);
    sequence.OnComplete([self, callBack] {
        CardView* tile = self.Get();
        if (!tile) return;
        engine::Image* overlay = tile->_revealOverlay.Get();
        if (overlay)
            if (auto* shine = overlay->GetGameObject().GetComponent<engine::ShineEffect>()) shine->Play();
        PlaySfx(SFXAudioType::cardReveal);
        if (!overlay) {
            if (callBack) callBack();
            return;
        }
        engine::Ref<engine::Image> image(overlay);
        // The fade waits 0.2 s and takes 0.25 s, so the callback comes about 0.45 s after landing.
        // The overlay has its own Ref and is switched off even if the tile has gone by then, while
        // the callback needs the tile.
        engine::UiTweens::Fade(*overlay, 0, 0.25f).SetDelay(0.2f).OnComplete([image, self, callBack] {
            if (engine::Image* o = image.Get()) o->GetGameObject().SetActive(false);
            if (self && callBack) callBack();
        });
    });
}

// Flies the tile to its place in the grid, punches its scale on landing and hides it before the
// callback. It does not call Show, so the tile has to be visible already, as RevealCard leaves it.
void CardView::PlaceCard(engine::RectTransform* startRect, engine::RectTransform* endRect,
                         std::function<void()> callBack) {
    engine::RectTransform* rect = RectTransform();
    // The grid may have shrunk: the card lands at the grid's scale.
    engine::Transform* grid = endRect ? endRect->Parent() : nullptr;
    const engine::Vec3 gridScale = grid ? grid->LocalScale() : engine::Vec3{1, 1, 1};
    const Pelmar::UISystem::UICardTransitionParams params(rect, startRect, endRect, gridScale);
    KillFlight();
    auto* transition = dynamic_cast<Pelmar::UISystem::Transitions::UICardRevealTransition*>(_placeTransition.get());
    if (!transition) {
        if (callBack) callBack();
        return;
    }
    sequence = transition->CardRevealSequence(rect, &params);
    if (!sequence.IsActive()) {
        // With no flight there is no landing to hide the tile, so it is hidden here, without the
        // punch or the sound.
        Hide();
        if (callBack) callBack();
        return;
    }
    engine::Ref<CardView> self(this);
    sequence.OnComplete([self, callBack, gridScale] {
        CardView* tile = self.Get();
        if (!tile || !tile->RectTransform()) return;
        // The punch is a quarter of the grid's scale, so it stays in proportion: a grid at 0.8
        // gives 0.2.
        engine::Tweens::PunchScale(*tile->RectTransform(), gridScale * 0.25f, PunchTime, 10, 1)
            .OnComplete([self, callBack] {
                CardView* t = self.Get();
                if (!t) return;
                PlaySfx(SFXAudioType::cardPlace);
                if (engine::Image* glow = t->_cardBgGlow.Get()) glow->GetGameObject().SetActive(false);
                t->Hide();
                if (callBack) callBack();
            });
    });
}

void CardView::Show() {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1);
}

// Only the alpha changes. The object stays active, so its tweens and callbacks still find it, and
// Show brings it back at once.
void CardView::Hide() {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
}

void CardView::Callback_OnCardClicked() {
    CardManager* cards = CardManager::Instance();
    // The tile does not mark itself as selected; the mark follows when UpdateState next reads the
    // card's IsSelected.
    if (cards && _cardData) cards->SelectCard(_cardData->Settings._id);
}

void CardView::Callback_OnUpgradeButtonClicked() {
    CardManager* cards = CardManager::Instance();
    if (!cards || !_cardData) return;
    // The flag is true for the coin button and false in OnRVWatched after a video; the two paths
    // are otherwise the same.
    cards->UpgradeCard(_cardData->Settings._id, true);
    PlayUpgradeParticles();
}

void CardView::Callback_OnRVUpgradeButtonClicked() {
    engine::Ref<CardView> self(this);
    // The answer may come long after the tap, when the tile could be gone, so the callback holds a
    // Ref and not a plain pointer.
    auto done = [self](bool success) {
        if (CardView* tile = self.Get()) tile->OnRVWatched(success);
    };
    // When skip-its are enabled the request goes to their manager and the platform's video call
    // below is not reached, even if the manager has no instance. The button's rect is passed along
    // as the origin, or null without a button.
    if (SkipItsManager::IsSkipItsEnabled()) {
        if (SkipItsManager* skipIts = SkipItsManager::Instance()) {
            engine::RectTransform* origin =
                _rvUpgradeButton ? engine::RectTransform::Of(&_rvUpgradeButton->GetTransform()) : nullptr;
            skipIts->ShowRewardedVideoOrConsumeSkipIts(done, "card_upgrade", origin);
        }
        return;
    }
    if (platform::IGameServices* services = foundation::CurrentGameServices())
        services->ShowRewardedVideo("card_upgrade", done);
}

void CardView::OnRVWatched(bool success) {
    // A video that failed or was broken off changes nothing. Manager and card are checked again
    // below because time has passed since the tap.
    if (!success) return;
    CardManager* cards = CardManager::Instance();
    if (!cards || !_cardData) return;
    cards->UpgradeCard(_cardData->Settings._id, false);
    PlayUpgradeParticles();
}

void CardView::PlayUpgradeParticles() {
    PlaySfx(SFXAudioType::upgrade);
    engine::GameObject* effect = _upgradeParticles.Get();
    if (!effect) return;
    // Each upgrade plays its own copy, placed under the tile so that it moves along with it, and
    // the copy is destroyed after one second. Quick upgrades can therefore overlap without cutting
    // each other short.
    engine::GameObject& copy = GetEngine().Instantiate(*effect, GetTransform().Position(), engine::Quat{1, 0, 0, 0},
                                                       &GetTransform());
    copy.SetActive(true);
    if (auto* particles = copy.GetComponent<engine::ParticleSystem>()) particles->Play();
    GetEngine().Destroy(copy, 1.0f);
}

// Hands the widget references to the visitor by name. The canvas group and the rect are not among
// them, as the tile looks those up itself.
void CardView::VisitRefs(engine::RefVisitor& visit) {
    visit("_previewImage", _previewImage);
    visit("_progress", _progress);
    visit("_UpgradeIcon", _UpgradeIcon);
    visit("_revealOverlay", _revealOverlay);
    visit("_cardBgGlow", _cardBgGlow);
    visit("_portrait", _portrait);
    visit("_nameText", _nameText);
    visit("_levelText", _levelText);
    visit("_cardCount", _cardCount);
    visit("_upgradeCost", _upgradeCost);
    visit("_cardRevealedCount", _cardRevealedCount);
    visit("_cardStats", _cardStats);
    visit("_activeState", _activeState);
    visit("_selectedState", _selectedState);
    visit("_lockedState", _lockedState);
    visit("_upgradableState", _upgradableState);
    visit("_newNotification", _newNotification);
    visit("_cardCountParent", _cardCountParent);
    visit("_newTag", _newTag);
    visit("_progressFull", _progressFull);
    visit("_cardGrayscale", _cardGrayscale);
    visit("_upgradeGrayscale", _upgradeGrayscale);
    visit("_cardButton", _cardButton);
    visit("_upgradeButton", _upgradeButton);
    visit("_rvUpgradeButton", _rvUpgradeButton);
}

}  // namespace Pelmar::Features::Cards
