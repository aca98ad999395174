/*
 * Moves a content rectangle behind a viewport, by dragging, by inertia or by a normalized
 * position. Bounds of both are compared in the viewport's local space, and CalculateOffset turns
 * them into the shift that would close a gap. Drag handlers place the content relative to where
 * the drag began; LateUpdate handles the motion after release, measures speed during a drag and
 * reports changes. The velocity is the link between the two: a drag builds it up and the later
 * frames use it up.
 */
#include "engine/canvas/ScrollRect.hpp"

#include <cmath>
#include <limits>

#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

namespace {

// How far an over-stretched drag shows: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // The result approaches the view's size but never reaches it. In a view of 100, a stretch of
    // 20 shows as about 9.9 and one of 100 as about 35.5. The sign follows the stretch.
    if (viewSize == 0) return 0;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

}  // namespace

void ScrollRect::Awake() {
    GetGameObject().UseTransform<RectTransform>();
}

void ScrollRect::OnEnable() {
    m_HasPrev = false;
}

// Drops the drag and the speed, so that enabling the element again does not resume an old glide.
void ScrollRect::OnDisable() {
    m_Dragging = false;
    m_Velocity = Vec2(0.0f);
}

RectTransform* ScrollRect::Content() const {
    return m_Content.Get();
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = m_Viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(&GetTransform());
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
    const RectTransform* view = Viewport();
    if (!view) return {};
    const UiRect r = view->Rect();
    return Bounds2{r.Min(), r.Max()};
}

// Takes the content's world corners into the view's local space and boxes them, so scale or
// rotation between the two is accounted for.
ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
    const RectTransform* content = Content();
    const RectTransform* view = Viewport();
    if (!content || !view) return {};
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& c : content->WorldCorners()) {
        const Vec3 p = view->InverseTransformPoint(c);
        lo = glm::min(lo, Vec2(p.x, p.y));
        hi = glm::max(hi, Vec2(p.x, p.y));
    }
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    const Bounds2 v = ViewBounds();
    Vec2 centre = (lo + hi) * 0.5f, size = hi - lo;
    const Vec2 excess = v.Size() - size;
    const Vec2 pivot = content->Pivot();
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            // Grows the box away from the pivot. Content spanning 10 to 50 with pivot 1, in a view
            // from -50 to 50, has an excess of 60: the centre goes from 30 to 0 and the box
            // becomes -50 to 50, its top edge unmoved.
            centre[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = v.Size()[a];
        }
    return Bounds2{centre - size * 0.5f, centre + size * 0.5f};
}

// Gives 0 when the lower or left edges meet and 1 when the opposite ones do. For a view from -50
// to 50 and content from -150 to 150, 200 is hidden and the result is 100 / 200 = 0.5. With
// nothing hidden there is no range to divide by, so it is either 0 or 1.
float ScrollRect::NormalizedOnAxis(int axis) const {
    const Bounds2 view = ViewBounds(), content = ContentBounds();
    const float hidden = content.Size()[axis] - view.Size()[axis];
    if (hidden <= 0 || Mathf::Approximately(content.Size()[axis], view.Size()[axis]))
        return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
    return (view.min[axis] - content.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedOnAxis(p.x, 0);
    SetNormalizedOnAxis(p.y, 1);
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* content = Content();
    if (!content) return;
    // Brings pending layout up to date first, as the bounds measured next depend on the content's
    // final size.
    GetEngine().GetSystem<CanvasSystem>().ForceUpdateCanvases();
    const Bounds2 view = ViewBounds(), bounds = ContentBounds();
    const float hidden = bounds.Size()[axis] - view.Size()[axis];
    const float wantedMin = view.min[axis] - value * hidden;
    Vec2 ap = content->AnchoredPosition();
    const float next = ap[axis] + wantedMin - bounds.min[axis];
    if (std::fabs(ap[axis] - next) > 0.01f) {
        ap[axis] = next;
        content->SetAnchoredPosition(ap);
        // A leftover speed would carry the content away from the requested position.
        m_Velocity[axis] = 0;
    }
}

// Returns the correction for content moved by `delta`, zero on an axis that does not scroll. With
// a view from -50 to 50, content from -150 to 150 and a delta of 120, the left edge lands at -30
// and the correction is -20.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0.0f);
    if (m_Movement == MovementType::Unrestricted) return offset;
    const Bounds2 view = ViewBounds();
    Bounds2 content = ContentBounds();
    if (m_Horizontal) {
        content.min.x += delta.x;
        content.max.x += delta.x;
        const float maxOffset = view.max.x - content.max.x;
        const float minOffset = view.min.x - content.min.x;
        // ContentBounds reports at least the view's size, so beyond rounding only one end can show
        // a gap and a single branch is enough. The small thresholds absorb that rounding.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (m_Vertical) {
        content.min.y += delta.y;
        content.max.y += delta.y;
        const float maxOffset = view.max.y - content.max.y;
        const float minOffset = view.min.y - content.min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* content = Content();
    if (!content) return;
    const Vec2 current = content->AnchoredPosition();
    if (!m_Horizontal) p.x = current.x;
    if (!m_Vertical) p.y = current.y;
    if (p != current) content->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    m_Velocity = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActiveAndEnabled() || !Content()) return;
    // Stays at zero if the screen point cannot be mapped.
    m_PointerStartLocal = Vec2(0.0f);
    Viewport()->ScreenPointToLocalPoint(e.position, m_PointerStartLocal);
    m_ContentStartPosition = Content()->AnchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_Dragging || e.button != PointerButton::Left || !IsActiveAndEnabled() || !Content()) return;
    Vec2 local;
    if (!Viewport()->ScreenPointToLocalPoint(e.position, local)) return;
    // Measured from the start of the drag rather than added up per event, so corrections at the
    // edges do not accumulate.
    Vec2 position = m_ContentStartPosition + (local - m_PointerStartLocal);
    const Vec2 offset = CalculateOffset(position - Content()->AnchoredPosition());
    // Pulls the content back to its limit. Elastic movement then gives part of the overshoot back,
    // damped by RubberDelta.
    position += offset;
    if (m_Movement == MovementType::Elastic) {
        const Vec2 view = ViewBounds().Size();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    m_Dragging = false;
}

