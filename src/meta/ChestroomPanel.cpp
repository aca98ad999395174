/*
 * Runs one visit to the chest room, from the fresh shuffle in Show to the handing out in Hide. A
 * tapped slot calls OnChestClicked, which picks the prize, spends a key and leaves the animation
 * and the coin or gem payment to the slot; the slot then calls back into RedeemPrize, which
 * records the prize. chestOpening is the lock between those two calls and also covers the key
 * animation after a video. RefreshButtons derives the offer from the key count and the closed
 * chests, so it has to run after either changes.
 */
#include "meta/ChestroomPanel.hpp"

#include "economy/SkipItsManager.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "meta/ChestRoomPopup.hpp"
#include "meta/ChestroomController.hpp"
#include "meta/ChestroomSlot.hpp"
#include "platform/PlatformSystem.hpp"
#include "ui/UIFeedbackHooks.hpp"
#include "ui/UIManager.hpp"

namespace {

void ShowObject(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(on);
}

}  // namespace

void ChestroomPanel::Awake() {
    ShowButton(claimButton, false);
    ShowObject(_content, false);
    // All three buttons leave the room the same way; which of them is visible is decided by
    // RefreshButtons.
    for (const auto& button : {_backButton, _noThanksButton, claimButton})
        if (engine::Button* b = button.Get()) b->onClick.Add(this, &ChestroomPanel::OnExitPressed);
    if (engine::Button* b = _rvButton.Get()) b->onClick.Add(this, &ChestroomPanel::OnRVPressed);
}

// Counts the chests not yet opened; an empty slot reference counts as no chest. A slot is marked
// as opened at the start of its animation, so a chest still opening is already left out.
int ChestroomPanel::CurrentChests() const {
    int closed = 0;
    for (const auto& slot : _chestroomSlots)
        if (slot && !slot->Reedemed()) ++closed;
    return closed;
}

// Clears what the last visit left behind, then builds the room. Config is copied from the bank
// before ShowTopPrize and InitializePrizes, which read the tiers from it. An empty callback leaves
// the one from an earlier Show in place.
void ChestroomPanel::Show(std::function<void()> callback) {
    chestOpening = false;
    wasRvWatched = false;
    m_VideoAsked = false;
    redeemedPrizes.clear();
    const ChestroomController* bank = ChestroomController::Instance();
    if (bank) Config = bank->Config;
    if (callback) closeCallback = std::move(callback);
    ShowObject(keysParent, true);
    const bool hybrid = ChestroomController::HybridMetaOn();
    if (engine::Text* best = cardPackBestRewardQuantityText.Get()) {
        best->SetText(std::to_string(bank ? bank->GetChestroomChestCardPackCardQuantity() : 0));
        if (engine::Transform* box = best->GetTransform().Parent()) box->GetGameObject().SetActive(hybrid);
    }
    ShowTopPrize(!hybrid);
    ShowObject(_content, true);
    RefreshButtons();
    InitializeChests();
    InitializePrizes();
    if (engine::Transform* grid = _gridBody.Get()) {
        grid->SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(*grid, 1.0f, 0.35f).SetEase(engine::Ease::OutBack).SetDelay(0.35f).SetUpdate(true);
    }
    // Each opening switches off one key icon, so all are switched on again for the new visit.
    for (const auto& key : _keyImages)
        if (engine::Image* image = key.Get()) image->SetEnabled(true);
    // The earlier loop is stopped first, so a second Show does not leave two loops shaking chests.
    StopRoutine(m_Shake);
    m_Shake = StartRoutine(RandomShake());
    ChestroomController::ReportEvent("chestroom_panel_view");
}

