#include "engine/canvas/CanvasSystem.hpp"

#include <algorithm>
#include <tuple>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/LayoutUtility.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

CanvasSystem::CanvasSystem(Engine& engine) : m_Engine(engine) {
    // Made on first use: take in what exists already, once.
    for (GameObject* go : m_Engine.AllObjects()) {
        if (auto* rt = RectTransform::Of(&go->GetTransform())) AddRect(*rt);
        for (const auto& c : go->Components()) {
            if (!c->IsAlive()) continue;
            if (auto* canvas = ComponentAs<Canvas>(c.get()); canvas && canvas->CreationIndex() != 0)
                AddCanvas(*canvas);
            if (auto* lc = c->AsLayoutController(); lc && c->IsActiveAndEnabled())
                AddLayoutController(*c, *lc);
        }
    }
}

// ---- registries ------------------------------------------------------------------------------

void CanvasSystem::AddCanvas(Canvas& c) {
    m_Engine.TouchScene();
    if (std::find(m_Canvases.begin(), m_Canvases.end(), &c) == m_Canvases.end()) m_Canvases.push_back(&c);
}

void CanvasSystem::RemoveCanvas(Canvas& c) {
    m_Engine.TouchScene();
    std::erase(m_Canvases, &c);
}

void CanvasSystem::AddRect(RectTransform& rt) {
    if (rt.m_RegistryIndex < m_Rects.size() && m_Rects[rt.m_RegistryIndex] == &rt) return;
    rt.m_RegistryIndex = m_Rects.size();
    m_Rects.push_back(&rt);
    MarkMoved(rt);
}

void CanvasSystem::MarkMoved(RectTransform& rt) {
    if (rt.m_Queue.queued) return;
    rt.m_Queue.queued = true;
    rt.m_Queue.index = m_Moved.size();
    m_Moved.push_back(&rt);
}

void CanvasSystem::RemoveRect(RectTransform& rt) {
    if (rt.m_Queue.queued && rt.m_Queue.index < m_Moved.size() && m_Moved[rt.m_Queue.index] == &rt)
        m_Moved[rt.m_Queue.index] = nullptr;
    rt.m_Queue.queued = false;
    const std::size_t i = rt.m_RegistryIndex;
    if (i >= m_Rects.size() || m_Rects[i] != &rt) return;
    m_Rects[i] = m_Rects.back();
    m_Rects[i]->m_RegistryIndex = i;
    m_Rects.pop_back();
}

void CanvasSystem::AddLayoutController(Component& c, ILayoutController& controller) {
    m_Controllers[&c] = &controller;
}

void CanvasSystem::RemoveLayoutController(const Component& c) {
    m_Controllers.erase(&c);
}

ILayoutController* CanvasSystem::LayoutControllerOf(const Component& c) const {
    auto it = m_Controllers.find(&c);
    return it != m_Controllers.end() ? it->second : nullptr;
}

Vec2 CanvasSystem::ScreenSize() const {
    const Input& in = m_Engine.GetInput();
    return Vec2(static_cast<float>(in.ScreenWidth()), static_cast<float>(in.ScreenHeight()));
}

float CanvasSystem::Dpi() const {
    return m_Engine.GetInput().Dpi();
}

UiRect CanvasSystem::SafeArea() const {
    if (m_SafeArea) return *m_SafeArea;
    const Vec2 s = ScreenSize();
    return UiRect{0, 0, s.x, s.y};
}

Vec3 CanvasSystem::ScreenToWorld(Vec2 screen) const {
    const Vec2 half = ScreenSize() * 0.5f;
    return Vec3(screen - half, 0.0f);
}

Vec2 CanvasSystem::WorldToScreen(Vec3 world) const {
    return Vec2(world.x, world.y) + ScreenSize() * 0.5f;
}

Vec2 CanvasSystem::WorldToScreen(const Canvas* root, Vec3 world) const {
    if (root && root->GetRenderMode() == RenderMode::WorldSpace) {
        if (Camera* cam = root->WorldCamera()) {
            const Vec3 s = cam->WorldToScreenPoint(world, ScreenSize());
            return Vec2(s.x, s.y);
        }
    }
    return WorldToScreen(world);
}

bool CanvasSystem::ScreenRay(const Canvas* root, Vec2 screen, Ray& out) const {
    if (root && root->GetRenderMode() == RenderMode::WorldSpace) {
        Camera* cam = root->WorldCamera();
        if (!cam) return false;
        out = cam->ScreenPointToRay(screen, ScreenSize());
        return true;
    }
    out.origin = ScreenToWorld(screen);
    out.direction = Vec3(0, 0, 1);
    return true;
}

std::vector<Canvas*> CanvasSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    CollectRootCanvases(roots);
    return roots;
}

void CanvasSystem::CollectRootCanvases(std::vector<Canvas*>& roots) const {
    roots.clear();
    for (Canvas* c : m_Canvases)
        if (c->IsAlive() && c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    auto rank = [](const Canvas* c) {
        switch (c->GetRenderMode()) {
            case RenderMode::WorldSpace:
                return 0;
            case RenderMode::ScreenSpaceCamera:
                return 1;
            case RenderMode::ScreenSpaceOverlay:
                return 2;
        }
        return 2;
    };
    // The creation index makes the order total, so a plain sort gives the stable order without
    // the scratch buffer a stable sort asks the heap for every frame.
    std::sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
        return std::make_tuple(rank(a), a->SortingOrder(), a->CreationIndex()) <
               std::make_tuple(rank(b), b->SortingOrder(), b->CreationIndex());
    });
}

