#pragma once
// The per-engine canvas service: the screen the canvases cover (size and DPI from engine Input,
// plus a settable safe area), the mapping between screen points and canvas world space, the
// draw order of every active canvas element, and the frame's canvas update.
//
// Screen points are pixels from the bottom-left corner. For screen-space canvases world space
// is screen pixels with the origin at the screen centre, so screen (x, y) is world
// (x - width / 2, y - height / 2, 0).
//
// Once a frame (frame step 4, before tweens) and before every hit test, layout query or dump,
// the service drives screen-space canvases to the screen, re-places from their anchors the rect
// transforms whose own pose or parent changed since, and runs the layout pass (layout groups,
// size fitters, safe-area panels).
//
// The frame never scans the scene: the service keeps registries. Canvases join when they wake
// and leave when destroyed; rect transforms join when they replace an object's plain
// transform and leave when destroyed; layout controllers join while enabled. The service
// itself is made on first use, so it takes in what already exists once, when it is made.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/canvas/UiRect.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Ray.hpp"

namespace engine {

class Canvas;
class Component;
class Engine;
class Graphic;
class ILayoutController;
class RectTransform;

class CanvasSystem : public EngineSystem {
public:
    explicit CanvasSystem(Engine& engine);

    Engine& GetEngine() const { return m_Engine; }

    Vec2 ScreenSize() const;
    float Dpi() const;
    // The part of the screen not covered by notches and rounded corners, in screen pixels.
    // Unset, it is the whole screen (and follows screen changes).
    UiRect SafeArea() const;
    void SetSafeArea(UiRect area) { m_SafeArea = area; }
    void ResetSafeArea() { m_SafeArea.reset(); }

    // Screen-space mapping (overlay and camera canvases).
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    // Through the canvas a rect belongs to: world canvases use their event camera; no canvas
    // counts as screen space. ScreenRay is false for a world canvas without a camera.
    Vec2 WorldToScreen(const Canvas* root, Vec3 world) const;
    bool ScreenRay(const Canvas* root, Vec2 screen, Ray& out) const;

    struct DrawItem {
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;         // nearest canvas on the element or above it
        const Canvas* sorting = nullptr;  // the canvas whose sort order it draws under
        Canvas* root = nullptr;
        Graphic* graphic = nullptr;  // first enabled graphic on the element, if any
        int depth = 0;               // below its root canvas's object
    };
    // Every active element of every enabled canvas, first drawn first (so last is topmost).
    // Built again only when the scene's shape has changed since (Engine::SceneVersion): a
    // hit test on every frame a finger is down, and every drawn frame, reuse the same list,
    // and a rebuild reuses its storage. Valid until the next call.
    const std::vector<DrawItem>& DrawOrder();
    // Enabled root canvases on active objects, in draw order.
    std::vector<Canvas*> RootCanvases() const;

    // Bring every canvas up to date now: screen, rect placement, layout.
    void ForceUpdateCanvases();
    // Lay out the tree under `root` now, even where nothing seems to have changed.
    void RebuildLayout(RectTransform& root);

    std::uint64_t NextCanvasIndex() { return ++m_CanvasCounter; }

    // ---- registries (see the header comment) ----
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    void AddRect(RectTransform& rt);
    void RemoveRect(RectTransform& rt);
    // The rect's own pose or parent changed: it is re-placed at the next update.
    void MarkMoved(RectTransform& rt);
    void AddLayoutController(Component& c, ILayoutController& controller);
    void RemoveLayoutController(const Component& c);
    // The enabled layout controller a component is, or null.
    ILayoutController* LayoutControllerOf(const Component& c) const;
    bool HasLayoutControllers() const { return !m_Controllers.empty(); }

    void Tick(float dt, float unscaledDt) override;
    // The canvases are brought up to date again after LateUpdate, headless and in the window
    // alike, so the window's drawing finds nothing left to place and a window run lays out
    // exactly what a headless run does (drawing never writes to the game).
    void Present() override { ForceUpdateCanvases(); }
    int Order() const override { return -200; }

private:
    void CollectRootCanvases(std::vector<Canvas*>& out) const;
    void BuildDrawOrder();
    void Walk(RectTransform& rt, Canvas* root, Canvas* nearest, const Canvas* sorting, int group, int depth);

    // One element as the build finds it: its group (the root canvas or a nested canvas that
    // sorts on its own), and the order it was found in within the build.
    struct Found {
        int group;
        int seq;
        DrawItem item;
    };
    struct Group {
        int segment;  // the render mode's run among the roots: groups sort within it
        int order;
    };

    Engine& m_Engine;
    std::optional<UiRect> m_SafeArea;
    std::uint64_t m_CanvasCounter = 0;
    std::vector<Canvas*> m_Canvases;        // awake, not yet destroyed, in waking order
    std::vector<RectTransform*> m_Rects;    // live rect transforms, any order
    std::vector<RectTransform*> m_Moved;    // to re-place at the next update (null: destroyed)
    std::vector<RectTransform*> m_Placing;  // the update's share of m_Moved, kept for its storage
    std::unordered_map<const Component*, ILayoutController*> m_Controllers;
    std::vector<Canvas*> m_RootScratch;  // the frame's root canvases, kept to reuse its storage
    std::vector<Canvas*> m_DrawRoots;    // the draw order's root canvases
    std::vector<Found> m_Found;
    std::vector<Group> m_Groups;
    std::vector<DrawItem> m_DrawOrder;
    std::uint64_t m_DrawOrderVersion = 0;
    bool m_HasDrawOrder = false;
};

}  // namespace engine
