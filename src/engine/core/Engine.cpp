#include "engine/core/Engine.hpp"

#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.hpp"

namespace engine {

Engine* Engine::s_Current = nullptr;

const ObjectRegistry* RegistryOf(const Engine* engine) {
    return &engine->Registry();
}

Engine::Engine(EngineOptions options) : m_Options(options), m_Random(options.seed) {
    m_Previous = s_Current;
    s_Current = this;
    m_Time.SetFixedFrameDelta(options.frameDelta);
    m_Time.SetFixedDeltaTime(options.fixedDelta);
    m_Routines = std::make_unique<RoutineScheduler>(*this);
    m_Scenes = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    if (!m_Quitting) {
        m_Quitting = true;
        m_Routines->StopEverything();
        for (auto& o : m_Objects)
            if (o->IsAlive() && !o->m_Transform->Parent()) MarkDestroyed(*o);
        FlushDestroys();
    }
    m_Routines->StopEverything();
    // Systems go before the scheduler and scenes: they may hold handles but never own objects.
    while (!m_Systems.empty()) m_Systems.pop_back();
    m_Objects.clear();
    m_Scenes.reset();
    m_Routines.reset();
    if (s_Current == this) s_Current = m_Previous;
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, Transform* parent, bool isTemplate) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& go = *owned;
    m_Registry.Register(*this, go);
    m_Objects.push_back(std::move(owned));
    auto t = std::make_unique<Transform>();
    go.m_Transform = t.get();
    go.AttachComponent(std::move(t), [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<Transform>(static_cast<const Transform&>(c));
    });
    go.m_IsTemplate = isTemplate;
    if (parent) {
        go.m_Transform->m_Parent = parent;
        parent->m_Children.push_back(go.m_Transform);
        parent->Unquiet();  // a fresh child is not quiet, so its parent chain is not either
        go.m_IsTemplate = parent->GetGameObject().m_IsTemplate;
        go.m_Scene = parent->GetGameObject().m_Scene;
    } else if (!isTemplate) {
        go.m_Scene = m_Scenes->TargetScene();
    }
    go.RecomputeActive();
    return go;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}

GameObject& Engine::CreateTemplate(std::string name) {
    return NewObject(std::move(name), nullptr, true);
}

void Engine::RegisterComponent(Component& c) {
    if (dynamic_cast<Transform*>(&c) != nullptr) {
        // A transform has no lifecycle of its own: it is awake and started from birth.
        c.m_Awoken = true;
        c.m_Started = true;
        return;
    }
    c.m_BehaviourIndex = static_cast<std::uint32_t>(m_Behaviours.size());
    c.m_Order = ++m_NextOrder;
    m_Behaviours.push_back(&c);
    GameObject& go = c.GetGameObject();
    if (go.m_IsTemplate) return;
    if (m_BatchDepth > 0) {
        m_PendingAwake.emplace_back(&c);
        return;
    }
    if (go.ActiveInHierarchy()) ActivateComponent(c);
}

void Engine::EndBatch() {
    if (m_BatchDepth == 0 || --m_BatchDepth > 0) return;
    // Awake and OnEnable of the whole batch, in creation order; Start waits for the frame. An
    // Awake may make a batch of its own, so the list is taken out while it is walked; the batch
    // list takes the room a finished walk left, so a copy made mid-race allocates no list.
    thread_local std::vector<std::vector<Ref<Component>>> spareLists;
    std::vector<Ref<Component>> pending;
    if (!spareLists.empty()) {
        pending = std::move(spareLists.back());
        spareLists.pop_back();
    }
    pending.swap(m_PendingAwake);
    for (auto& r : pending) {
        Component* c = r.Get();
        if (c && c->GetGameObject().ActiveInHierarchy()) ActivateComponent(*c);
    }
    pending.clear();
    spareLists.push_back(std::move(pending));
}

void Engine::ActivateComponent(Component& c) {
    TouchScene();
    if (!c.m_Awoken) {
        c.m_Awoken = true;
        c.Awake();
        if (!c.IsAlive() || !c.GetGameObject().ActiveInHierarchy()) return;
    }
    if (c.m_Enabled && !c.m_EnabledCalled) {
        c.m_EnabledCalled = true;
        JoinHookLists(c);
        c.OnEnable();
        if (!c.m_Started && !c.m_StartQueued) {
            c.m_StartQueued = true;
            c.m_PendingIndex = static_cast<std::uint32_t>(m_PendingStart.size());
            m_PendingStart.push_back(&c);
        }
    }
}

