#pragma once
// The older coin counter: watches the data manager's legacy coin balance and raises
// EventBus::OnMoneyEarned whenever it changes, for the older upgrade panels that listen. While the
// older systems are off the balance reads -1, so the event comes once, on the first frame
// (0 becomes -1), and never again.
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Text;
}

class MoneyControl : public engine::Component {
public:
    MoneyControl() = default;
    MoneyControl(const MoneyControl& other) : Component(other) {}

    int lastMoney = 0;

    void CheckMoneyChanges();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine TakeBalanceLater();
};

// The legacy coin balance on screen, for the older panels that spend it: shown only while one of
// them is served on, it follows the balance every frame, except while a count-up (CountUp) runs
// it from the balance before a credit up to the balance in steps of ten. The count-up always ends
// on the balance, however the coins changed meanwhile.
class LegacyCoinLabel : public engine::Component {
public:
    LegacyCoinLabel() = default;
    LegacyCoinLabel(const LegacyCoinLabel& other) : Component(other), label(other.label) {}
    void VisitRefs(engine::RefVisitor& visit) override;

    engine::Ref<engine::Text> label;

    // Counts the label up over `amount` coins just credited, one step of ten every `stepSeconds`,
    // after holding the balance before the credit for `delaySeconds` (while the coins fly in).
    void CountUp(int amount, float stepSeconds, float delaySeconds = 0);
    bool Counting() const { return m_Running > 0; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Count(int amount, float stepSeconds, float delaySeconds);
    void Show(int coins);
    int m_Running = 0;  // count-ups running; the last one to end shows the balance
};
