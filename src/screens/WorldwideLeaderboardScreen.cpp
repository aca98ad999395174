/*
 * Runs the leaderboard screen around the board logic it inherits: opening, the doubling video, the
 * buttons and the way back to the menu. Race events from the level end reset the board's state and
 * choose the backgrounds before the screen is shown. Open then resets the per-show flags, fills in
 * the profiles and starts the board's animation, which Update advances frame by frame while the
 * climb runs. Two flags guard the late callbacks: hasLeftScreen, set by Continue, and m_Doubling,
 * set while a video's answer is awaited.
 */
#include "screens/WorldwideLeaderboardScreen.hpp"

#include <algorithm>

#include "economy/SkipItsManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/track/LevelManager.hpp"
#include "flow/GameManager.hpp"
#include "screens/LeaderboardLink.hpp"
#include "screens/LevelEndManager.hpp"
#include "ui/LoadingView.hpp"
#include "ui/UIManager.hpp"

using Pelmar::UISystem::UIManager;

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(on);
}

}  // namespace

// Follows the level end from here until OnDestroy, not from Open, because the backgrounds are
// chosen at the finish, before the board is shown. Without a level end it logs a warning and stays
// unsubscribed.
void WorldwideLeaderboardScreen::Start() {
    UIScreen::Start();
    // Taken at start, so the row's scale is recorded before a show can animate it.
    if (LeaderboardRow* p = player.Get()) initialScale = p->GetTransform().LocalScale();
    if (m_Subscribed) return;
    if (LevelEndManager* manager = LevelEndManager::Instance()) {
        manager->RaceStarted.Add(this, &WorldwideLeaderboardScreen::OnRaceStarted);
        manager->RaceCompleted.Add(this, &WorldwideLeaderboardScreen::OnRaceCompleted);
        m_Subscribed = true;
    } else {
        engine::Log::Warning("WorldwideLeaderboardScreen: no level-end manager to follow");
    }
}

void WorldwideLeaderboardScreen::OnDestroy() {
    if (!m_Subscribed) return;
    // The level end may already be gone at teardown; then there is nothing left to remove the
    // handlers from.
    if (LevelEndManager* manager = LevelEndManager::Instance()) {
        manager->RaceStarted.Remove(this, &WorldwideLeaderboardScreen::OnRaceStarted);
        manager->RaceCompleted.Remove(this, &WorldwideLeaderboardScreen::OnRaceCompleted);
    }
}

engine::Component& WorldwideLeaderboardScreen::ApproachHost() {
    UIManager* ui = UIManager::Instance();
    // Without a UI manager the approach is hosted by the screen itself, where StopAllRoutines on
    // Continue reaches it too.
    return ui ? static_cast<engine::Component&>(*ui) : *this;
}

void WorldwideLeaderboardScreen::OnRaceStarted() {
    for (const auto* o :
         {&podiumBackgroundObject, &podiumGradiantsObject, &rankingBackgroundObject, &rankingGradiantsObject})
        Show(*o, false);
    // SetReactivated is an optional hook, so it is tested before each call; here it clears what a
    // doubling in the last race switched on.
    if (auto& set = LeaderboardLink::Of(GetEngine()).SetReactivated) set(false);
    isDoubledPoints = false;
    modCalculated = false;
    botIndex = 0;
    averageBufferBetweenSlots = 10;
}

void WorldwideLeaderboardScreen::OnRaceCompleted() {
    const LevelEndManager* manager = LevelEndManager::Instance();
    // The end position counts from 0: 0, 1 and 2 take the podium, 3 and above the ranking. A
    // missing level end also gives the ranking.
    const bool podium = manager && manager->PlayerEndPosition() < 3;
    Show(podiumBackgroundObject, podium);
    Show(podiumGradiantsObject, podium);
    Show(rankingBackgroundObject, !podium);
    Show(rankingGradiantsObject, !podium);
}

