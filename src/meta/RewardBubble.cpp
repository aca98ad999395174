/*
 * Offers gems for watching a rewarded video, through a bubble that drifts over the screen. The
 * controller's TryShow checks the feature, the level and video availability, then shows or hides
 * the bubble. A tap asks for the video; once it has been watched the bubble hides itself and
 * raises Popped, and the controller pays the gems and stores the level. That stored level spaces
 * out the next appearance.
 */
#include "meta/RewardBubble.hpp"

#include <algorithm>
#include <cmath>

#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/remote/Features.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "platform/PlatformSystem.hpp"
#include "ui/UIFeedbackHooks.hpp"

namespace Pelmar::RandomRewardBubble {

namespace {

const RewardBubbleConfig* Config() {
    using Pelmar::Features::FeatureManager;
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    return features ? features->RewardBubble.Config() : nullptr;
}

bool FeatureOn() {
    using Pelmar::Features::FeatureManager;
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    return features && static_cast<bool>(features->RewardBubble);
}

// A vector of nearly no length gives zero instead of a division by almost nothing, which matters
// when the bubble sits on the middle it is steered to.
engine::Vec2 Normalised(engine::Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.00001f ? engine::Vec2{v.x / length, v.y / length} : engine::Vec2{0, 0};
}

}  // namespace

// ---- the bubble ----

void FloatingRewardBubble::Awake() {
    if (engine::Button* button = rvButton ? rvButton->GetGameObject().GetComponent<engine::Button>() : nullptr)
        button->onClick.Add(this, &FloatingRewardBubble::TriggerRV);
}

// The bubble grows from nothing for half a second at a random point. It starts drifting only when
// the growth completes, as Update does nothing until Move sets isMoving.
void FloatingRewardBubble::Show(int value) {
    m_Showing = true;
    if (engine::Text* text = valueText.Get()) text->SetText("+" + std::to_string(value));
    GetGameObject().SetActive(true);
    GetTransform().SetLocalScale({0, 0, 0});
    Rect().SetAnchoredPosition(RandomPoint());
    engine::Ref<FloatingRewardBubble> self(this);
    engine::Tweens::Scale(GetTransform(), 1.0f, 0.5f).SetEase(engine::Ease::OutSine).OnComplete([self] {
        if (FloatingRewardBubble* bubble = self.Get()) bubble->MoveRandomly();
    });
    platform::PlatformSystem::Of(GetEngine()).gameServices->ReportRewardedButtonShown(RewardBubbleRVTag);
}

void FloatingRewardBubble::Hide() {
    m_Showing = false;
    isMoving = false;
    // Ends a growth still running, which would otherwise go on scaling a hidden bubble.
    engine::Tweens::Kill(GetTransform());
    GetGameObject().SetActive(false);
}

engine::Vec2 FloatingRewardBubble::RandomPoint() {
    const engine::RectTransform* area = bounds.Get();
    if (!area) return Rect().AnchoredPosition();
    engine::Random& random = GetEngine().GetRandom();
    const engine::Vec2 size = area->SizeDelta(), at = area->AnchoredPosition();
    const float u = random.Range(-0.5f, 0.5f);
    // Keeps the whole bubble inside the area, not just its centre. With a width of 400, a radius
    // of 50 and the middle at 100, x falls between -50 and 250, the same limits that Inside tests.
    const float x = at.x + (size.x - 2 * radius) * u;
    const float v = random.Range(-0.5f, 0.5f);
    return {x, at.y + (size.y - 2 * radius) * v};
}

bool FloatingRewardBubble::Inside(engine::Vec2 p) const {
    const engine::RectTransform* area = bounds.Get();
    // Without an area there is no edge, so the drift is never turned back.
    if (!area) return true;
    const engine::Vec2 size = area->SizeDelta(), at = area->AnchoredPosition();
    const float hx = size.x * 0.5f - radius, hy = size.y * 0.5f - radius;
    return at.x - hx <= p.x && p.x <= at.x + hx && at.y - hy <= p.y && p.y <= at.y + hy;
}

void FloatingRewardBubble::MoveRandomly() {
    Move(Normalised(GetEngine().GetRandom().InsideUnitCircle()));
}

// Sets a heading and restarts its timer with a fresh random length; Update picks another heading
// once that time has passed inside the area.
void FloatingRewardBubble::Move(engine::Vec2 towards) {
    isMoving = true;
    direction = towards;
    movingDuration = GetEngine().GetRandom().Range(minMovingDuration, maxMovingDuration);
    movingStartTime = static_cast<float>(GetEngine().GetTime().GameTime());
}

void FloatingRewardBubble::Update() {
    if (!m_Showing || !isMoving) return;
    const float now = static_cast<float>(GetEngine().GetTime().GameTime());
    const engine::Vec2 at = Rect().AnchoredPosition();
    if (Inside(at)) {
        if (now - movingStartTime >= movingDuration) MoveRandomly();
    } else if (const engine::RectTransform* area = bounds.Get()) {
        // Back towards the area's middle: reversing the drift alone let the wobble carry the
        // bubble out further, turning at every frame.
        const engine::Vec2 centre = area->AnchoredPosition();
        Move(Normalised({centre.x - at.x, centre.y - at.y}));
    }
    // The same sine is added to both axes, so the path sways along the diagonal about once every
    // 2.1 s. A heading of (1, 0) at w = 0.5 becomes (1.5, 0.5), or about (0.95, 0.32) after
    // normalising.
    const float w = std::sin(3 * now) * 0.5f;
    const engine::Vec2 c = Normalised({direction.x + w, direction.y + w});
    const float dt = GetEngine().GetTime().DeltaTime();
    // The step is nine tenths of the new heading and one tenth of the previous frame's, which
    // softens sharp turns.
    const engine::Vec2 step{lastDirection.x + (c.x - lastDirection.x) * 0.9f,
                            lastDirection.y + (c.y - lastDirection.y) * 0.9f};
    Rect().SetAnchoredPosition({at.x + step.x * speed * dt, at.y + step.y * speed * dt});
    lastDirection = c;
}

void FloatingRewardBubble::TriggerRV() {
    // One request at a time: further taps are ignored until OnRvWatched clears the flag.
    if (!m_Showing || m_VideoAsked) return;
    m_VideoAsked = true;
    // The answer may come after the bubble has been destroyed, so the callback holds a handle
    // instead of `this`.
    engine::Ref<FloatingRewardBubble> self(this);
    auto done = [self](bool success) {
        if (FloatingRewardBubble* bubble = self.Get()) bubble->OnRvWatched(success);
    };
    if (SkipItsManager* skipIts = SkipItsManager::Instance(); skipIts && SkipItsManager::IsSkipItsEnabled()) {
        auto* rect = rvButton ? dynamic_cast<engine::RectTransform*>(&rvButton->GetTransform()) : nullptr;
        skipIts->ShowRewardedVideoOrConsumeSkipIts(done, RewardBubbleRVTag, rect);
        return;
    }
    platform::PlatformSystem::Of(GetEngine()).gameServices->ShowRewardedVideo(RewardBubbleRVTag, done);
}

void FloatingRewardBubble::OnRvWatched(bool success) {
    // Cleared on failure too, so a bubble that is still showing can be tapped again. On success it
    // hides before Popped is raised; hiding does not move it, so listeners can still use its
    // position.
    m_VideoAsked = false;
    if (!success) return;
    Hide();
    Popped.Invoke();
}

// ---- the controller ----

bool RewardBubbleController::IsActive() {
    return SavedNumbers::ReadFlag(IsActiveKey, false);
}

int RewardBubbleController::LastAppearLevel() {
    return SavedNumbers::ReadInt(LastAppearLevelKey, 0, SaveKeys::RewardBubbleLastAppearLevel.range);
}

void RewardBubbleController::Awake() {
    SingletonMB<RewardBubbleController>::Awake();
    // An extra controller must not subscribe, or one pop would pay more than once.
    if (!IsTheInstance()) return;
    if (FloatingRewardBubble* bubble = floatingRewardBubble.Get()) {
        m_Popped = bubble->Popped.Add([this] { OnBubblePopped(); });
        bubble->Hide();
    }
}

void RewardBubbleController::OnDestroy() {
    if (FloatingRewardBubble* bubble = floatingRewardBubble.Get(); bubble && m_Popped) bubble->Popped.Remove(m_Popped);
    m_Popped = 0;
}

void RewardBubbleController::Initialize(int firstTimeAppearLevel, int appearLevelInterval) {
    FirstTimeAppearLevel = firstTimeAppearLevel;
    AppearLevelInterval = appearLevelInterval;
}

void RewardBubbleController::Save() {
    foundation::PrefsStore().Flush();
}

void RewardBubbleController::Hide() {
    if (FloatingRewardBubble* bubble = floatingRewardBubble.Get()) bubble->Hide();
}

// This is more than a test: the first time the level is high enough it stores the active flag for
// good. From then on the gap since the last pop decides. With an interval of 3 and a last pop at
// level 10, level 13 is refused and 14 is accepted.
bool RewardBubbleController::CanShow(int level) {
    if (IsActive()) return level - LastAppearLevel() > AppearLevelInterval;
    if (level < FirstTimeAppearLevel) return false;
    foundation::PrefsStore().SetInt(IsActiveKey, 1);
    Save();
    return true;
}

void RewardBubbleController::TryShow() {
    FloatingRewardBubble* bubble = floatingRewardBubble.Get();
    if (!bubble) return;
    const RewardBubbleConfig* config = Config();
    if (!FeatureOn() || !config) {
        bubble->Hide();
        return;
    }
    FirstTimeAppearLevel = config->FirstTimeAppearance;
    AppearLevelInterval = config->AppearanceInterval;
    // OnBubblePopped stores the level with the same + 1, so the difference taken in CanShow
    // compares like with like.
    const int level = DataManager::GetRaceSettings().RaceNum + 1;
    if (!CanShow(level) || !platform::PlatformSystem::Of(GetEngine()).gameServices->IsRewardedVideoAvailable()) {
        bubble->Hide();
        return;
    }
    // A bubble already on screen is left alone, so calling this again does not restart its growth
    // or make it jump.
    if (!bubble->IsShowing()) bubble->Show(config->RewardGems);
}

void RewardBubbleController::OnBubblePopped() {
    const RewardBubbleConfig* config = Config();
    FloatingRewardBubble* bubble = floatingRewardBubble.Get();
    // The amount is read again at payment, with 10 gems if the configuration has gone by then. The
    // bubble's transform is passed along with the payment when the bubble still exists.
    if (CurrencyManager* wallet = CurrencyManager::Instance())
        wallet->AddBalance(CurrencyType::Gems, config ? config->RewardGems : 10,
                           Tracking::TransactionPlacement::reward_bubble, bubble ? &bubble->GetTransform() : nullptr);
    // The level is stored on a pop, not on showing, so a bubble the player ignores does not start
    // a new interval.
    foundation::PrefsStore().SetInt(LastAppearLevelKey, DataManager::GetRaceSettings().RaceNum + 1);
    Save();
    if (SoundEffect* sounds = SoundEffect::Instance()) sounds->PlayUpgrade();
    if (engine::ParticleSystem* confetti = confettiParticle.Get(); confetti && bubble) {
        confetti->GetTransform().SetPosition(bubble->GetTransform().Position());
        confetti->Play();
    }
    Pelmar::Common::View::UIFeedbackHooks::PlayHaptic(Haptic::HapticEvent::ButtonUI);
}

}  // namespace Pelmar::RandomRewardBubble