void ChestroomPanel::InitializeChests() {
    engine::Ref<ChestroomPanel> self(this);
    // The chests appear one after the other: with nine slots the first starts at 0.8 s and the
    // last at 0.8 + 0.07 * 8 = 1.36 s, after the grid has finished growing at 0.7 s.
    for (std::size_t i = 0; i < _chestroomSlots.size(); ++i)
        if (ChestroomSlot* slot = _chestroomSlots[i].Get())
            slot->Initialize(0.8f + 0.07f * static_cast<float>(i), [self](ChestroomSlot& chest) {
                if (ChestroomPanel* panel = self.Get()) panel->OnChestClicked(chest);
            });
}

void ChestroomPanel::ShowTopPrize(bool on) {
    engine::Transform* box = _topPrizeBox.Get();
    if (!box) return;
    // The rays' spin and the box's bobbing loop without end, so they are ended here both before a
    // restart and when the box is hidden.
    engine::Tweens::Kill(*box);
    if (_prizeRays) engine::Tweens::Kill(*_prizeRays);
    box->GetGameObject().SetActive(on);
    if (!on) return;
    if (engine::Text* price = topPriceText.Get()) price->SetText(std::to_string(Config.GrandTier));
    // Each loop adds a full turn to the angle reached, one turn in 4 s, so the spin runs on
    // without a jump.
    if (engine::Transform* rays = _prizeRays.Get())
        engine::Tweens::LocalRotate(*rays, rays->LocalEulerAngles() + engine::Vec3{0, 0, 360}, 4,
                                    engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Incremental);
    const engine::Transform* in = _topPrizeInSocket.Get();
    const engine::Transform* out = _topPrizeOutSocket.Get();
    if (!in || !out) return;
    box->SetLocalPosition(out->LocalPosition());
    engine::Ref<engine::Transform> boxRef(box), outRef = _topPrizeOutSocket;
    // The box rises from the out socket to the in socket between 0.7 and 1.05 s; only then does
    // the endless bobbing between the two begin, 2 s each way. Started earlier, both moves would
    // drive the same position.
    engine::Tweens::LocalMove(*box, in->LocalPosition(), 0.35f)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(0.7f)
        .OnComplete([boxRef, outRef] {
            engine::Transform* b = boxRef.Get();
            const engine::Transform* o = outRef.Get();
            if (!b || !o) return;
            engine::Tweens::LocalMove(*b, o->LocalPosition(), 2)
                .SetEase(engine::Ease::InOutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo);
        });
}

void ChestroomPanel::InitializePrizes() {
    const ChestroomController* bank = ChestroomController::Instance();
    if (!ChestroomController::HybridMetaOn()) {
        // The older room's coins in four tiers; the chest-open sound grows with the tier.
        _orderedPrizes.clear();
        for (int i = 0; i < 3; ++i) _orderedPrizes.emplace_back(Config.SmallTier, 0.25f);
        for (int i = 0; i < 3; ++i) _orderedPrizes.emplace_back(Config.MediumTier, 0.5f);
        for (int i = 0; i < 2; ++i) _orderedPrizes.emplace_back(Config.BigTier, 0.7f);
        _orderedPrizes.emplace_back(Config.GrandTier, 1.0f);
        Shuffle(_orderedPrizes, GetEngine().GetRandom());
        _prizeIndex = 0;
        return;
    }
    // A copy is taken because the shuffle and the swaps in OnChestClicked reorder it, and the
    // bank's own list must keep its order. Without a bank the list is empty and a tap opens
    // nothing.
    _orderedPrizes = bank ? bank->Prizes().ChestPrizes : std::vector<ChestroomPrize>{};
    Shuffle(_orderedPrizes, GetEngine().GetRandom());
    _prizeIndex = 0;
}

// Every 4 s one closed chest, picked at random, shakes. The list is rebuilt on each round because
// chests open in between; the loop ends when none is left, or when Hide stops the routines.
engine::Routine ChestroomPanel::RandomShake() {
    co_await engine::WaitForSeconds{4};
    while (true) {
        std::vector<ChestroomSlot*> closed;
        for (const auto& slot : _chestroomSlots)
            if (slot && !slot->Reedemed()) closed.push_back(slot.Get());
        if (closed.empty()) co_return;
        closed[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(closed.size())))]
            ->ShakeAnimation(0);
        co_await engine::WaitForSeconds{4};
    }
}