void WorldwideLeaderboardScreen::Open(bool useTransition,
                                      Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    StopClimb();  // whatever a show left behind (its approach runs on the UI manager)
    UIScreen::Open(useTransition, std::move(transitionParams));
    EventBus::OnWorldWideLeaderboardShow().Invoke();
    // Both buttons are hidden first, because a previous show may have left them visible;
    // ShowButtonsAfterOpening brings them back.
    ShowButton(continueButton, false);
    ShowButton(rvButton, false);
    ShowParticles(false);
    Show(topConfettiFxObject, true);
    hasLeftScreen = false;
    // Clearing this also drops a video answer left over from an earlier show, since OnRvWatched
    // ignores answers while it is false.
    m_Doubling = false;
    // The delayed call holds a reference and not a bare this, so it does nothing if the screen has
    // been destroyed in the meantime.
    engine::Ref<WorldwideLeaderboardScreen> self(this);
    engine::Tweens::DelayedCall(
        GetEngine(), ButtonsDelaySeconds,
        [self] {
            if (WorldwideLeaderboardScreen* screen = self.Get()) screen->ShowButtonsAfterOpening();
        },
        true);
    SetPlayerProfile();
    SetBotsProfilePictures();
    AnimateAll();
}

void WorldwideLeaderboardScreen::ShowButtonsAfterOpening() {
    // Continue may have been pressed during the delay; the buttons must not come back then.
    if (hasLeftScreen) return;
    EnableRvButtonWithAnimation();
    engine::Button* button = continueButton.Get();
    if (!button) return;
    engine::Transform& t = button->GetTransform();
    button->GetGameObject().SetActive(true);
    // Continue switched the button off when the screen was last left, so it has to be made
    // tappable again on each show.
    button->SetInteractable(true);
    engine::Tweens::Kill(t);
    t.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(t, 1.0f, 0.25f).SetEase(engine::Ease::OutSine);
}

void WorldwideLeaderboardScreen::Update() {
    // The climb moves only while the bots are moving down and the switch to first place has not
    // taken over.
    if (isBotsMovingDown && !isFirstOne) ClimbFrame(GetEngine().GetTime().DeltaTime());
}

void WorldwideLeaderboardScreen::SetPlayerProfile() {
    using Assets::PlayerProfiles::Source::PlayerProfileGenerator;
    const PlayerProfileGenerator* profiles = PlayerProfileGenerator::Instance();
    const auto* profile = profiles ? profiles->playerProfile.get() : nullptr;
    LeaderboardRow* p = player.Get();
    if (!p) return;
    // With no profile the name is cleared, while the picture and flag keep what they show.
    if (engine::Text* name = p->nameText.Get()) name->SetText(profile ? profile->Name : std::string());
    if (!profile) return;
    if (engine::Image* picture = p->picture.Get()) picture->SetSprite(profile->Picture);
    if (engine::Image* flag = p->flag.Get(); flag && profile->Country)
        flag->SetSprite(profile->Country->Flag);
}

void WorldwideLeaderboardScreen::SetBotsProfilePictures() {
    using Assets::PlayerProfiles::Source::PlayerProfileGenerator;
    PlayerProfileGenerator* profiles = PlayerProfileGenerator::Instance();
    if (!profiles) return;
    const auto drawn = profiles->GetRandomProfiles(static_cast<int>(bots.size()));
    // Stops at the shorter of the two lists, so rows beyond the drawn profiles keep their present
    // pictures.
    for (std::size_t i = 0; i < bots.size() && i < drawn.size(); ++i) {
        LeaderboardRow* row = bots[i].Get();
        engine::Image* picture = row ? row->picture.Get() : nullptr;
        if (picture && drawn[i]) picture->SetSprite(drawn[i]->Picture);
    }
}

// ---- the doubling video ----

void WorldwideLeaderboardScreen::OnRvButtonClick() {
    if (!IsOpen() || hasLeftScreen || m_Doubling) return;
    // Set before the video is requested, so an answer that arrives within the call itself is still
    // accepted by OnRvWatched.
    m_Doubling = true;
    engine::Button* button = rvButton.Get();
    if (button) button->SetInteractable(false);
    engine::Ref<WorldwideLeaderboardScreen> self(this);
    auto done = [self](bool success) {
        if (WorldwideLeaderboardScreen* screen = self.Get()) screen->OnRvWatched(success);
    };
    // When skip-its are enabled they handle the request; both routes end in the same callback, so
    // OnRvWatched need not know which one ran.
    if (SkipItsManager* skipIts = SkipItsManager::Instance(); skipIts && SkipItsManager::IsSkipItsEnabled()) {
        skipIts->ShowRewardedVideoOrConsumeSkipIts(
            done, RvPlacement,
            button ? &static_cast<engine::RectTransform&>(button->GetTransform()) : nullptr);
        return;
    }
    platform::PlatformSystem::Of(GetEngine()).gameServices->ShowRewardedVideo(RvPlacement, done);
}

