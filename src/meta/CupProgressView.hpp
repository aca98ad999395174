#pragma once
// The row of a cup's progress dots, one per race: each dot has four looks as its first four
// children (0 inactive, 1 active, 2 completed, 3 failed), exactly one shown. With `total` races
// and progress p, dot i is completed when i < p - 1, active when i + 1 == p on an unlocked cup,
// inactive otherwise: a locked cup shows every dot inactive, a completed cup every dot completed.
// Dots are made from the template as children of the row itself; the template lives elsewhere.
// With a spacing set, the row places its dots itself, centred, `dotSpacing` apart (so a row never
// waits for a layout pass, which a hidden screen does not get).
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"

class CupProgressView : public engine::Component {
public:
    enum class DotLook { Inactive = 0, Active = 1, Completed = 2, Failed = 3 };

    engine::Ref<engine::GameObject> dotTemplate;
    float dotSpacing = 0;  // centre to centre; 0 leaves the dots where the template puts them
    std::vector<engine::Ref<engine::GameObject>> _dots;

    void Initialize(bool isUnlocked, int total, int progress);
    void ClearDots();
    void UpdateProgress(bool isUnlocked, int total, int progress);
    void SetCompletedDot(int raceIndex, bool tweenAnimation);
    void SetFailedDot(int raceIndex, bool tweenAnimation);
    engine::Vec3 GetLastDotPosition() const;
    // The look a dot shows, or -1 for an index without a dot.
    int LookOf(int raceIndex) const;

    static DotLook Rule(bool isUnlocked, int progress, int index);

    void VisitRefs(engine::RefVisitor& visit) override;
    std::string DumpState() const override;

private:
    static void SetLook(engine::GameObject& dot, DotLook look);
    void SetDot(int raceIndex, DotLook look, bool tweenAnimation);
};