void ChestroomPanel::ShowButtonAnimation(engine::Button* button, float delay) {
    if (!button || button->GetGameObject().ActiveSelf()) return;
    // A button waiting for its delay stays hidden (not a zero-sized button that could take a tap
    // meant for the one beside it); a refresh in between calls it off.
    engine::Ref<engine::Button> ref(button);
    engine::Ref<ChestroomPanel> self(this);
    // The refresh number is remembered at the time of asking. If the delayed button was asked for
    // in refresh 5 and a video reward has caused refresh 6, the pop finds 6 instead of 5 and does
    // nothing.
    const int refresh = m_Refreshes;
    auto pop = [ref, self, refresh] {
        engine::Button* b = ref.Get();
        const ChestroomPanel* panel = self.Get();
        if (!b || !panel || panel->m_Refreshes != refresh || b->GetGameObject().ActiveSelf()) return;
        b->GetGameObject().SetActive(true);
        engine::Transform& t = b->GetTransform();
        t.SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(t, 1.0f, 0.35f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    };
    if (delay <= 0)
        pop();
    else
        engine::Tweens::DelayedCall(GetEngine(), delay, pop, true);
}

// Chooses the buttons by keys first, then by closed chests. With nine chests and three keys, the
// third opening leaves 6 closed and no key, so more keys are offered; three more openings leave 3
// and the offer comes again; the next three leave 0 and the claim button shows.
void ChestroomPanel::RefreshButtons() {
    ++m_Refreshes;
    const int keys = ChestroomController::KeysCount();
    if (keys > 0) {
        for (const auto& b : {_backButton, _noThanksButton, _rvButton, claimButton}) ShowButton(b, false);
        return;
    }
    if (CurrentChests() < 3) {
        ShowObject(keysParent, false);
        ShowButton(_noThanksButton, false);
        ShowButton(_rvButton, false);
        if (!ChestroomController::HybridMetaOn()) {
            ShowButtonAnimation(claimButton.Get(), 0);
            return;
        }
        if (engine::Button* claim = claimButton.Get()) {
            engine::Transform& t = claim->GetTransform();
            // Unlike ShowButtonAnimation, this restarts the growth even if the button is already
            // visible, so a growth still running is ended first.
            engine::Tweens::Kill(t);
            claim->GetGameObject().SetActive(true);
            t.SetLocalScale({0, 0, 0});
            engine::Tweens::Scale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutSine).SetUpdate(true);
        }
        return;
    }
    auto& services = *platform::PlatformSystem::Of(GetEngine()).gameServices;
    if (services.IsRewardedVideoAvailable()) {
        ShowObject(keysParent, false);
        ShowButtonAnimation(_rvButton.Get(), 0);
        // The ways out come only after NoThanksDelay, while the video button shows at once.
        ShowButtonAnimation(_noThanksButton.Get(), Config.NoThanksDelay);
        ShowButtonAnimation(_backButton.Get(), Config.NoThanksDelay);
        services.ReportRewardedButtonShown(RVTag);
        return;
    }
    // No video can be shown, so there is nothing to wait for and the back button appears without
    // delay.
    ShowObject(keysParent, true);
    ShowButton(_noThanksButton, false);
    ShowButton(_rvButton, false);
    ShowButtonAnimation(_backButton.Get(), 0);
}