void WorldwideLeaderboardScreen::OnRvWatched(bool success) {
    if (!m_Doubling) return;
    // Cleared at once, so a second answer to the same request is ignored and the points are not
    // doubled twice for one video.
    m_Doubling = false;
    // Restored before the result is looked at, so a failed or cancelled video leaves the offer
    // tappable.
    if (engine::Button* b = rvButton.Get()) b->SetInteractable(true);
    if (!success || hasLeftScreen) return;
    LeaderboardLink& link = LeaderboardLink::Of(GetEngine());
    // The running climb stops first: the doubled points lay the board out afresh.
    StopClimb();
    if (link.SetReactivated) link.SetReactivated(true);
    if (link.DoubleAssignPoints)
        link.DoubleAssignPoints();
    else
        engine::Log::Warning(
            "WorldwideLeaderboardScreen: no power-up hub keeps the race's points; nothing to double");
    ShowButton(rvButton, false);
    engine::Ref<WorldwideLeaderboardScreen> self(this);
    // The offer returns after the same delay as on opening, unless the player has left by then.
    engine::Tweens::DelayedCall(
        GetEngine(), ButtonsDelaySeconds,
        [self] {
            WorldwideLeaderboardScreen* screen = self.Get();
            if (screen && !screen->hasLeftScreen) screen->EnableRvButtonWithAnimation();
        },
        true);
    SetBotsProfilePictures();
    // Set before AnimateAll, so the new layout starts with the flag already on.
    isDoubledPoints = true;
    AnimateAll();
}

void WorldwideLeaderboardScreen::EnableRvButtonWithAnimation() {
    engine::Button* button = rvButton.Get();
    if (!button) return;
    engine::Transform& t = button->GetTransform();
    button->GetGameObject().SetActive(true);
    // The pulse below loops without end, so tweens from an earlier call are killed before new ones
    // start on the same transform.
    engine::Tweens::Kill(t);
    t.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBounce);
    engine::Tweens::Scale(t, 1.1f, 1.0f)
        .SetDelay(0.5f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void WorldwideLeaderboardScreen::DisableRVButtonWithAnimation() {
    engine::Button* button = rvButton.Get();
    if (!button) return;
    engine::Transform& t = button->GetTransform();
    engine::Tweens::Kill(t);
    engine::Ref<engine::Button> ref(button);
    engine::Tweens::Scale(t, 0.0f, 0.5f).SetEase(engine::Ease::OutBounce).OnComplete([ref] {
        // The object is switched off only after the shrink, so the animation stays visible.
        if (engine::Button* b = ref.Get()) b->GetGameObject().SetActive(false);
    });
}

// ---- leaving ----

void WorldwideLeaderboardScreen::OnContinueButtonClick() {
    if (!IsOpen() || hasLeftScreen) return;
    // Update stops driving the climb from the next frame; hasLeftScreen does the same for the
    // final approach, through ApproachLeft.
    isBotsMovingDown = false;
    hasLeftScreen = true;
    StopAllRoutines();  // the final approach, on the UI manager, ends at its next step
    if (engine::Button* b = continueButton.Get()) b->SetInteractable(false);
    StorePoints(playerCoins);
    if (currentRank > 100) {
        // The rest of the world climbs too while the player races.
        currentRank = std::max(1, StoredRank() - GetEngine().GetRandom().Range(300, 500));
        StoreRank(currentRank);
    }
    Pelmar::Common::View::LoadingView::Show(
        [] {
            if (GameManager* game = GameManager::Instance()) game->OpenMenu();
        },
        [] {
            // Without a level manager there is nothing to wait for, so loading counts as done and
            // the curtain is not held up.
            const LevelManager* levels = LevelManager::Instance();
            return !levels || levels->IsLoaded();
        },
        true, true);
}

// ---- the screen's own steps of the switch to first place ----

void WorldwideLeaderboardScreen::PlayShine() {
    if (engine::ShineEffect* shine = playerUiShiny.Get()) shine->Play();
}

// Hides both top gradients without asking which background the last finish chose.
void WorldwideLeaderboardScreen::OnSwitchBegins() {
    Show(podiumTopGradiantObject, false);
    Show(rankingTopGradiantObject, false);
}

std::string WorldwideLeaderboardScreen::DumpState() const {
    std::string s = "rank=" + std::to_string(currentRank) + " first=" + std::to_string(firstRank) +
                    " points=" + LeaderboardRow::PointsText(playerCoins);
    // The state words are added only while they apply, so a board at rest prints just rank, first
    // rank and points.
    if (IsClimbing()) s += " climbing";
    if (isFirstOne) s += " first-place";
    return s;
}
