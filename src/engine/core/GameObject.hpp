#pragma once
// A named object in a scene: tag, layer, active flag, a Transform and components. Objects are
// owned by their Engine; game code holds Ref<GameObject>. Create with Engine::CreateObject or
// Engine::Instantiate, remove with Engine::Destroy (deferred to the end of the frame).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

// A component class found by its kind flag instead of a type query: it names itself as the
// class the flag stands for (a subclass of it is found by a type query, since the flag alone
// does not tell it from its siblings).
template <class T>
concept FoundByKind = std::is_same_v<typename T::KindClass, T> && requires {
    T::kKind;
};

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (FoundByKind<T>)
        return c->HasKind(T::kKind) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer);

    // Own flag, and whether this object and all its parents are active.
    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_Transform; }
    // Replace the plain transform by a derived one (a rect transform), keeping pose and hierarchy.
    template <class T>
    T& UseTransform() requires std::is_base_of_v<Transform, T>;

    Scene* GetScene() const { return m_Scene; }
    // Templates are what copies are made from (the game's prefabs): never awake, never
    // updated, invisible to lookups; Engine::Instantiate makes live copies of them.
    bool IsTemplate() const { return m_IsTemplate; }

    // Add a component. Its Awake (and OnEnable) run inside this call when the object is active,
    // unless the engine is building a batch (a scene or an Instantiate), which defers them until
    // the whole batch exists.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) requires std::is_base_of_v<Component, T>;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    // Remove one component at the end of the frame.
    void DestroyComponent(Component& c);

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    Component& AttachComponent(std::unique_ptr<Component> c, Component::Cloner cloner);
    void PropagateActive(bool becameActive);
    void OnParentChanged();  // scene, template flag and cached activity follow the new parent
    void RecomputeActive();
    void ReplaceTransformComponent(std::unique_ptr<Component> fresh, Component::Cloner cloner,
                                   Transform* old);

    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_IsTemplate = false;
    Transform* m_Transform = nullptr;
    Scene* m_Scene = nullptr;
    bool m_DontDestroyOnLoad = false;
    bool m_Freeing = false;  // in the destroy flush running now
    std::vector<std::unique_ptr<Component>> m_Components;
};

// ---- templates -------------------------------------------------------------------------------

template <class T>
T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) requires std::is_base_of_v<Component, T> {
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), cloner));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_Components)
        if (c->IsAlive())
            if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_Components)
        if (c->IsAlive())
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : m_Transform->Children())
        if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    auto mine = GetComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (Transform* child : m_Transform->Children()) {
        auto sub = child->GetGameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = m_Transform; t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T& GameObject::UseTransform() requires std::is_base_of_v<Transform, T> {
    if (auto* already = dynamic_cast<T*>(m_Transform)) return *already;
    auto fresh = std::make_unique<T>();
    T& t = *fresh;
    t.m_LocalPosition = m_Transform->m_LocalPosition;
    t.m_LocalRotation = m_Transform->m_LocalRotation;
    t.m_LocalScale = m_Transform->m_LocalScale;
    t.m_Parent = m_Transform->m_Parent;
    t.m_Children = std::move(m_Transform->m_Children);
    m_Transform->m_Children.clear();
    for (Transform* child : t.m_Children) child->m_Parent = &t;
    if (t.m_Parent)
        for (Transform*& sibling : t.m_Parent->m_Children)
            if (sibling == m_Transform) sibling = &t;
    Transform* old = m_Transform;
    old->m_Parent = nullptr;
    old->DropWorldCache();
    t.DropWorldCache();
    m_Transform = &t;
    Component::Cloner cloner = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
    };
    ReplaceTransformComponent(std::move(fresh), cloner, old);
    return t;
}

}  // namespace engine