// The chest tapped does not choose the prize: _prizeIndex does. Every check that can refuse the
// tap comes before the key is spent, so a refused tap costs nothing.
void ChestroomPanel::OnChestClicked(ChestroomSlot& chest) {
    if (chestOpening || chest.Reedemed() || ChestroomController::KeysCount() <= 0) return;
    if (_prizeIndex < 0 || _prizeIndex >= static_cast<int>(_orderedPrizes.size())) {
        engine::Log::Warning("ChestroomPanel: no prize left for a chest; nothing opened");
        return;
    }
    const auto index = static_cast<std::size_t>(_prizeIndex);
    // A pack at index 0 changes places with index 1, so the first chest pays what stood at 1 and
    // the pack is due next, where the same happens again. At the last index Swap has no partner
    // and does nothing, so the pack is then paid even without a video.
    if (_orderedPrizes[index].rewardType == ChestRoomChestRewardType::CardPack && !wasRvWatched &&
        ChestroomController::HybridMetaOn())
        Swap(_orderedPrizes, index, index + 1);
    const ChestroomPrize prize = _orderedPrizes[index];
    ++_prizeIndex;
    const int keys = ChestroomController::KeysCount();
    engine::GameObject* copy = nullptr;
    // `keys` is the count before spending, so with 3 keys the icon at index 2 flies. The flight
    // uses a copy, because the icon itself must stay in its row to be shown again later.
    if (keys - 1 < static_cast<int>(_keyImages.size()))
        if (engine::Image* key = _keyImages[static_cast<std::size_t>(keys - 1)].Get()) {
            copy = &GetEngine().Instantiate(key->GetGameObject(), key->GetTransform().Parent());
            copy->GetTransform().SetPosition(key->GetTransform().Position());
            key->SetEnabled(false);
        }
    if (ChestroomController* bank = ChestroomController::Instance())
        bank->ConsumeKey();
    else
        ChestroomController::KeysCount(keys - 1);
    // Held until the slot reports back through RedeemPrize; taps on other chests are refused
    // meanwhile.
    chestOpening = true;
    engine::Ref<ChestroomPanel> self(this);
    chest.Redeem(prize, copy, Config.KeyMovementDuration, Config.ChestOpenMultiplier,
                 [self](const ChestroomPrize& won, engine::Transform& origin) {
                     if (ChestroomPanel* panel = self.Get()) panel->RedeemPrize(won, origin);
                 });
}

// The slot calls this at the end of its opening. The entry matters for card packs, which
// GiveRewards reads later; coins and gems have been credited by then.
void ChestroomPanel::RedeemPrize(const ChestroomPrize& prize, engine::Transform& origin) {
    redeemedPrizes.emplace_back(&origin, prize);
    chestOpening = false;
    RefreshButtons();
}

void ChestroomPanel::OnRVPressed() {
    if (m_VideoAsked) return;
    // Set before the request, so that an answer arriving at once still clears it. OnUserRewarded
    // clears it whether or not a reward was earned, which lets the player ask again.
    m_VideoAsked = true;
    engine::Ref<ChestroomPanel> self(this);
    auto done = [self](bool rewarded) {
        if (ChestroomPanel* panel = self.Get()) panel->OnUserRewarded(rewarded);
    };
    engine::Button* button = _rvButton.Get();
    auto& services = *platform::PlatformSystem::Of(GetEngine()).gameServices;
    if (!ChestroomController::HybridMetaOn()) {
        // The older room asks for a video only when one is loaded.
        if (services.IsRewardedVideoAvailable())
            services.ShowRewardedVideo(RVTag, done);
        else
            m_VideoAsked = false;
        return;
    }
    if (SkipItsManager* skipIts = SkipItsManager::Instance(); skipIts && SkipItsManager::IsSkipItsEnabled()) {
        skipIts->ShowRewardedVideoOrConsumeSkipIts(
            done, RVTag, button ? &static_cast<engine::RectTransform&>(button->GetTransform()) : nullptr);
        return;
    }
    services.ShowRewardedVideo(RVTag, done);
}

