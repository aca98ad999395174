/*
 * Keeps a root screen-space canvas matched to the screen and answers which canvas decides scale
 * and draw order. Awake registers with the canvas service, and OnDestroy removes the entry.
 * Changes to mode or scale lead to SyncToScreen, which reads ScaleFactor and writes the rect
 * transform. Nested canvases take their scale from RootCanvas and their order from SortingCanvas,
 * both found by walking up the parents on each call.
 */
#include "engine/canvas/Canvas.hpp"

#include "engine/canvas/CanvasScaler.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

void Canvas::Awake() {
    GetGameObject().UseTransform<RectTransform>();
    // The canvas service and the event system exist as soon as there is a canvas, so the frame
    // drives them without anyone asking first.
    CanvasSystem& canvases = GetEngine().GetSystem<CanvasSystem>();
    GetEngine().GetSystem<EventSystem>();
    m_CreationIndex = canvases.NextCanvasIndex();
    canvases.AddCanvas(*this);
}

void Canvas::OnDestroy() {
    // FindSystem can give null, so teardown copes with a canvas service that is not there.
    if (auto* canvases = GetEngine().FindSystem<CanvasSystem>()) canvases->RemoveCanvas(*this);
}

void Canvas::OnEnable() {
    SyncToScreen();
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode != m_RenderMode && IsAlive()) GetEngine().TouchScene();  // the draw order changes
    m_RenderMode = mode;
    if (IsAlive()) SyncToScreen();
}

void Canvas::SetSortingOrder(int order) {
    if (order != m_SortingOrder && IsAlive()) GetEngine().TouchScene();
    m_SortingOrder = order;
}

void Canvas::SetOverrideSorting(bool on) {
    if (on != m_OverrideSorting && IsAlive()) GetEngine().TouchScene();
    m_OverrideSorting = on;
}

// The result stays above zero, as SyncToScreen divides by it: a scaler result of zero or less
// becomes 1, and SetScaleFactor filters the stored value likewise. A world-space root ignores its
// scaler.
float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    if (root != this) return root->ScaleFactor();
    if (m_RenderMode != RenderMode::WorldSpace)
        if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled()) {
            const CanvasSystem& cs = GetEngine().GetSystem<CanvasSystem>();
            const float s = scaler->ComputeScale(cs.ScreenSize(), cs.Dpi());
            return s > 0 ? s : 1.0f;
        }
    return m_ScaleFactor;
}

void Canvas::SetScaleFactor(float scale) {
    m_ScaleFactor = scale > 0 ? scale : 1.0f;
    if (IsAlive()) SyncToScreen();
}

Vec2 Canvas::ReferenceResolution() const {
    const Canvas* root = RootCanvas();
    if (auto* scaler = root->GetComponent<CanvasScaler>();
        scaler && scaler->IsEnabled() && scaler->GetScaleMode() == ScaleMode::ScaleWithScreenSize)
        return scaler->ReferenceResolution();
    return GetEngine().GetSystem<CanvasSystem>().ScreenSize();
}

int Canvas::EffectiveSortingOrder() const {
    return SortingCanvas()->m_SortingOrder;
}

Camera* Canvas::WorldCamera() const {
    return m_WorldCamera.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    m_WorldCamera = camera;
}

bool Canvas::IsRootCanvas() const {
    return RootCanvas() == this;
}

Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    // The walk goes on past the first canvas found, so the last match is the outermost one.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

// The nearest overriding ancestor wins over the root: under a root of order 0, a plain canvas
// inside an overriding one of order 5 sorts at 5.
const Canvas* Canvas::SortingCanvas() const {
    if (m_OverrideSorting) return this;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>())
            if (c->m_OverrideSorting || c->IsRootCanvas()) return c;
    return this;
}

RectTransform& Canvas::GetRectTransform() const {
    if (auto* rt = RectTransform::Of(&GetTransform())) return *rt;
    return GetGameObject().UseTransform<RectTransform>();
}

void Canvas::SyncToScreen() {
    if (!IsAlive() || !IsRootCanvas() || m_RenderMode == RenderMode::WorldSpace) return;
    const CanvasSystem& cs = GetEngine().GetSystem<CanvasSystem>();
    RectTransform& rt = GetRectTransform();
    const float scale = ScaleFactor();
    const Vec2 size = cs.ScreenSize() / scale;
    // Values are compared before being written, so a canvas already in place is left untouched on
    // repeated calls.
    if (rt.AnchorMin() != rt.AnchorMax()) rt.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    if (rt.Pivot() != Vec2(0.5f)) rt.SetPivot(Vec2(0.5f));
    if (rt.Size() != size) rt.SetSizeWithCurrentAnchors(RectTransform::Horizontal, size.x);
    if (rt.Size() != size) rt.SetSizeWithCurrentAnchors(RectTransform::Vertical, size.y);
    // Dividing by the parent's scale cancels it out: scale 2 under a parent scaled 4 gives local
    // 0.5, so 2 in the world. A zero parent axis skips the division.
    const Vec3 parentScale = rt.Parent() ? rt.Parent()->LossyScale() : Vec3(1.0f);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    const Vec3 localScale(safeDiv(scale, parentScale.x), safeDiv(scale, parentScale.y),
                          safeDiv(scale, parentScale.z));
    if (rt.LocalScale() != localScale) rt.SetLocalScale(localScale);
    if (rt.Rotation() != Quaternions::Identity) rt.SetRotation(Quaternions::Identity);
    if (rt.Position() != Vec3(0.0f)) {
        rt.SetPosition(Vec3(0.0f));
        rt.Sync();
    }
}

}  // namespace engine