void Engine::DeactivateComponent(Component& c) {
    TouchScene();
    if (c.m_EnabledCalled) {
        c.m_EnabledCalled = false;
        LeaveHookLists(c);
        c.OnDisable();
    }
}

// ---- hook lists ------------------------------------------------------------------------------

namespace {

// The hooks each class of component leaves as the defaults, learnt from the first of its kind
// whose default ran. A component of a known class joins only the lists of the hooks it has: a
// renderer shown mid-race (a racer's floatie at its first status change) neither joins three
// lists it would leave at its first call nor grows them. Per thread, as each engine runs on one.
thread_local std::unordered_map<std::type_index, std::uint8_t> t_DefaultHooksOfClass;

}  // namespace

void Engine::JoinHookLists(Component& c) {
    // Transforms (no order) have no frame hooks.
    if (c.m_Order == 0 || !c.IsAlive()) return;
    constexpr std::uint8_t kAllHooks = Component::FixedUpdateHook | Component::UpdateHook | Component::LateUpdateHook;
    if (c.m_DefaultHooks != kAllHooks)
        if (auto it = t_DefaultHooksOfClass.find(typeid(c)); it != t_DefaultHooksOfClass.end())
            c.m_DefaultHooks |= it->second;
    for (int hook = 0; hook < 3; ++hook) {
        const auto bit = static_cast<std::uint8_t>(1u << hook);
        if ((c.m_DefaultHooks & bit) || (c.m_InHookLists & bit)) continue;
        c.m_InHookLists |= bit;
        HookList& list = m_HookLists[hook];
        const HookEntry entry{c.m_Order, &c};
        if (list.walks > 0) {
            // A walk picks what joined after its place from here, so keep them in order.
            auto at = std::upper_bound(list.joined.begin(), list.joined.end(), entry.order,
                                       [](std::uint64_t o, const HookEntry& e) { return o < e.order; });
            list.joined.insert(at, entry);
        } else {
            if (!list.joined.empty() && list.joined.back().order > entry.order) list.joinedSorted = false;
            list.joined.push_back(entry);
        }
    }
}

void Engine::LeaveHookLists(Component& c) {
    for (int hook = 0; hook < 3; ++hook)
        if (c.m_InHookLists & (1u << hook)) LeaveHookList(hook, c);
}

void Engine::LeaveHookList(int hook, Component& c) {
    c.m_InHookLists &= static_cast<std::uint8_t>(~(1u << hook));
    HookList& list = m_HookLists[hook];
    // Gaps keep their order, so the list stays searchable until it is tidied.
    auto it = std::lower_bound(list.items.begin(), list.items.end(), c.m_Order,
                               [](const HookEntry& e, std::uint64_t o) { return e.order < o; });
    if (it != list.items.end() && it->component == &c) {
        it->component = nullptr;
        list.hasGaps = true;
        return;
    }
    // Joined ones are found the same way: a walk keeps them in order, and outside a walk they are
    // put in order once, so a frame that destroys many components that joined since the last
    // tidy (a list that no pass has walked yet, such as the fixed steps' before the first one)
    // costs a search each, not a scan each.
    auto byOrder = [](const HookEntry& a, const HookEntry& b) { return a.order < b.order; };
    if (!list.joinedSorted) {
        std::sort(list.joined.begin(), list.joined.end(), byOrder);
        list.joinedSorted = true;
    }
    // A component that left and joined again has a gap of the same order before its entry.
    for (auto jt = std::lower_bound(list.joined.begin(), list.joined.end(), c.m_Order,
                                    [](const HookEntry& e, std::uint64_t o) { return e.order < o; });
         jt != list.joined.end() && jt->order == c.m_Order; ++jt)
        if (jt->component == &c) {
            jt->component = nullptr;
            return;
        }
}