void ChestroomPanel::OnUserRewarded(bool rewarded) {
    m_VideoAsked = false;
    if (rewarded) {
        // Taps stay blocked while the keys drop in. With three icons the last one starts at 0.64 s
        // and lands at 0.99 s, and the lock is released at 0.5 + 0.21 + 0.35 = 1.06 s.
        chestOpening = true;
        wasRvWatched = true;
        // The keys are added before RefreshButtons below, which then finds keys and hides the
        // offer. Without a reward the count stays at zero and the offer is worked out afresh.
        if (ChestroomController* bank = ChestroomController::Instance()) bank->CollectKey(false, 3);
        ShowObject(_keysRewardedParticles, true);
        ShowObject(keysParent, true);
        const std::size_t n = _keyImages.size();
        for (std::size_t i = 0; i < n; ++i) {
            engine::Image* key = _keyImages[i].Get();
            if (!key) continue;
            const float delay = 0.5f + 0.07f * static_cast<float>(i);
            key->GetTransform().SetLocalScale({5, 5, 5});
            key->SetColor({1, 1, 1, 0});
            key->SetEnabled(true);
            engine::Tweens::Scale(key->GetTransform(), 1.0f, 0.35f)
                .SetEase(engine::Ease::OutBounce)
                .SetDelay(delay)
                .SetUpdate(true)
                .OnStart([] {
                    if (SoundEffect* sounds = SoundEffect::Instance()) sounds->PlayKeySpawn();
                    Pelmar::Common::View::UIFeedbackHooks::PlayHaptic(Haptic::HapticEvent::PlayerLanded);
                });
            engine::Ref<engine::Image> image(key);
            engine::Tweens::To(
                *key, [image] { return image ? image->Alpha() : 1.0f; },
                [image](float a) {
                    if (engine::Image* k = image.Get()) k->SetAlpha(a);
                },
                1.0f, 0.35f)
                .SetDelay(delay)
                .SetUpdate(true);
        }
        engine::Ref<ChestroomPanel> self(this);
        engine::Tweens::DelayedCall(
            GetEngine(), 0.5f + 0.07f * static_cast<float>(n) + 0.35f,
            [self] {
                if (ChestroomPanel* panel = self.Get()) panel->chestOpening = false;
            },
            true);
    }
    RefreshButtons();
}

void ChestroomPanel::OnExitPressed() {
    // A second tap on an exit button finds the content already hidden and stops here; otherwise
    // the packs would be handed out twice.
    if (!_content || !_content->ActiveSelf()) return;
    Hide();
}

// The order matters: the content goes first, which closes the exit buttons' check, then the popup,
// then the card-pack screen opens, and the callback comes last, after the packs have been queued.
void ChestroomPanel::Hide() {
    ShowObject(_content, false);
    StopAllRoutines();
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    ChestRoomPopup* popup = ui ? ui->GetPopup<ChestRoomPopup>() : nullptr;
    if (!ChestroomController::HybridMetaOn()) {
        // The older room has no card packs to hand out; it was shown directly and goes the same way.
        if (popup) popup->PutAway();
    } else {
        if (popup) popup->Close();
        GiveRewards();
    }
    if (closeCallback) closeCallback();
}

void ChestroomPanel::GiveRewards() {
    auto* ui = Pelmar::UISystem::UIManager::Instance();
    CardPackOpeningScreen* screen = nullptr;
    for (const auto& [origin, prize] : redeemedPrizes) {
        // Only packs are handed out here; coins and gems were credited by the slot, and paying
        // them again would double them.
        if (prize.rewardType != ChestRoomChestRewardType::CardPack) continue;
        // The screen opens once; packs handed over while one is opening wait their turn on it.
        if (!screen && ui) screen = ui->OpenScreen<CardPackOpeningScreen>();
        if (!screen) {
            engine::Log::Error("ChestroomPanel: no card-pack screen; the pack {} of {} cards is not opened",
                               prize.productId, prize.currencyValue);
            continue;
        }
        screen->StartCardPackSequence(CardPack(prize.productId, prize.currencyValue), ScreenPlacement::chestRoom,
                                      nullptr);
    }
}