void ScrollRect::RememberState() {
    m_PrevPosition = Content() ? Content()->AnchoredPosition() : Vec2(0.0f);
    m_PrevViewBounds = ViewBounds();
    m_PrevContentBounds = ContentBounds();
    m_HasPrev = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = Content();
    if (!content) return;
    // Unscaled time keeps scrolling alive when game time is slowed or paused.
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    const Vec2 offset = CalculateOffset(Vec2(0.0f));
    if (!m_Dragging && (offset != Vec2(0.0f) || m_Velocity != Vec2(0.0f))) {
        Vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes precedence over inertia, separately on each axis, so one axis can
            // bounce back while the other still glides.
            if (m_Movement == MovementType::Elastic && offset[axis] != 0) {
                float speed = m_Velocity[axis];
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   m_Elasticity, std::numeric_limits<float>::infinity(), dt);
                if (std::fabs(speed) < 1) speed = 0;
                m_Velocity[axis] = speed;
            } else if (m_Inertia) {
                // Raising the rate to the frame time makes the slowdown independent of frame rate:
                // at a rate of 0.1, a speed of 1000 falls to 100 after one second.
                m_Velocity[axis] *= std::pow(m_DecelerationRate, dt);
                if (std::fabs(m_Velocity[axis]) < 1) m_Velocity[axis] = 0;
                position[axis] += m_Velocity[axis] * dt;
            } else {
                m_Velocity[axis] = 0;
            }
        }
        // A glide step can overshoot the edge within one frame, so the new position is corrected
        // before it is applied.
        if (m_Movement == MovementType::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_Dragging && m_Inertia && dt > 0) {
        const Vec2 fresh = (content->AnchoredPosition() - m_PrevPosition) / dt;
        // Smooths out jerky pointer input: a frame of 0.02 s moves the speed 20% towards the fresh
        // value, and one of 0.1 s or more replaces it.
        m_Velocity = glm::mix(m_Velocity, fresh, Mathf::Clamp01(dt * 10.0f));
    }
    const Vec2 now = content->AnchoredPosition();
    if (!m_HasPrev || ViewBounds() != m_PrevViewBounds || ContentBounds() != m_PrevContentBounds ||
        now != m_PrevPosition) {
        // The first pass after enabling only records a baseline. State is remembered before the
        // callback, so a move made by a listener is noticed on the next frame.
        const bool report = m_HasPrev;
        RememberState();
        if (report) onValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::VisitRefs(RefVisitor& visit) {
    visit("m_Content", m_Content);
    visit("m_Viewport", m_Viewport);
}

}  // namespace engine
