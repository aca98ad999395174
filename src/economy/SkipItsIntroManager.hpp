#pragma once
// The one-time skip-its introduction: once the skip-its feature is switched on remotely, the
// popup that gives free skip-its opens every time a race is ready from the configured level on,
// until the gift is claimed. Two presence keys keep the state across starts (no flush of their
// own: they reach the disk with the next flush, at the latest at quit).
#include "economy/CurrencyType.hpp"
#include "engine/core/Transform.hpp"
#include "foundation/base/SingletonMB.hpp"

class SkipItsIntroManager : public SingletonMB<SkipItsIntroManager> {
public:
    SkipItsIntroManager() = default;
    SkipItsIntroManager(const SkipItsIntroManager& other) : SingletonMB<SkipItsIntroManager>(other) {}

    void SetSkipItsIntroShown();
    void OnCurrencyBalanceChanged(CurrencyType type, int quantity, engine::Transform* origin);
    void OnReadyToRace();

protected:
    void Start() override;
    void OnDestroy() override;
};