void Engine::TidyHookList(HookList& list) {
    if (list.hasGaps) {
        std::erase_if(list.items, [](const HookEntry& e) { return e.component == nullptr; });
        list.hasGaps = false;
    }
    if (list.joined.empty()) return;
    std::erase_if(list.joined, [](const HookEntry& e) { return e.component == nullptr; });
    auto byOrder = [](const HookEntry& a, const HookEntry& b) { return a.order < b.order; };
    if (!list.joinedSorted) std::sort(list.joined.begin(), list.joined.end(), byOrder);
    list.joinedSorted = true;
    if (list.items.empty() || list.joined.empty() || list.items.back().order < list.joined.front().order) {
        list.items.insert(list.items.end(), list.joined.begin(), list.joined.end());
    } else {
        // Merged through a kept buffer: a steady frame allocates nothing.
        list.scratch.clear();
        std::merge(list.items.begin(), list.items.end(), list.joined.begin(), list.joined.end(),
                   std::back_inserter(list.scratch), byOrder);
        list.items.swap(list.scratch);
    }
    list.joined.clear();
    // The list and its merge buffer take turns: both keep the peak's room, taken when the list
    // grows, so the next merge of as many does not grow the other one.
    if (list.scratch.capacity() < list.items.capacity()) list.scratch.reserve(list.items.capacity());
}

GameObject& Engine::CopyHierarchy(const GameObject& original, Transform* parent,
                                  std::vector<std::pair<Object*, Object*>>& map) {
    GameObject& copy = NewObject(original.Name(), parent, false);
    copy.m_Tag = original.m_Tag;
    copy.m_Layer = original.m_Layer;
    copy.m_ActiveSelf = original.m_ActiveSelf;
    copy.RecomputeActive();
    map.emplace_back(const_cast<GameObject*>(&original), &copy);
    // The transform's pose, possibly a derived transform (a rect).
    const Transform& ot = original.GetTransform();
    if (typeid(ot) != typeid(Transform) && ot.m_Cloner) {
        auto fresh = ot.m_Cloner(ot);
        auto* ft = static_cast<Transform*>(fresh.get());
        ft->m_Parent = copy.m_Transform->m_Parent;
        if (ft->m_Parent) {
            for (Transform*& s : ft->m_Parent->m_Children)
                if (s == copy.m_Transform) s = ft;
            ft->m_Parent->Unquiet();
        }
        Transform* old = copy.m_Transform;
        old->m_Parent = nullptr;
        old->DropWorldCache();
        copy.m_Transform = ft;
        copy.ReplaceTransformComponent(std::move(fresh), ot.m_Cloner, old);
    } else {
        copy.m_Transform->m_LocalPosition = ot.m_LocalPosition;
        copy.m_Transform->m_LocalRotation = ot.m_LocalRotation;
        copy.m_Transform->m_LocalScale = ot.m_LocalScale;
        copy.m_Transform->DropWorldCache();
    }
    map.emplace_back(const_cast<Transform*>(&ot), copy.m_Transform);
    for (const auto& c : original.m_Components) {
        if (c.get() == original.m_Transform || !c->IsAlive()) continue;
        if (!c->m_Cloner) {
            Log::Warning("Component on \"{}\" cannot be copied and was left out of the clone.",
                         original.Name());
            continue;
        }
        auto fresh = c->m_Cloner(*c);
        Component& added = copy.AttachComponent(std::move(fresh), c->m_Cloner);
        map.emplace_back(c.get(), &added);
    }
    for (Transform* child : ot.Children())
        if (child->IsAlive()) CopyHierarchy(child->GetGameObject(), copy.m_Transform, map);
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
    BeginBatch();
    std::vector<std::pair<Object*, Object*>> map;
    GameObject& copy = CopyHierarchy(original, parent, map);
    copy.SetName(original.Name() + "(Clone)");
    if (!parent) {
        copy.m_Scene = m_Scenes->TargetScene();
        copy.OnParentChanged();
    }
    std::unordered_map<Object*, Object*> lookup(map.begin(), map.end());
    auto remap = [&lookup](Object* o) -> Object* {
        auto it = lookup.find(o);
        return it != lookup.end() ? it->second : o;
    };
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to)) c->OnCloned(remap);
    EndBatch();
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    BeginBatch();
    GameObject& copy = Instantiate(original, parent);
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetRotation(rotation);
    EndBatch();
    return copy;
}

