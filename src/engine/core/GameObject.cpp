#include "engine/core/GameObject.hpp"

#include <algorithm>
#include <span>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

GameObject::GameObject(std::string name) : m_Name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::RecomputeActive() {
    const Transform* p = m_Transform ? m_Transform->Parent() : nullptr;
    m_ActiveInHierarchy = !m_IsTemplate && m_ActiveSelf && (!p || p->GetGameObject().m_ActiveInHierarchy);
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    if (IsAlive()) GetEngine().TouchScene();
    bool was = m_ActiveInHierarchy;
    m_ActiveSelf = active;
    RecomputeActive();
    if (was != m_ActiveInHierarchy) PropagateActive(m_ActiveInHierarchy);
}

// Walks this object and every descendant whose own flag lets the change through, updating the
// cached flag and calling the enable / disable hooks synchronously, parents before children.
void GameObject::PropagateActive(bool becameActive) {
    if (!IsAlive()) return;
    RecomputeActive();
    if (m_ActiveInHierarchy != becameActive) return;  // a parent or own flag still holds it
    Engine& engine = GetEngine();
    if (!becameActive) engine.Routines().StopAllOn(*this);
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (!c->IsAlive()) continue;
        if (becameActive)
            engine.ActivateComponent(*c);
        else
            engine.DeactivateComponent(*c);
        if (!IsAlive()) return;
    }
    // A copy, as a hook may reparent children; a family of up to kOnStack (nearly every one) is
    // copied on the stack, so switching a widget on or off asks nothing of the heap.
    constexpr std::size_t kOnStack = 16;
    const std::vector<Transform*>& now = m_Transform->Children();
    Transform* onStack[kOnStack];
    std::vector<Transform*> onHeap;
    std::span<Transform* const> children;
    if (now.size() <= kOnStack) {
        std::copy(now.begin(), now.end(), onStack);
        children = {onStack, now.size()};
    } else {
        onHeap = now;
        children = onHeap;
    }
    for (Transform* child : children) {
        GameObject& go = child->GetGameObject();
        if (go.IsAlive() && go.m_ActiveSelf)
            go.PropagateActive(becameActive);
        else
            go.RecomputeActive();
    }
}

void GameObject::OnParentChanged() {
    const Transform* p = m_Transform->Parent();
    if (p) {
        m_Scene = p->GetGameObject().m_Scene;
        m_IsTemplate = p->GetGameObject().m_IsTemplate;
    } else if (!m_IsTemplate && IsAlive()) {
        if (!m_Scene) m_Scene = GetEngine().Scenes().TargetScene();
    }
    for (Transform* child : m_Transform->Children()) child->GetGameObject().OnParentChanged();
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> c, Component::Cloner cloner) {
    Engine& engine = GetEngine();
    Component& ref = *c;
    engine.Registry().Register(engine, ref);
    ref.m_GameObject = this;
    ref.m_Cloner = cloner;
    m_Components.push_back(std::move(c));
    engine.RegisterComponent(ref);
    return ref;
}

void GameObject::ReplaceTransformComponent(std::unique_ptr<Component> fresh, Component::Cloner cloner,
                                           Transform* old) {
    Engine& engine = GetEngine();
    engine.Registry().Register(engine, *fresh);
    fresh->m_GameObject = this;
    fresh->m_Cloner = cloner;
    fresh->m_Awoken = old->m_Awoken;
    fresh->m_EnabledCalled = old->m_EnabledCalled;
    fresh->m_Started = true;
    auto* freshTransform = static_cast<Transform*>(fresh.get());
    freshTransform->m_Watcher = old->m_Watcher;
    old->m_Watcher = nullptr;
    for (auto& slot : m_Components)
        if (slot.get() == old) {
            engine.Registry().Unregister(*old);
            slot = std::move(fresh);
            break;
        }
    freshTransform->OnAttached();
    // Watchers hold the old transform; the parent notice makes them look again.
    if (freshTransform->m_Watcher)
        freshTransform->m_Watcher->TransformChanged(*freshTransform, TransformWatcher::Change::Parent);
}

void GameObject::SetLayer(int layer) {
    if (m_Layer == layer) return;
    m_Layer = layer;
    if (m_Transform && m_Transform->m_Watcher)
        m_Transform->m_Watcher->TransformChanged(*m_Transform, TransformWatcher::Change::Layer);
}

void GameObject::DestroyComponent(Component& c) {
    if (&c == m_Transform) {
        Log::Warning("Can't remove Transform because it is required by the GameObject \"{}\".", m_Name);
        return;
    }
    GetEngine().Destroy(c);
}

}  // namespace engine
