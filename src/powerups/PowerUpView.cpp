#include "powerups/PowerUpView.hpp"

#include "characters/RacerFeedback.hpp"
#include "economy/PowerUpKinds.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/audio/SoundEffect.hpp"
#include "powerups/Sprint1Container.hpp"
#include "race/track/RaceTrackLink.hpp"
#include "race/track/TubeSceneController.hpp"

namespace Tweens = engine::Tweens;

void PowerUpView::VisitRefs(engine::RefVisitor& visit) {
    visit("_viewGroup", _viewGroup);
    visit("_rankGroup", _rankGroup);
    visit("_powerUpBg", _powerUpBg);
    visit("_lockObject", _lockObject);
    visit("_powerUpIcon", _powerUpIcon);
    visit("_progressBar", _progressBar);
}

void PowerUpView::Start() {
    EventBus::OnGameCompleted().Add(this, &PowerUpView::StopPowerUp);
    EventBus::OnBackButtonClicked().Add(this, &PowerUpView::StopPowerUp);
    m_Subscribed = true;
}

void PowerUpView::OnDestroy() {
    if (!m_Subscribed) return;
    EventBus::OnGameCompleted().Remove(this, &PowerUpView::StopPowerUp);
    EventBus::OnBackButtonClicked().Remove(this, &PowerUpView::StopPowerUp);
}

int PowerUpView::IconCount() const {
    return _powerUpIcons.empty() ? RouletteIndex::Count : static_cast<int>(_powerUpIcons.size());
}

void PowerUpView::ShowIcon(int index) {
    m_Shown = index;
    if (engine::Image* icon = _powerUpIcon.Get();
        icon && index >= 0 && index < static_cast<int>(_powerUpIcons.size()))
        icon->SetSprite(_powerUpIcons[index]);
}

float PowerUpView::RouletteSeconds() {
    const PowerUpView* view = Instance();
    return view ? view->_durationRoulette : DefaultRouletteSeconds;
}

void PowerUpView::SelectIndex(int i, float duration, bool isInstanceStart) {
    _durationOfPowerup = duration;
    CanPlay = isInstanceStart;
    _preselectedIndex = i;
    Starting();
}

void PowerUpView::Starting() {
    isAssigned = false;
    currentTime = 0;
    changeCurrTime = 0;
    m_Changes = 0;
    if (m_Bar.IsActive()) m_Bar.Kill();
    if (engine::GameObject* rank = _rankGroup.Get()) rank->SetActive(false);
    if (engine::GameObject* group = _viewGroup.Get()) {
        group->SetActive(true);
        engine::Transform& t = group->GetTransform();
        Tweens::Kill(t);
        t.SetLocalScale(engine::Vectors::Zero);
        Tweens::Scale(t, 1.0f, _scaleUpDuration);
    }
    if (engine::GameObject* bg = _powerUpBg.Get()) bg->SetActive(false);
    if (engine::GameObject* lock = _lockObject.Get()) lock->SetActive(true);
    _startingIndex = GetEngine().GetRandom().Range(0, IconCount());
    ShowIcon(_startingIndex);
    PlayRoulette();
}

void PowerUpView::PlayRoulette() {
    CycleStep();
}

void PowerUpView::CycleStep() {
    _startingIndex += 1;
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::ButtonUI);
    if (SoundEffect* sound = SoundEffect::Instance()) sound->Play_RouletteClick();
    _startingIndex %= IconCount();
    ShowIcon(_startingIndex);
    ++m_Changes;
}

void PowerUpView::Update() {
    engine::GameObject* group = _viewGroup.Get();
    if (!group || !group->ActiveInHierarchy()) return;
    if (currentTime >= _durationRoulette) {
        StartPowerUp();
        return;
    }
    const float dt = GetEngine().GetTime().DeltaTime();
    currentTime += dt;
    if (changeCurrTime >= _scaleUpDuration + _scaleDownDuration) {
        changeCurrTime = 0;
        CycleStep();
        if (seq.IsActive()) seq.Kill();
        engine::Transform& t = group->GetTransform();
        Tweens::Kill(t);
        t.SetLocalScale(engine::Vectors::One);
        seq = Tweens::CreateSequence(GetEngine());
        seq.Append(Tweens::Scale(t, 1.15f, _scaleUpDuration))
            .Append(Tweens::Scale(t, 1.0f, _scaleDownDuration));
    }
    changeCurrTime += dt;
}

void PowerUpView::StartPowerUp() {
    if (isAssigned) return;
    if (engine::GameObject* lock = _lockObject.Get()) lock->SetActive(false);
    isAssigned = true;
    racer_feedback::Haptic(GetEngine(), Haptic::HapticEvent::BoosterPickUp);
    ShowIcon(_preselectedIndex);
    if (seq.IsActive()) seq.Kill();
    if (engine::Image* icon = _powerUpIcon.Get()) {
        engine::Transform& t = icon->GetTransform();
        Tweens::Kill(t);
        t.SetLocalScale(engine::Vectors::One);
        Tweens::Scale(t, 1.15f, _scaleUpDuration);
    }
    if (engine::GameObject* bg = _powerUpBg.Get()) {
        bg->SetActive(true);
        bg->GetTransform().SetLocalScale(engine::Vectors::Zero);
        Tweens::Scale(bg->GetTransform(), 1.0f, _scaleUpDuration);
    }
    if (m_Bar.IsActive()) m_Bar.Kill();
    if (_durationOfPowerup <= 0) {
        // Nothing to drain: a bar left at its end would never call back and keep every box away.
        if (engine::Image* bar = _progressBar.Get()) bar->SetFillAmount(0);
        StopPowerUp();
        return;
    }
    engine::Ref<PowerUpView> self(this);
    float fill = 1;
    if (engine::Image* bar = _progressBar.Get()) bar->SetFillAmount(1);
    m_Bar = Tweens::To(
                *this, [fill]() mutable { return fill; },
                [self, fill](float v) mutable {
                    fill = v;
                    if (PowerUpView* view = self.Get())
                        if (engine::Image* bar = view->_progressBar.Get()) bar->SetFillAmount(v);
                },
                0.0f, _durationOfPowerup)
                .SetEase(engine::Ease::Linear)
                .OnComplete([self] {
                    if (PowerUpView* view = self.Get()) view->StopPowerUp();
                });
}

void PowerUpView::StopPowerUp() {
    if (Sprint1Container* hub = Sprint1Container::Instance()) hub->isPowerupCollected = false;
    if (engine::GameObject* group = _viewGroup.Get()) {
        engine::Ref<engine::GameObject> g(group);
        Tweens::Scale(group->GetTransform(), 0.0f, _scaleUpDuration).OnComplete([g] {
            if (engine::GameObject* go = g.Get()) go->SetActive(false);
        });
    }
    if (engine::GameObject* rank = _rankGroup.Get()) rank->SetActive(true);
    GetEngine().GetSystem<RaceTrackLink>().canSpawnPowerup = true;
}