void Engine::MarkDestroyed(GameObject& obj) {
    if (!obj.IsAlive()) return;
    TouchScene();
    for (Transform* child : obj.m_Transform->Children()) MarkDestroyed(child->GetGameObject());
    for (auto& c : obj.m_Components)
        if (c->IsAlive()) {
            LeaveHookLists(*c);
            m_Registry.Unregister(*c);
            for (auto& s : m_Systems)
                if (s.system) s.system->OnDestroyRequested(*c);
        }
    m_Registry.Unregister(obj);
    m_DestroyQueue.push_back(&obj);
}

void Engine::Destroy(GameObject& obj, float delay) {
    if (!obj.IsAlive()) return;
    if (delay > 0) {
        m_Delayed.push_back(Delayed{Ref<Object>(&obj), m_Time.GameTimePrecise() + delay, true});
        return;
    }
    MarkDestroyed(obj);
}

void Engine::Destroy(Component& c, float delay) {
    if (!c.IsAlive()) return;
    if (&c == &c.GetGameObject().GetTransform()) {
        Destroy(c.GetGameObject(), delay);
        return;
    }
    if (delay > 0) {
        m_Delayed.push_back(Delayed{Ref<Object>(&c), m_Time.GameTimePrecise() + delay, false});
        return;
    }
    TouchScene();
    LeaveHookLists(c);
    m_Registry.Unregister(c);
    for (auto& s : m_Systems)
        if (s.system) s.system->OnDestroyRequested(c);
    m_ComponentDestroyQueue.push_back(&c);
}

void Engine::RunDelayedDestroys() {
    if (m_Delayed.empty()) return;
    std::vector<Delayed> due;
    std::erase_if(m_Delayed, [&](const Delayed& d) {
        if (d.target.IsEmpty()) return true;
        if (m_Time.GameTimePrecise() + 1e-6 < d.at) return false;
        due.push_back(d);
        return true;
    });
    for (auto& d : due) {
        Object* o = d.target.Get();
        if (!o) continue;
        if (d.isObject)
            Destroy(*static_cast<GameObject*>(o));
        else
            Destroy(*static_cast<Component*>(o));
    }
}

void Engine::DestroyComponentNow(Component& c) {
    DeactivateComponent(c);
    if (c.m_Awoken) c.OnDestroy();
    for (auto& s : m_Systems)
        if (s.system) s.system->OnComponentDestroyed(c);
    m_Routines->StopAll(c);
    // Tombstones: the lists are compacted once, when the flush ends.
    if (c.m_BehaviourIndex < m_Behaviours.size() && m_Behaviours[c.m_BehaviourIndex] == &c) {
        m_Behaviours[c.m_BehaviourIndex] = nullptr;
        m_HasDestroyedBehaviours = true;
    }
    if (c.m_StartQueued && c.m_PendingIndex < m_PendingStart.size() &&
        m_PendingStart[c.m_PendingIndex] == &c) {
        m_PendingStart[c.m_PendingIndex] = nullptr;
        m_HasDestroyedBehaviours = true;
    }
}

void Engine::DestroyNow(GameObject& obj) {
    TouchScene();
    // Children first, so a parent's OnDestroy still sees a consistent (emptying) hierarchy.
    std::vector<Transform*> children = obj.m_Transform->Children();
    for (Transform* child : children) DestroyNow(child->GetGameObject());
    for (auto& c : obj.m_Components) DestroyComponentNow(*c);
    for (auto& s : m_Systems)
        if (s.system) s.system->OnObjectDestroyed(obj);
    if (Transform* p = obj.m_Transform->m_Parent) std::erase(p->m_Children, obj.m_Transform);
    obj.m_Transform->m_Parent = nullptr;
    obj.m_Transform->DropWorldCache();
}