void CanvasSystem::Walk(RectTransform& rt, Canvas* root, Canvas* nearest, const Canvas* sorting, int group,
                        int depth) {
    GameObject& go = rt.GetGameObject();
    if (!go.ActiveInHierarchy()) return;
    if (Canvas* c = go.GetComponent<Canvas>(); c && c != root) {
        if (!c->IsEnabled()) return;  // a disabled canvas hides its tree
        nearest = c;
        if (c->OverrideSorting()) {
            // Its own group, numbered as it is found, so groups of equal order keep the order
            // they were found in.
            sorting = c;
            m_Groups.push_back(Group{m_Groups[static_cast<std::size_t>(group)].segment, c->SortingOrder()});
            group = static_cast<int>(m_Groups.size()) - 1;
        }
    }
    // Graphics by their kind flag, which every graphic has from its constructor.
    Graphic* graphic = nullptr;
    for (const auto& c : go.Components())
        if (c->IsAlive() && c->HasKind(Component::Kind::Graphic) && c->IsEnabled()) {
            graphic = static_cast<Graphic*>(c.get());
            break;
        }
    m_Found.push_back(Found{group, static_cast<int>(m_Found.size()), DrawItem{&rt, nearest, sorting, root, graphic, depth}});
    for (Transform* child : rt.Children())  // read only: the walk changes nothing
        if (auto* crt = RectTransform::Of(child)) Walk(*crt, root, nearest, sorting, group, depth + 1);
}

const std::vector<CanvasSystem::DrawItem>& CanvasSystem::DrawOrder() {
    ForceUpdateCanvases();
    if (!m_HasDrawOrder || m_DrawOrderVersion != m_Engine.SceneVersion()) {
        BuildDrawOrder();
        m_DrawOrderVersion = m_Engine.SceneVersion();
        m_HasDrawOrder = true;
    }
    return m_DrawOrder;
}

void CanvasSystem::BuildDrawOrder() {
    CollectRootCanvases(m_DrawRoots);
    m_Found.clear();
    m_Groups.clear();
    // Canvases of one render mode share one sort-order space; nested canvases that override
    // sorting join it with their own order.
    int segment = -1;
    for (std::size_t i = 0; i < m_DrawRoots.size(); ++i) {
        Canvas* root = m_DrawRoots[i];
        if (i == 0 || root->GetRenderMode() != m_DrawRoots[i - 1]->GetRenderMode()) ++segment;
        m_Groups.push_back(Group{segment, root->SortingOrder()});
        Walk(root->GetRectTransform(), root, root, root, static_cast<int>(m_Groups.size()) - 1, 0);
    }
    // Groups by order within their mode, equal orders as found; each group's elements as found.
    // The found index makes the order total, so a plain sort needs no scratch from the heap.
    std::sort(m_Found.begin(), m_Found.end(), [this](const Found& a, const Found& b) {
        const Group& ga = m_Groups[static_cast<std::size_t>(a.group)];
        const Group& gb = m_Groups[static_cast<std::size_t>(b.group)];
        return std::tie(ga.segment, ga.order, a.group, a.seq) < std::tie(gb.segment, gb.order, b.group, b.seq);
    });
    m_DrawOrder.clear();
    for (const Found& f : m_Found) m_DrawOrder.push_back(f.item);
}

void CanvasSystem::ForceUpdateCanvases() {
    // Index walks: a hook below may register more (they wait for the next update).
    for (std::size_t i = 0, n = m_Canvases.size(); i < n && i < m_Canvases.size(); ++i) {
        Canvas* c = m_Canvases[i];
        if (c->IsAlive() && c->GetGameObject().ActiveInHierarchy() && c->IsRootCanvas()) c->SyncToScreen();
    }
    // Re-place the rects whose own pose or parent changed since the last update, so the plain
    // transforms agree with the anchors before anyone reads world positions this frame. The
    // others are settled: every change of a rect's size, anchors or pivot re-places its subtree
    // at once. A rect's placement reads only its parent's rectangle, never its position, so the
    // order does not matter; those a placement moves again wait for the next update.
    m_Placing.swap(m_Moved);
    m_Moved.clear();
    for (RectTransform* rt : m_Placing)
        if (rt) rt->m_Queue.queued = false;
    for (RectTransform* rt : m_Placing)
        if (rt && rt->IsAlive() && !rt->GetGameObject().IsTemplate()) rt->Sync();
    m_Placing.clear();
    if (!HasLayoutControllers()) return;
    CollectRootCanvases(m_RootScratch);
    for (Canvas* c : m_RootScratch) LayoutUtility::RunLayout(c->GetRectTransform(), false);
}

void CanvasSystem::RebuildLayout(RectTransform& root) {
    root.SyncSubtree();
    LayoutUtility::RunLayout(root, true);
}

void CanvasSystem::Tick(float, float) {
    ForceUpdateCanvases();
}

}  // namespace engine
