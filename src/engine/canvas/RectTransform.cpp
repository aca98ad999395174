/*
 * Keeps two descriptions of an element's place in agreement: the anchored position, relative to
 * the parent's rectangle, and the local position that the plain Transform stores. Sync decides
 * which of the two wins and rewrites the other; the remaining methods are built around calling it
 * at the right time. Geometry setters settle the subtree, change a value and settle again, while
 * world and screen reads first settle the ancestor chain. Size is never stored: it is worked out
 * through the parents on each read.
 */
#include "engine/canvas/RectTransform.hpp"

#include <cmath>
#include <vector>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

namespace {

// Pre-order, without a list: the canvas service runs this every frame.
void SyncTree(const RectTransform& rt) {
    // A child with a plain Transform ends the walk. Rects below it have no parent rectangle, so
    // their reference point is zero and no change up here can shift them.
    rt.Sync();
    const auto& children = rt.Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (auto* r = RectTransform::Of(children[i])) SyncTree(*r);
}

}  // namespace

// Every change that can move the anchor reference of this element or of the elements below it
// goes through here: first settle the subtree under the old geometry (so moves made through the
// plain Transform are taken back into anchored positions), then change, then re-place it.
// The subtree is walked in place both times (a geometry change does not change the tree): layout
// groups resize and move their children every time they lay out.
template <class F>
void RectTransform::ChangeGeometry(F&& change) {
    // After this pass the local position matches m_SyncedLocal, so `change` may write
    // m_AnchoredPosition directly: the second pass then places the element by it instead of
    // reading it back.
    SyncTree(*this);
    change();
    SyncTree(*this);
}

RectTransform* RectTransform::ParentRect() const {
    return Of(Parent());
}

void RectTransform::OnAttached() {
    if (auto* canvases = GetEngine().FindSystem<CanvasSystem>()) {
        canvases->AddRect(*this);
        // Rect children had a plain parent until now: their anchors are read against this one.
        for (Transform* child : Children())
            if (auto* r = Of(child)) canvases->MarkMoved(*r);
    }
}

void RectTransform::OnRectMoved() {
    // An element already waiting in the canvas service's queue needs no second entry.
    if (m_Queue.queued || !IsAlive()) return;
    if (auto* canvases = GetEngine().FindSystem<CanvasSystem>()) canvases->MarkMoved(*this);
}

void RectTransform::OnDestroy() {
    if (auto* canvases = GetEngine().FindSystem<CanvasSystem>()) canvases->RemoveRect(*this);
}

// Recurses to the topmost rect of the chain, where the size delta alone is the size. With a parent
// 200 wide, anchors at 0.25 and 0.75 and a size delta of -20, the width is 200 * 0.5 - 20 = 80.
Vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    const Vec2 parentSize = parent ? parent->Size() : Vec2(0.0f);
    return parentSize * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
}

UiRect RectTransform::Rect() const {
    const Vec2 size = Size();
    const Vec2 min = -m_Pivot * size;
    return UiRect{min.x, min.y, size.x, size.y};
}

// The point, in the parent's local units, from which the anchored position is measured: the
// pivot's share of the way between the anchors. For a parent 200 wide with a centred pivot (left
// edge at -100), anchors 0.25 to 0.75 and an own pivot of 0, x is -100 + 200 * 0.25 = -50.
Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return Vec2(0.0f);
    const UiRect p = parent->Rect();
    return p.Min() + p.Size() * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
}

// A local position that differs from the one last settled means a plain move, and it wins. With
// the reference at -50 and an anchored x of 10, local x is -40; a move to -35 turns the anchored x
// into 15. If instead the reference shifts to -60 with no move, local x becomes -50 and the
// anchored x stays 10.
void RectTransform::Sync() const {
    const Vec3 local = LocalPosition();
    const Vec2 ref = AnchorReference();
    if (!m_Synced || local != m_SyncedLocal) {
        // Moved through the plain Transform since the last settle (or never settled): that wins.
        m_AnchoredPosition = Vec2(local.x, local.y) - ref;
    } else {
        const Vec3 wanted(ref + m_AnchoredPosition, local.z);
        if (wanted != local) const_cast<RectTransform*>(this)->SetLocalPosition(wanted);
    }
    m_SyncedLocal = LocalPosition();
    m_Synced = true;
}

void RectTransform::SyncChain() const {
    if (const RectTransform* parent = ParentRect()) parent->SyncChain();
    Sync();
}

void RectTransform::SyncSubtree() const {
    SyncTree(*this);
}

void RectTransform::SetParent(Transform* parent, bool worldPositionStays) {
    // Both chains are settled before the reparent, since a world pose worked out from stale local
    // positions would be kept wrongly.
    SyncChain();
    if (auto* p = Of(parent)) p->SyncChain();
    Transform::SetParent(parent, worldPositionStays);
    // Keeping the world pose: the anchored position follows from where it now sits.
    if (worldPositionStays) m_Synced = false;
    SyncSubtree();
}

void RectTransform::OnCloned(const std::function<Object*(Object*)>& map) {
    Transform::OnCloned(map);
    Sync();
}

// ---- values ------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vec2 v) {
    ChangeGeometry([&] { m_AnchorMin = v; });
}

void RectTransform::SetAnchorMax(Vec2 v) {
    ChangeGeometry([&] { m_AnchorMax = v; });
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    ChangeGeometry([&] {
        m_AnchorMin = min;
        m_AnchorMax = max;
    });
}