void Engine::FlushDestroys() {
    // Destroy hooks may destroy more; loop until the queues stay empty.
    while (!m_DestroyQueue.empty() || !m_ComponentDestroyQueue.empty()) {
        std::vector<Component*> comps;
        comps.swap(m_ComponentDestroyQueue);
        for (Component* c : comps) {
            DestroyComponentNow(*c);
            auto& list = c->GetGameObject().m_Components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<GameObject*> objs;
        objs.swap(m_DestroyQueue);
        for (GameObject* o : objs) o->m_Freeing = true;
        for (GameObject* o : objs) {
            // Only roots of destroyed subtrees start a walk; children come with them.
            Transform* p = o->m_Transform->m_Parent;
            if (p && p->GetGameObject().m_Freeing) continue;
            DestroyNow(*o);
        }
        // One pass over the owner list however many went.
        std::erase_if(m_Objects, [](const std::unique_ptr<GameObject>& p) { return p->m_Freeing; });
    }
    if (m_HasDestroyedBehaviours) {
        std::erase(m_Behaviours, nullptr);
        std::erase(m_PendingStart, nullptr);
        for (std::size_t i = 0; i < m_Behaviours.size(); ++i)
            m_Behaviours[i]->m_BehaviourIndex = static_cast<std::uint32_t>(i);
        for (std::size_t i = 0; i < m_PendingStart.size(); ++i)
            m_PendingStart[i]->m_PendingIndex = static_cast<std::uint32_t>(i);
        m_HasDestroyedBehaviours = false;
    }
}

void Engine::DontDestroyOnLoad(GameObject& obj) {
    GameObject& root = obj.GetTransform().Root()->GetGameObject();
    if (root.m_IsTemplate) return;
    root.m_Scene = &m_Scenes->DontDestroyOnLoadScene();
    root.m_DontDestroyOnLoad = true;
    root.OnParentChanged();
}

// ---- lookups ---------------------------------------------------------------------------------

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : m_Objects)
        if (o->IsAlive() && o->ActiveInHierarchy() && o->CompareTag(tag)) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : m_Objects)
        if (o->IsAlive() && o->ActiveInHierarchy() && o->CompareTag(tag)) out.push_back(o.get());
    return out;
}

