#pragma once
// Component: a piece of behaviour attached to a GameObject. The engine calls the virtual hooks
// in the frame order written above Engine::Step():
//   Awake       once, when the object is first active in the hierarchy (even if disabled);
//   OnEnable    synchronously inside the call that makes it enabled and active;
//   OnDisable   synchronously inside the call that disables or deactivates it, and before OnDestroy;
//   Start       once, before its first FixedUpdate or Update, only while enabled;
//   Update / FixedUpdate / LateUpdate while enabled and active;
//   OnDestroy   when the destroy is flushed at the end of the frame, only if Awake ran;
//   OnApplicationQuit when the engine quits, before everything is destroyed.
// Contact hooks come from the physics world after each fixed step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.hpp"
#include "engine/core/RefVisitor.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class ILayoutElement;
class ILayoutIgnorer;
class ILayoutController;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), m_Enabled(other.m_Enabled), m_Kinds(other.m_Kinds) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // Only behaviours (components with per-frame hooks) can be disabled; a transform, a collider
    // or a renderer reads the flag too, so every component carries it.
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Roles the engine's services ask of components every frame, told without a type query.
    // Canvases and graphics carry a kind flag (set in their constructors, so a subclass that
    // skips a base hook still has it); GameObject::GetComponent finds such classes by the flag.
    enum class Kind : std::uint8_t { Canvas = 1, Graphic = 2 };
    bool HasKind(Kind k) const { return (m_Kinds & static_cast<std::uint8_t>(k)) != 0; }
    // The canvas layout interfaces a component implements, or null: a class that derives from
    // one of them answers here, or the layout pass does not see it.
    virtual const ILayoutElement* AsLayoutElement() const { return nullptr; }
    virtual const ILayoutIgnorer* AsLayoutIgnorer() const { return nullptr; }
    virtual ILayoutController* AsLayoutController() { return nullptr; }

    // Routines hosted on this component (see Routine.hpp for the rules).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Every object reference this component holds, each field listed once (see RefVisitor).
    // A class with Ref fields lists all of them, after its base class's list.
    virtual void VisitRefs(RefVisitor& visit) { (void)visit; }

    // Called on the copy after Instantiate copied a whole hierarchy. `map` turns an object of the
    // template into its copy and leaves an object outside the template as it is, so a copied racer
    // points at its own parts but still at the shared track. This maps every reference VisitRefs
    // lists; a class with more to do after a copy calls it first.
    virtual void OnCloned(const std::function<Object*(Object*)>& map);

    // What the scene dump shows of this component after its type and enabled flag, as a person
    // or a test would read it ("fov 60, clip 0.3..1000, main camera"); empty adds nothing.
    virtual std::string DumpState() const { return {}; }

protected:
    void AddKind(Kind k) { m_Kinds |= static_cast<std::uint8_t>(k); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // After this object's or an ancestor's parent changed (a rect re-reads its anchors).
    virtual void OnTransformParentChanged() {}

public:
    // Contact hooks, called by the physics world.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& c) { (void)c; }
    virtual void OnCollisionStay(const Collision& c) { (void)c; }
    virtual void OnCollisionExit(const Collision& c) { (void)c; }

private:
    // The per-frame hooks. The defaults only note that the class has no hook of its own, and
    // the engine then stops calling it (see Engine: its hook lists hold only components that
    // are enabled, active and have the hook). They are private so that no override can call
    // them: the note is never made for a class that does have the hook.
    enum Hook : std::uint8_t { FixedUpdateHook = 1, UpdateHook = 2, LateUpdateHook = 4 };
    virtual void Update() { m_DefaultHooks |= UpdateHook; }
    virtual void FixedUpdate() { m_DefaultHooks |= FixedUpdateHook; }
    virtual void LateUpdate() { m_DefaultHooks |= LateUpdateHook; }

    friend class GameObject;
    friend class Engine;
    friend class Transform;
    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    std::uint8_t m_Kinds = 0;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_EnabledCalled = false;  // OnEnable ran and OnDisable has not yet
    // Places in the engine's behaviour and pending-start lists, so a destroy clears its slots
    // without searching them.
    std::uint32_t m_BehaviourIndex = 0;
    std::uint32_t m_PendingIndex = 0;
    std::uint64_t m_Order = 0;        // creation order among behaviours, the hook lists' order
    std::uint8_t m_DefaultHooks = 0;  // hooks its class leaves as the defaults (Hook bits)
    std::uint8_t m_InHookLists = 0;   // the engine's hook lists it is in now (Hook bits)
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Cloner m_Cloner = nullptr;
};

}  // namespace engine
