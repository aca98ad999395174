#pragma once
// Currency icons that burst out of the place a reward came from and fly into the matching counter
// of the currency bar on screen. It listens to the wallet: a gain with an origin flies, a spend or
// a gain without an origin does not. The 100 pooled icons are made over the first ten frames, so
// start-up never stalls; a payment larger than the free icons is cut short without an error.
//
// The target bar is the one whose screen opened last; the wallet tells it (it does not reach up to
// this animator), and a fly-in under way keeps the target position it took when it began.
#include <vector>

#include "economy/CurrencyBarView.hpp"
#include "economy/CurrencyType.hpp"
#include "engine/canvas/Image.hpp"
#include "foundation/base/SingletonMB.hpp"

namespace Pelmar::Common::Animation {

class CurrencyParticlesAnimator : public SingletonMB<CurrencyParticlesAnimator> {
public:
    CurrencyParticlesAnimator() = default;
    CurrencyParticlesAnimator(const CurrencyParticlesAnimator& other)
        : SingletonMB<CurrencyParticlesAnimator>(other), templateImage(other.templateImage) {}

    static constexpr int MinCount = 10;
    static constexpr int MaxCount = 100;

    bool isInitialized = false;
    engine::Ref<Pelmar::Features::ShopCurrency::CurrencyBarView> currencyBar;
    std::vector<engine::Ref<engine::Image>> particlesPool;
    engine::Ref<engine::Image> templateImage;  // the icon the pool is copied from

    void Play(CurrencyType currencyType, int quantity, engine::Transform* origin);
    // Returns how many icons took off.
    int Play(const std::string& icon, int count, engine::Transform& origin, engine::Transform& destination);
    void SetActiveCurrencyBar(Pelmar::Features::ShopCurrency::CurrencyBarView* currencyBarView);
    static int NormalizeCount(int count);
    static engine::Image* GetFromPool(const std::vector<engine::Ref<engine::Image>>& pool);
    static void ReturnToPool(engine::Image& particle);
    void OnCurrencyBalanceChanged(CurrencyType currencyType, int quantity, engine::Transform* origin);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Initialize();
    bool m_Subscribed = false;
};

}  // namespace Pelmar::Common::Animation