GameObject* Engine::Find(std::string_view path) const {
    std::string_view head = path;
    std::string_view rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (const auto& o : m_Objects) {
        if (!o->IsAlive() || !o->ActiveInHierarchy() || o->Name() != head) continue;
        if (rest.empty()) return o.get();
        if (Transform* t = o->GetTransform().Find(rest))
            if (t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
    }
    return nullptr;
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : m_Objects)
        if (o->IsAlive() && !o->m_IsTemplate) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::Templates() const {
    std::vector<GameObject*> out;
    for (const auto& o : m_Objects)
        if (o->IsAlive() && o->m_IsTemplate && !o->GetTransform().Parent()) out.push_back(o.get());
    return out;
}

// ---- the loop --------------------------------------------------------------------------------

template <class F>
void Engine::ForEachSystem(F&& f) {
    if (m_SystemWalks > 0) {
        // A phase inside a phase (a system driving the loop): its own snapshot.
        std::vector<std::pair<std::shared_ptr<void>, EngineSystem*>> own;
        for (const auto& s : m_Systems)
            if (s.system) own.emplace_back(s.any, s.system);
        for (auto& [keep, system] : own) f(*system);
        return;
    }
    ++m_SystemWalks;
    m_SystemSnapshot.clear();
    for (const auto& s : m_Systems)
        if (s.system) m_SystemSnapshot.emplace_back(s.any, s.system);
    for (auto& [keep, system] : m_SystemSnapshot) f(*system);
    m_SystemSnapshot.clear();
    --m_SystemWalks;
}

template <class F>
void Engine::ForEachWithHook(int hook, F&& f) {
    HookList& list = m_HookLists[hook];
    if (list.walks == 0) TidyHookList(list);
    ++list.walks;
    // Components created during the pass wait for the next one (they need their Start first).
    const std::uint64_t limit = m_NextOrder + 1;
    const auto bit = static_cast<std::uint8_t>(1u << hook);
    std::size_t i = 0;
    std::uint64_t last = 0;
    for (;;) {
        // The next in order after the last one called: from the list as it was when the pass
        // began (entries only turn into gaps during it), or from those that joined since.
        while (i < list.items.size() && !list.items[i].component) ++i;
        Component* c = nullptr;
        std::uint64_t order = 0;
        bool fromItems = false;
        if (i < list.items.size()) {
            c = list.items[i].component;
            order = list.items[i].order;
            fromItems = true;
        }
        if (!list.joined.empty()) {
            auto it = std::upper_bound(list.joined.begin(), list.joined.end(), last,
                                       [](std::uint64_t o, const HookEntry& e) { return o < e.order; });
            while (it != list.joined.end() && !it->component) ++it;
            if (it != list.joined.end() && (!c || it->order < order)) {
                c = it->component;
                order = it->order;
                fromItems = false;
            }
        }
        if (!c || order >= limit) break;
        if (fromItems) ++i;
        last = order;
        if (!c->m_Started) continue;
        f(*c);
        // Its class has no such hook: it never needs calling again, nor do others of its class.
        if ((c->m_DefaultHooks & bit) && (c->m_InHookLists & bit)) {
            t_DefaultHooksOfClass[typeid(*c)] |= bit;
            LeaveHookList(hook, *c);
        }
    }
    --list.walks;
}

void Engine::RunStarts() {
    while (!m_PendingStart.empty()) {
        std::vector<Component*> due;
        due.swap(m_PendingStart);
        for (Component* c : due) {
            if (!c) continue;
            c->m_StartQueued = false;
            if (c->m_Started || !c->IsActiveAndEnabled()) continue;  // re-queued by its next OnEnable
            c->m_Started = true;
            c->Start();
        }
        // The list's room comes back when no Start queued more, so a component enabled for the
        // first time mid-race (a racer's floatie shown) is queued without the heap.
        if (m_PendingStart.empty()) {
            due.clear();
            m_PendingStart.swap(due);
        }
    }
}

// One frame:
//   1. input snapshot;
//   2. zero or more fixed steps: due Starts, FixedUpdate, the systems' fixed step (physics and
//      its contact callbacks), routines waiting for the fixed step;
//   3. due Starts, then Update;
//   4. the systems' tick (tweens, scaled and unscaled);
//   5. scene operations, delayed destroys, then routines waiting for a frame, seconds or a
//      condition;
//   6. LateUpdate;
//   7. presentation;
//   8. routines waiting for the end of the frame; deferred destroys.
void Engine::Step() {
    const float unscaled = m_Time.m_FixedFrameDelta;
    const float scaled = std::min(unscaled, m_Time.m_MaximumDeltaTime) * m_Time.m_TimeScale;
    m_Time.m_UnscaledDeltaTime = unscaled;
    m_Time.m_DeltaTime = scaled;
    m_Time.m_UnscaledTime += unscaled;
    m_Time.m_Time += scaled;
    ++m_Time.m_FrameCount;

    // 1.
    m_Input.Snapshot();

    // 2.
    const float fixedDt = m_Time.m_FixedDeltaTime;
    while (m_Time.m_FixedTime + fixedDt <= m_Time.m_Time + 1e-5) {
        m_Time.m_FixedTime += fixedDt;
        m_Time.m_InFixedStep = true;
        RunStarts();
        ForEachWithHook(0, [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([fixedDt](EngineSystem& s) { s.FixedStep(fixedDt); });
        m_Routines->RunFixedWaits();
        m_Time.m_InFixedStep = false;
    }

    // 3.
    RunStarts();
    ForEachWithHook(1, [](Component& c) { c.Update(); });

    // 4.
    ForEachSystem([scaled, unscaled](EngineSystem& s) { s.Tick(scaled, unscaled); });

    // 5.
    m_Scenes->Tick();
    RunDelayedDestroys();
    m_Routines->RunFrameWaits();

    // 6.
    ForEachWithHook(2, [](Component& c) { c.LateUpdate(); });

    // 7.
    ForEachSystem([](EngineSystem& s) { s.Present(); });

    // 8.
    m_Routines->RunEndOfFrame();
    FlushDestroys();
}

void Engine::RunFrames(long frames) {
    for (long i = 0; i < frames && !m_QuitRequested; ++i) Step();
}

void Engine::Quit() {
    if (m_Quitting) return;
    m_Quitting = true;
    applicationQuitting.Invoke();
    std::vector<Ref<Component>> all(m_Behaviours.begin(), m_Behaviours.end());
    for (auto& r : all)
        if (Component* c = r.Get(); c && c->m_Awoken) c->OnApplicationQuit();
    m_Routines->StopEverything();
    for (auto& o : m_Objects)
        if (o->IsAlive() && !o->m_Transform->Parent()) MarkDestroyed(*o);
    FlushDestroys();
}

}  // namespace engine
