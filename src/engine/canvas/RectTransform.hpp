#pragma once
// The transform of every canvas element: a rectangle placed in its parent's rectangle by anchors
// (fractions of the parent's rectangle), a pivot (the fraction of its own rectangle that sits at
// its position), an anchored position (the pivot's offset from the anchor reference point) and a
// size delta (its size beyond the stretch of its anchors). Canvas units are pixels divided by the
// canvas scale factor.
//
// What is stored and what is computed: anchors, pivot, size delta and anchored position are the
// element's own values. Its size, rectangle and corners are computed from them and the parent
// chain on every read. The local position the plain Transform keeps follows from the anchored
// position and the parent's rectangle: every read or write through this class brings it in line
// first, a change of an element's size, anchors or pivot re-places its whole subtree, and the
// canvas service re-places once a frame every element whose own pose or parent chain changed
// since it was last placed (the others are where their anchors put them already). A move made
// through the plain Transform (world position, Translate, a reparent that keeps the world pose)
// wins: the anchored position is taken back from the moved local position. A reparent that keeps
// local values, and a copy, keep the anchored position, so a
// laid-out element stays where its layout put it. Reparent
// through this class (its SetParent) to be sure which of the two is meant: through a plain
// Transform, a reparent that keeps the world pose but leaves the local values as they were reads
// as one that keeps them.
//
// A parent that is not a rect transform counts as a rectangle of size zero at its origin.
#include <array>
#include <string>

#include "engine/canvas/UiRect.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Canvas;
class Engine;
class GameObject;

class RectTransform : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };
    static constexpr int Horizontal = 0;
    static constexpr int Vertical = 1;

    RectTransform() { m_IsRect = true; }
    RectTransform(const RectTransform&) = default;
    ~RectTransform() override = default;

    // The transform as a rect transform, or null: a flag test, not a type query.
    static RectTransform* Of(Transform* t) {
        return t && t->IsRect() ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t && t->IsRect() ? static_cast<const RectTransform*>(t) : nullptr;
    }

    Vec2 AnchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vec2 v);
    Vec2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return m_Pivot; }
    void SetPivot(Vec2 v);
    Vec2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vec2 v);

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    // The anchored position with the local z.
    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 v);
    // Lower-left and upper-right corners relative to the anchors.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 v);

    // Own size: the parent's size times the anchors' spread, plus the size delta.
    Vec2 Size() const;
    // Own rectangle in own local units: (-pivot * size, size).
    UiRect Rect() const;
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> LocalCorners() const;
    std::array<Vec3, 4> WorldCorners() const;

    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchor to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    RectTransform* ParentRect() const;
    // The nearest canvas on this object or a parent, and the outermost one.
    Canvas* GetCanvas() const;
    Canvas* GetRootCanvas() const;

    // Screen points are pixels from the bottom-left corner of the screen. False when the point
    // cannot be mapped (the rectangle's plane is edge-on, or a world canvas has no camera).
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    // Inside the rectangle shrunk by `padding` (left, bottom, right, top; negative grows it).
    bool ContainsScreenPoint(Vec2 screen, Vec4 padding = Vec4(0.0f)) const;
    // Screen rectangle spanned by the world corners.
    UiRect ScreenRect() const;

    // Bring the stored local position in line with the anchored position now: this element's
    // own, or its ancestors' and its own (world reads need the whole chain).
    void Sync() const;
    void SyncChain() const;
    // Re-place this element and every rect below it.
    void SyncSubtree() const;

    // Transform::SetParent, settling the anchored position by what is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    void OnCloned(const std::function<Object*(Object*)>& map) override;

protected:
    void OnAttached() override;
    void OnDestroy() override;
    void OnRectMoved() override;

private:
    friend class CanvasSystem;
    std::size_t m_RegistryIndex = 0;  // place in the canvas service's list of rects
    // Place in the canvas service's list of rects to re-place; a copy starts outside it.
    struct QueueSlot {
        bool queued = false;
        std::size_t index = 0;
        QueueSlot() = default;
        QueueSlot(const QueueSlot&) {}
        QueueSlot& operator=(const QueueSlot&) { return *this; }
    };
    QueueSlot m_Queue;
    Vec2 AnchorReference() const;
    template <class F>
    void ChangeGeometry(F&& change);

    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_SizeDelta{100.0f, 100.0f};
    // Reads are const but settle the stored local position; see the header comment.
    mutable Vec2 m_AnchoredPosition{0.0f, 0.0f};
    mutable Vec3 m_SyncedLocal{0.0f, 0.0f, 0.0f};
    mutable bool m_Synced = false;
};

// A new object whose transform is a rect transform, under `parent` (local values kept).
GameObject& CreateUiObject(Engine& engine, std::string name, Transform* parent = nullptr);

}  // namespace engine
