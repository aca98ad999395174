/*
 * Turns wallet gains into icons that fly from a reward's origin to the currency bar. Start
 * subscribes to the wallet and fills a pool of hidden copies; a balance change then reaches Play,
 * which looks up the sprite and the target, scales the amount to an icon count and builds one
 * tween sequence per icon. A pooled icon counts as free while its object is inactive, so
 * activating it takes it and the sequence's last callback gives it back. Gains that arrive before
 * the pool is ready are logged and show nothing.
 */
#include "menu/CurrencyParticlesAnimator.hpp"

#include <algorithm>
#include <cmath>

#include "economy/CurrencyManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/services/Haptics.hpp"

namespace Pelmar::Common::Animation {

using Pelmar::Features::ShopCurrency::CurrencyBarView;

void CurrencyParticlesAnimator::VisitRefs(engine::RefVisitor& visit) {
    visit("templateImage", templateImage);
}

void CurrencyParticlesAnimator::Start() {
    if (CurrencyManager* wallet = CurrencyManager::Instance()) {
        wallet->CurrencyBalanceChanged.Add(this, &CurrencyParticlesAnimator::OnCurrencyBalanceChanged);
        wallet->CurrencyBarShown.Add(this, &CurrencyParticlesAnimator::SetActiveCurrencyBar);
        m_Subscribed = true;
        // A bar may have been shown before this subscription, so the wallet's last one is taken
        // unless a bar is already set.
        if (!currencyBar) currencyBar = wallet->LastShownCurrencyBar();
    }
    StartRoutine(Initialize());
}

void CurrencyParticlesAnimator::OnDestroy() {
    if (!m_Subscribed) return;
    if (CurrencyManager* wallet = CurrencyManager::Instance()) {
        wallet->CurrencyBalanceChanged.Remove(this, &CurrencyParticlesAnimator::OnCurrencyBalanceChanged);
        wallet->CurrencyBarShown.Remove(this, &CurrencyParticlesAnimator::SetActiveCurrencyBar);
    }
}

engine::Routine CurrencyParticlesAnimator::Initialize() {
    // The slots all exist from the start as null and are filled in place. The Play that takes an
    // icon name does not test isInitialized, so it can meet a half-filled pool; GetFromPool skips
    // the null slots.
    particlesPool.assign(MaxCount, nullptr);
    for (int i = 0; i < MaxCount; ++i) {
        engine::Image* particle = nullptr;
        if (templateImage) {
            engine::GameObject& copy =
                GetEngine().Instantiate(templateImage->GetGameObject(), &GetTransform());
            particle = copy.GetComponent<engine::Image>();
            copy.SetActive(false);
        }
        particlesPool[static_cast<std::size_t>(i)] = particle;
        // Yields come after icons 0, 10 and so on to 90: one copy first, then ten a frame, and the
        // last nine just before isInitialized is set.
        if (i % 10 == 0) co_await engine::NextFrame{};
    }
    isInitialized = true;
}

void CurrencyParticlesAnimator::SetActiveCurrencyBar(CurrencyBarView* currencyBarView) {
    currencyBar = currencyBarView;
}

void CurrencyParticlesAnimator::OnCurrencyBalanceChanged(CurrencyType currencyType, int quantity,
                                                         engine::Transform* origin) {
    if (quantity > 0 && origin) Play(currencyType, quantity, origin);
}

// Counts under 10 pass through unchanged, zero and negatives included. From 10 up, the range to
// 5000 maps linearly onto 10 to 100 icons: 2505 gives t = 0.5 and 55 icons, and 5000 or more gives
// 100.
int CurrencyParticlesAnimator::NormalizeCount(int count) {
    if (count < MinCount) return count;
    const float t = std::clamp(static_cast<float>(count - MinCount) / 4990.0f, 0.0f, 1.0f);
    return static_cast<int>(std::nearbyint(static_cast<float>(MinCount) + 90.0f * t));
}

engine::Image* CurrencyParticlesAnimator::GetFromPool(const std::vector<engine::Ref<engine::Image>>& pool) {
    for (const auto& particle : pool)
        if (particle && !particle->GetGameObject().ActiveSelf()) return particle.Get();
    return nullptr;
}

void CurrencyParticlesAnimator::ReturnToPool(engine::Image& particle) {
    particle.GetGameObject().SetActive(false);
}

void CurrencyParticlesAnimator::Play(CurrencyType currencyType, int quantity, engine::Transform* origin) {
    if (!isInitialized || !currencyBar || !origin) {
        engine::Log::Warning("CurrencyParticlesAnimator is not initialized or origin is null");
        return;
    }
    CurrencyManager* wallet = CurrencyManager::Instance();
    const CurrencyView* view = wallet ? wallet->GetView(currencyType) : nullptr;
    // A currency without a view, or without an icon on this bar, flies nothing and logs nothing.
    if (!view) return;
    engine::Transform* destination = currencyBar->GetIconTransform(currencyType);
    if (!destination) return;
    Play(view->Icon, NormalizeCount(quantity), *origin, *destination);
}

int CurrencyParticlesAnimator::Play(const std::string& icon, int count, engine::Transform& origin,
                                    engine::Transform& destination) {
    if (count < 1) return 0;
    engine::Engine& engine = GetEngine();
    engine::Random& random = engine.GetRandom();
    const engine::Vec3 from = origin.Position();
    const engine::Vec3 to = destination.Position();  // where the target is now; not followed later
    engine::Ref<Haptic::HapticManager> haptics = engine.FindObjectOfType<Haptic::HapticManager>();
    int flying = 0;
    for (int i = 0; i < count; ++i) {
        // The icon is activated further down, before the next pass, so no pass gets one that is
        // already flying.
        engine::Image* particle = GetFromPool(particlesPool);
        if (!particle) break;
        const engine::Vec2 u = random.InsideUnitCircle();
        const float radius = random.Range(100.0f, 150.0f);
        // A point of the unit circle scaled by 100 to 150: u = (0.6, 0) with radius 120 puts the
        // icon 72 along x from the origin.
        const engine::Vec3 scatter{from.x + u.x * radius, from.y + u.y * radius, from.z};
        particle->SetSprite(icon);
        engine::GameObject& obj = particle->GetGameObject();
        engine::Transform& t = particle->GetTransform();
        obj.SetActive(true);
        t.SetLocalScale({0, 0, 0});
        t.SetPosition(from);
        engine::Ref<engine::Image> handle(particle);
        engine::Sequence sequence = engine::Tweens::CreateSequence(engine);
        // Move and scale share the first 0.35, a random wait of up to 0.2 staggers the icons, and
        // the flight takes 0.8, so an icon arrives after 1.15 to 1.35.
        sequence.Append(engine::Tweens::Move(t, scatter, 0.35f).SetEase(engine::Ease::OutBack));
        sequence.Join(engine::Tweens::Scale(t, 1.0f, 0.35f).SetEase(engine::Ease::OutBack));
        sequence.AppendInterval(random.Range(0.0f, 0.2f));
        sequence.Append(engine::Tweens::Move(t, to, 0.8f).SetEase(engine::Ease::InOutSine));
        // Only some arrivals pop and buzz, or a large burst would vibrate without a break: for
        // count 25 they are i = 0, 10, 20 and 24.
        if (i == 0 || i % 10 == 0 || i == count - 1) {
            sequence.AppendCallback([handle, haptics] {
                if (!handle) return;
                handle->GetTransform().SetAsLastSibling();
                handle->GetTransform().SetLocalScale({1.25f, 1.25f, 1.25f});
                if (haptics) haptics->ApplyHaptic(Haptic::HapticEvent::ButtonUI);
            });
            sequence.Append(engine::Tweens::Scale(t, 1.0f, 0.15f));
        }
        sequence.AppendCallback([handle] {
            if (handle) ReturnToPool(*handle);
        });
        sequence.SetTarget(particle);
        ++flying;
    }
    return flying;
}

}  // namespace Pelmar::Common::Animation
