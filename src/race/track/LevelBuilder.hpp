#pragma once
// Helpers for laying out level designs by hand: the set of piece templates a designer picks from
// (TubeSet), a marker for a piece's end (LevelPart), and LevelBuilder, which keeps the pieces of
// the design being built in order, one of them selected, and chains them end to end again after
// an edit.
//
// Rules kept here:
// - SetSelection clamps the index to the parts there are: below 0 selects the first, past the end
//   the last; with no parts nothing is selected and the index is -1.
// - UpdateTransformsAfterIndex(i) re-chains the parts after i: the first at the builder's own
//   position and rotation (i < 0) or at part i's exit point with its full exit rotation (a part
//   ending on a slope starts the next one on the slope), each following part at the exit of the
//   one before it.
// - ClearAll destroys every part at once; CreateFromDesign clears and lays nothing (a design's
//   templates are not copied into the builder).
// - Add and FocusSelection do nothing.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class TubeSceneController;
struct LevelDesign;

struct TubeSet {
    engine::Ref<engine::GameObject> startingTube;
    engine::Ref<engine::GameObject> finishTube;
    std::vector<engine::Ref<engine::GameObject>> StraightSet;
    std::vector<engine::Ref<engine::GameObject>> DownSet;
};

class LevelPart : public engine::Component {
public:
    engine::Ref<engine::Transform> end;

    void VisitRefs(engine::RefVisitor& visit) override { visit("end", end); }
};

class LevelBuilder : public engine::Component {
public:
    TubeSet Prefaps;
    std::vector<engine::Ref<TubeSceneController>> parts;
    engine::Ref<TubeSceneController> selected;
    int selectedIndex = -1;

    void SelectTube(const TubeSceneController* tube);
    void SetSelection(int index);
    void UpdateTransformsAfterIndex(int index);
    void CreateFromDesign(const LevelDesign& design);
    void ClearAll();
    void Add(const engine::GameObject& original) { (void)original; }
    void FocusSelection() {}

    void VisitRefs(engine::RefVisitor& visit) override;
};