void RectTransform::SetPivot(Vec2 v) {
    ChangeGeometry([&] { m_Pivot = v; });
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == m_SizeDelta) return;
    ChangeGeometry([&] { m_SizeDelta = v; });
}

Vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return m_AnchoredPosition;
}

// The first Sync absorbs a pending plain move. Without it the second one would see that move, let
// it win and overwrite `v`.
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    m_AnchoredPosition = v;
    Sync();
}

Vec3 RectTransform::AnchoredPosition3D() const {
    Sync();
    return Vec3(m_AnchoredPosition, LocalPosition().z);
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    Sync();
    m_AnchoredPosition = Vec2(v.x, v.y);
    Vec3 local = LocalPosition();
    local.z = v.z;
    SetLocalPosition(local);
    // Marks the local position just written as settled. Otherwise the new z would look like a
    // plain move, and Sync would replace the x and y set above with the old ones.
    m_SyncedLocal = local;
    Sync();
}

Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - m_SizeDelta * m_Pivot;
}

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + m_SizeDelta * (Vec2(1.0f) - m_Pivot);
}

// Moves the lower-left corner and leaves the upper-right where it is. With size delta 100, pivot
// 0.5 and anchored position 0, the offsets are -50 and 50; setting the minimum to -30 gives size
// delta 80 and position 10, so the maximum is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - OffsetMin();
    ChangeGeometry([&] {
        m_SizeDelta -= offset;
        m_AnchoredPosition += offset * (Vec2(1.0f) - m_Pivot);
    });
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - OffsetMax();
    ChangeGeometry([&] {
        m_SizeDelta += offset;
        m_AnchoredPosition += offset * m_Pivot;
    });
}

// Solves Size() for the size delta on one axis: to be 80 wide in a parent of 200 with an anchor
// spread of 0.5, the delta is 80 - 100 = -20. An unknown axis is ignored.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != Horizontal && axis != Vertical) return;
    const RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->Size()[axis] : 0.0f;
    Vec2 sd = m_SizeDelta;
    sd[axis] = size - parentSize * (m_AnchorMax[axis] - m_AnchorMin[axis]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? Vertical : Horizontal;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    ChangeGeometry([&] {
        m_AnchorMin[axis] = anchor;
        m_AnchorMax[axis] = anchor;
        m_SizeDelta[axis] = size;
        // Places the pivot, not the edge. For the right edge with inset 10, size 50 and pivot 0.5
        // this is -10 - 25 = -35.
        m_AnchoredPosition[axis] =
            end ? -inset - size * (1.0f - m_Pivot[axis]) : inset + size * m_Pivot[axis];
    });
}

// ---- corners and the screen ----------------------------------------------------------------

std::array<Vec3, 4> RectTransform::LocalCorners() const {
    const UiRect r = Rect();
    return {Vec3(r.XMin(), r.YMin(), 0), Vec3(r.XMin(), r.YMax(), 0), Vec3(r.XMax(), r.YMax(), 0),
            Vec3(r.XMax(), r.YMin(), 0)};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    // World points pass through every ancestor's stored local position, so the whole chain must be
    // settled first.
    SyncChain();
    std::array<Vec3, 4> corners = LocalCorners();
    for (Vec3& c : corners) c = TransformPoint(c);
    return corners;
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

Canvas* RectTransform::GetRootCanvas() const {
    Canvas* c = GetCanvas();
    return c ? c->RootCanvas() : nullptr;
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    SyncChain();
    CanvasSystem& canvases = GetEngine().GetSystem<CanvasSystem>();
    Ray ray;
    if (!canvases.ScreenRay(GetRootCanvas(), screen, ray)) return false;
    const Vec3 origin = Position();
    const Vec3 normal = Forward();
    const float denom = Vector3f::Dot(normal, ray.direction);
    // A ray parallel to the rectangle's plane never meets it, and the division below would blow
    // up. `local` is left untouched on each failure.
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = Vector3f::Dot(origin - ray.origin, normal) / denom;
    const Vec3 p = InverseTransformPoint(ray.GetPoint(t));
    local = Vec2(p.x, p.y);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, Vec4 padding) const {
    Vec2 local;
    if (!ScreenPointToLocalPoint(screen, local)) return false;
    const UiRect r = Rect();
    const UiRect shrunk =
        UiRect::MinMax(r.Min() + Vec2(padding.x, padding.y), r.Max() - Vec2(padding.z, padding.w));
    return shrunk.Contains(local);
}

UiRect RectTransform::ScreenRect() const {
    CanvasSystem& canvases = GetEngine().GetSystem<CanvasSystem>();
    Canvas* root = GetRootCanvas();
    Vec2 lo(0.0f), hi(0.0f);
    // The first corner seeds both bounds; starting from (0, 0) would stretch the result to the
    // screen's corner.
    bool first = true;
    for (const Vec3& c : WorldCorners()) {
        const Vec2 s = canvases.WorldToScreen(root, c);
        lo = first ? s : glm::min(lo, s);
        hi = first ? s : glm::max(hi, s);
        first = false;
    }
    return UiRect::MinMax(lo, hi);
}

GameObject& CreateUiObject(Engine& engine, std::string name, Transform* parent) {
    GameObject& go = engine.CreateObject(std::move(name), parent);
    RectTransform& rt = go.UseTransform<RectTransform>();
    // Puts the pivot on the anchor reference point. Left unsettled, the first Sync would take the
    // anchored position from whatever local position the object had.
    rt.SetAnchoredPosition3D(Vec3(0.0f));
    return go;
}

}  // namespace engine
