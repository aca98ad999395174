#pragma once
// The running engine: owns every object, the clocks, input, scenes, routines, the random source
// and the engine systems (physics, tweens, ...). One Engine is one game process; tests build a
// fresh one each, so nothing global outlives it. Engine::Current() is the engine being run, for
// the few static-style lookups the game's design makes (single instances by type, the event hub).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Random.hpp"

namespace engine {

struct EngineOptions {
    std::uint32_t seed = 0;
    float frameDelta = 1.0f / 60.0f;  // real seconds per frame of the fixed clock
    float fixedDelta = 0.02f;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return s_Current; }

    Time& GetTime() { return m_Time; }
    const Time& GetTime() const { return m_Time; }
    // Moves on whenever the shape of the scene changes: an object activated or deactivated, a
    // component enabled, disabled, added or destroyed, a parent or a sibling order changed, a
    // canvas's sorting changed. What is built from the shape alone (the canvases' draw order) is
    // kept until it moves; poses and contents do not move it.
    std::uint64_t SceneVersion() const { return m_SceneVersion; }
    void TouchScene() { ++m_SceneVersion; }
    Input& GetInput() { return m_Input; }
    SceneManager& Scenes() { return *m_Scenes; }
    RoutineScheduler& Routines() { return *m_Routines; }
    Random& GetRandom() { return m_Random; }
    ObjectRegistry& Registry() { return m_Registry; }
    const ObjectRegistry& Registry() const { return m_Registry; }

    // ---- objects ----
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A template (see GameObject::IsTemplate); children created under it are templates too.
    GameObject& CreateTemplate(std::string name);
    // Copy a template and its children; the copy is named "<name>(Clone)". References inside
    // the template are mapped onto the copy through Component::OnCloned (by default every
    // reference the components list in VisitRefs).
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // Deferred to the end of the frame (or `delay` scaled seconds later); reads as destroyed at once.
    void Destroy(GameObject& obj, float delay = 0);
    void Destroy(Component& c, float delay = 0);
    void DontDestroyOnLoad(GameObject& obj);
    // Objects that are waiting for their end-of-frame destroy are already gone for lookups.

    // ---- lookups (live objects; components found even before their Awake ran) ----
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;  // an active object by name or path
    std::vector<GameObject*> AllObjects() const;    // live objects, creation order
    std::vector<GameObject*> Templates() const;     // live templates without a parent, creation order

    // ---- the loop ----
    void Step();  // one frame, in the order written above its definition
    void RunFrames(long frames);
    void Quit();  // OnApplicationQuit everywhere, then destroy everything
    bool QuitRequested() const { return m_QuitRequested; }
    void RequestQuit() { m_QuitRequested = true; }
    Event<> applicationQuitting;

    // ---- engine systems ----
    template <class T>
    T& GetSystem();  // created on first use with T(Engine&)
    template <class T>
    T* FindSystem() const;
    template <class T>
    void SetSystem(std::unique_ptr<T> system);

