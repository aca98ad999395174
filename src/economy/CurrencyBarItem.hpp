#pragma once
// One counter of the currency bar: the currency's icon, the number shown and the "+" button that
// opens the shop on that currency's section. A rise counts up over one second (after 1.15 s when
// the gain flies in from a place on screen); a fall, or a rise while the counter is hidden, shows
// the new number at once.
//
// One count-up runs per counter: a new rise replaces the running one, and the count-up always
// ends on the wallet's balance as it is when it ends, never on a number taken earlier, so two
// quick rises cannot leave a stale figure on screen. The routine runs on the UI manager's object
// so it finishes even if the counter is hidden meanwhile; it holds the counter by weak handle.
#include "economy/CurrencyType.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

class CurrencyBarItem : public engine::Component {
public:
    CurrencyBarItem() = default;
    CurrencyBarItem(const CurrencyBarItem& other);

    CurrencyType currencyType = CurrencyType::None;
    engine::Ref<engine::Image> currencyImage;
    engine::Ref<engine::Text> quantityText;
    engine::Ref<engine::GameObject> addButtonObject;
    int currentBalance = 0;

    static constexpr float kCountUpSeconds = 1.0f;
    static constexpr float kFlyInDelaySeconds = 1.15f;

    CurrencyType Type() const { return currencyType; }
    engine::Transform* IconTransform() const;
    void SetAddButtonObjectActive(bool value);
    void OnAddButtonClicked();
    void OnCurrencyBalanceChanged(CurrencyType type, int quantity, engine::Transform* origin);
    void ApplyBalance(int balance);
    bool IsCounting() const { return m_CountUp.IsRunning(); }

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine IncreaseQuantitySequence(int targetBalance, float delay);
    engine::RoutineHandle m_CountUp;
    bool m_Subscribed = false;
};
