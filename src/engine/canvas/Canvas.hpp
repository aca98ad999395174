#pragma once
// A canvas: the root of a tree of canvas elements that are drawn and hit together.
//
// A screen-space canvas (overlay, or camera: laid out and hit exactly like overlay here; the
// camera only matters to the window's drawing) covers the screen: its rect transform is driven
// to the screen size divided by the scale factor, scaled by the scale factor, with its centre at
// the world origin, so world units are screen pixels and the screen centre is (0, 0, 0). A
// world-space canvas keeps its own transform and is hit through its event camera, if it has one.
//
// Draw order: canvases by render mode (world, then camera, then overlay on top), then sort order,
// then the order they were created; inside a canvas, hierarchy order (a parent before its
// children, siblings in order). A nested canvas draws inside its parent's order unless it
// overrides sorting, in which case it sorts by its own sort order. A disabled canvas hides its
// whole tree.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    using KindClass = Canvas;
    static constexpr Kind kKind = Kind::Canvas;
    Canvas() { AddKind(kKind); }
    Canvas(const Canvas&) = default;

    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode);
    bool IsScreenSpace() const { return RootCanvas()->m_RenderMode != RenderMode::WorldSpace; }

    // The scale a canvas scaler on this object computes, else the one set here (default 1).
    float ScaleFactor() const;
    void SetScaleFactor(float scale);
    // The scaler's reference resolution, else the screen size.
    Vec2 ReferenceResolution() const;

    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order);
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool on);
    // The order this canvas sorts by: its own when it is a root or overrides sorting, else
    // its parent canvas's.
    int EffectiveSortingOrder() const;

    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float d) { m_PlaneDistance = d; }

    bool IsRootCanvas() const;
    // The outermost canvas of this tree (itself when it is the root).
    Canvas* RootCanvas() const;
    // The canvas whose sort order this one draws under: itself when root or overriding.
    const Canvas* SortingCanvas() const;
    RectTransform& GetRectTransform() const;

    // Drive a screen-space root's rect transform to the current screen now (the canvas service
    // does it every frame, and before every hit test and layout pass).
    void SyncToScreen();

    // Creation order among canvases, for stable draw order.
    std::uint64_t CreationIndex() const { return m_CreationIndex; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    float m_ScaleFactor = 1.0f;
    int m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    float m_PlaneDistance = 100.0f;
    Ref<Camera> m_WorldCamera;
    std::uint64_t m_CreationIndex = 0;
};

}  // namespace engine
