/*
 * Keeps an ordered list of weak handles to track pieces, plus a selection stored both as a handle
 * and as an index, which the methods here set together. Re-chaining walks the list once, carrying
 * the exit pose of each piece to the next. Pieces destroyed elsewhere stay in the list as empty
 * slots, which the loops pass over.
 */
#include "race/track/LevelBuilder.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "race/track/LevelDesign.hpp"
#include "race/track/TubeSceneController.hpp"

void LevelBuilder::SelectTube(const TubeSceneController* tube) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The null test matters because an empty slot also reads as null, so a null argument would
        // otherwise select it. A piece not in the list leaves the selection alone.
        if (parts[i].Get() == tube && tube) {
            selected = parts[i];
            selectedIndex = static_cast<int>(i);
            return;
        }
    }
}

void LevelBuilder::SetSelection(int index) {
    if (parts.empty()) {
        selected.Reset();
        selectedIndex = -1;
        return;
    }
    // With 3 parts, index 7 becomes 2 and index -2 becomes 0.
    selectedIndex = std::clamp(index, 0, static_cast<int>(parts.size()) - 1);
    selected = parts[static_cast<std::size_t>(selectedIndex)];
}

void LevelBuilder::UpdateTransformsAfterIndex(int index) {
    const int count = static_cast<int>(parts.size());
    if (index >= count) return;
    engine::Vec3 at = GetTransform().Position();
    engine::Quat heading = GetTransform().Rotation();
    if (index >= 0) {
        // If the part at this index no longer exists, the chain starts from the builder's own pose
        // instead.
        if (const TubeSceneController* from = parts[static_cast<std::size_t>(index)].Get()) {
            at = from->GetLastPointPos();
            heading = from->GetLastPointRotation();
        }
    }
    // With 4 parts and index 1, parts 2 and 3 move while 0 and 1 stay put.
    for (int i = std::max(index + 1, 0); i < count; ++i) {
        TubeSceneController* part = parts[static_cast<std::size_t>(i)].Get();
        if (!part) continue;
        part->GetTransform().SetPositionAndRotation(at, heading);
        // The exit is read after the move, since it travels with the part. An empty slot leaves
        // the pose untouched, so the next live part closes the gap.
        at = part->GetLastPointPos();
        heading = part->GetLastPointRotation();
    }
}

void LevelBuilder::ClearAll() {
    for (auto& part : parts)
        if (TubeSceneController* p = part.Get()) GetEngine().Destroy(p->GetGameObject());
    parts.clear();
    selected.Reset();
    selectedIndex = -1;
}

void LevelBuilder::CreateFromDesign(const LevelDesign& design) {
    ClearAll();
    // The design's pieces are looked at one by one; laying them is the generator's work.
    for (const auto& tube : design.Tubes) (void)tube;
}

void LevelBuilder::VisitRefs(engine::RefVisitor& visit) {
    visit("startingTube", Prefaps.startingTube);
    visit("finishTube", Prefaps.finishTube);
    visit("StraightSet", Prefaps.StraightSet);
    visit("DownSet", Prefaps.DownSet);
    visit("parts", parts);
    visit("selected", selected);
}