    // Batch creation: Awake / OnEnable of everything created inside run when the outermost batch
    // ends, so a scene's or a template's objects all exist before any of them wakes.
    void BeginBatch() { ++m_BatchDepth; }
    void EndBatch();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    void RegisterComponent(Component& c);
    void Awaken(Component& c);
    void ActivateComponent(Component& c);    // Awake if due, OnEnable if due
    void DeactivateComponent(Component& c);  // OnDisable if due
    void RunStarts();
    void FlushDestroys();
    void DestroyNow(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void MarkDestroyed(GameObject& obj);
    GameObject& NewObject(std::string name, Transform* parent, bool isTemplate);
    GameObject& CopyHierarchy(const GameObject& original, Transform* parent,
                              std::vector<std::pair<Object*, Object*>>& map);
    void RunDelayedDestroys();
    // The hook lists: per frame hook, the components that are enabled and active (OnEnable ran,
    // OnDisable has not), not destroyed, and whose class has the hook, in creation order. They
    // follow enable, disable, activation and destroy as they happen, so a pass visits only what
    // it calls. A pass sees changes made during it as a walk over every behaviour would: one
    // that leaves before its turn is skipped, one that joins after the walk's place is called
    // (if started); components created during the pass wait for the next one.
    struct HookEntry {
        std::uint64_t order;
        Component* component;  // null: left since the list was last tidied
    };
    struct HookList {
        std::vector<HookEntry> items;   // by order
        std::vector<HookEntry> joined;  // joined since the last tidy (kept by order during a walk)
        std::vector<HookEntry> scratch;
        bool joinedSorted = true;
        bool hasGaps = false;
        int walks = 0;
    };
    void JoinHookLists(Component& c);
    void LeaveHookLists(Component& c);
    void LeaveHookList(int hook, Component& c);
    void TidyHookList(HookList& list);
    template <class F>
    void ForEachWithHook(int hook, F&& f);
    // Calls f on the systems as they are when a phase starts: one created or replaced during the
    // phase joins at the next phase, and none is ticked twice or skipped. The snapshot lives in
    // a buffer kept between phases, so a steady frame allocates nothing.
    template <class F>
    void ForEachSystem(F&& f);

    static Engine* s_Current;
    Engine* m_Previous = nullptr;
    EngineOptions m_Options;
    Time m_Time;
    std::uint64_t m_SceneVersion = 0;
    Input m_Input;
    Random m_Random;
    ObjectRegistry m_Registry;
    std::vector<std::unique_ptr<GameObject>> m_Objects;  // owner of every object
    std::vector<Component*> m_Behaviours;                // creation order; null when gone
    HookList m_HookLists[3];                             // FixedUpdate, Update, LateUpdate
    std::uint64_t m_NextOrder = 0;
    std::vector<Component*> m_PendingStart;
    std::vector<Ref<Component>> m_PendingAwake;  // inside a batch (handles: a batch may replace a component)
    std::vector<GameObject*> m_DestroyQueue;
    std::vector<Component*> m_ComponentDestroyQueue;
    struct Delayed {
        Ref<Object> target;
        double at;
        bool isObject;
    };
    std::vector<Delayed> m_Delayed;
    std::unique_ptr<SceneManager> m_Scenes;
    std::unique_ptr<RoutineScheduler> m_Routines;
    struct SystemSlot {
        std::type_index type;
        const std::type_info* info;
        std::shared_ptr<void> any;
        EngineSystem* system;
    };
    std::vector<SystemSlot> m_Systems;
    std::vector<std::pair<std::shared_ptr<void>, EngineSystem*>> m_SystemSnapshot;
    int m_SystemWalks = 0;  // phases running now (a nested one takes its own copy)
    int m_BatchDepth = 0;
    bool m_QuitRequested = false;
    bool m_Quitting = false;
    bool m_HasDestroyedBehaviours = false;
};

// ---- templates -------------------------------------------------------------------------------

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : m_Objects) {
        if (!o->IsAlive() || o->IsTemplate()) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if constexpr (std::is_base_of_v<GameObject, T>) {
            if (auto* t = dynamic_cast<T*>(o.get())) return t;
        } else {
            if (auto* t = o->template GetComponent<T>()) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : m_Objects) {
        if (!o->IsAlive() || o->IsTemplate()) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        auto found = o->template GetComponents<T>();
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

template <class T>
T& Engine::GetSystem() {
    if (T* t = FindSystem<T>()) return *t;
    SetSystem(std::make_unique<T>(*this));
    return *FindSystem<T>();
}

template <class T>
T* Engine::FindSystem() const {
    // By the type's identity first: comparing two different types by name costs a string
    // compare each, and the frame asks for systems often.
    for (const auto& s : m_Systems)
        if (s.info == &typeid(T)) return static_cast<T*>(s.any.get());
    for (const auto& s : m_Systems)
        if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.any.get());
    return nullptr;
}

template <class T>
void Engine::SetSystem(std::unique_ptr<T> system) {
    std::erase_if(m_Systems, [](const SystemSlot& s) { return s.type == std::type_index(typeid(T)); });
    EngineSystem* asSystem = nullptr;
    if constexpr (std::is_base_of_v<EngineSystem, T>) asSystem = system.get();
    std::shared_ptr<void> any(std::shared_ptr<T>(std::move(system)));
    m_Systems.push_back(SystemSlot{std::type_index(typeid(T)), &typeid(T), std::move(any), asSystem});
    std::stable_sort(m_Systems.begin(), m_Systems.end(), [](const SystemSlot& a, const SystemSlot& b) {
        int oa = a.system ? a.system->Order() : 0, ob = b.system ? b.system->Order() : 0;
        return oa < ob;
    });
}

}  // namespace engine
