#pragma once
// A scroll view: drags move its content inside its viewport (the viewport set, else its own
// rectangle), horizontally and / or vertically. The normalized position is 0 at the left /
// bottom edge of the content and 1 at the right / top; setting it moves the content at once.
// Movement: unrestricted; elastic (the default: the content can be dragged past its edges with
// growing resistance and springs back over `elasticity` seconds); or clamped. With inertia, a
// released drag keeps moving and slows by the deceleration rate per second. Listeners hear the
// normalized position whenever the content moved in a frame (LateUpdate, unscaled time).
#include "engine/canvas/EventHandlers.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/UiRect.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other)
        : Component(other),
          m_Content(other.m_Content),
          m_Viewport(other.m_Viewport),
          m_Horizontal(other.m_Horizontal),
          m_Vertical(other.m_Vertical),
          m_Movement(other.m_Movement),
          m_Elasticity(other.m_Elasticity),
          m_Inertia(other.m_Inertia),
          m_DecelerationRate(other.m_DecelerationRate) {}

    Event<Vec2> onValueChanged;

    RectTransform* Content() const;
    void SetContent(RectTransform* rt) { m_Content = rt; }
    RectTransform* Viewport() const;  // the one set, else its own rectangle
    void SetViewport(RectTransform* rt) { m_Viewport = rt; }
    bool Horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool on) { m_Horizontal = on; }
    bool Vertical() const { return m_Vertical; }
    void SetVertical(bool on) { m_Vertical = on; }
    MovementType GetMovementType() const { return m_Movement; }
    void SetMovementType(MovementType m) { m_Movement = m; }
    float Elasticity() const { return m_Elasticity; }
    void SetElasticity(float e) { m_Elasticity = e; }
    bool Inertia() const { return m_Inertia; }
    void SetInertia(bool on) { m_Inertia = on; }
    float DecelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float r) { m_DecelerationRate = r; }
    Vec2 Velocity() const { return m_Velocity; }
    void SetVelocity(Vec2 v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = Vec2(0.0f); }
    bool IsDragging() const { return m_Dragging; }

    Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
    float VerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void VisitRefs(RefVisitor& visit) override;
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vec2 min{0, 0}, max{0, 0};
        Vec2 Size() const { return max - min; }
        friend bool operator==(const Bounds2&, const Bounds2&) = default;
    };
    Bounds2 ViewBounds() const;
    Bounds2 ContentBounds() const;  // in the viewport's units, widened to the view when smaller
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float v, int axis);
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void RememberState();

    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_Movement = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;

    Vec2 m_Velocity{0, 0};
    bool m_Dragging = false;
    Vec2 m_PointerStartLocal{0, 0};
    Vec2 m_ContentStartPosition{0, 0};
    Vec2 m_PrevPosition{0, 0};
    Bounds2 m_PrevViewBounds;
    Bounds2 m_PrevContentBounds;
    bool m_HasPrev = false;
};

}  // namespace engine
