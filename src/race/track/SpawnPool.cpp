#include "race/track/SpawnPool.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/PathFollower.hpp"
#include "engine/physics/PhysicsWorld.hpp"

SpawnPool::~SpawnPool() {
    // Copies outliving the pool (the scene torn down in another order) are plain objects then.
    for (const Copy& c : m_All)
        if (engine::GameObject* go = c.ref.Get())
            if (auto* tag = go->GetComponent<PooledSpawn>()) tag->pool = nullptr;
}

void SpawnPool::Purge() {
    std::erase_if(m_All, [](const Copy& c) { return c.ref.IsEmpty(); });
    std::erase_if(m_Idle, [](const engine::Ref<engine::GameObject>& r) { return r.IsEmpty(); });
}

void SpawnPool::Fill(engine::Engine& e, const engine::GameObject& original, engine::Transform* parent,
                     std::size_t count) {
    if (m_Engine != &e || m_Original.Get() != &original || m_Parent.Get() != parent) {
        Clear();
        m_Engine = &e;
        m_Original = engine::Ref<engine::GameObject>(const_cast<engine::GameObject*>(&original));
        m_Parent = engine::Ref<engine::Transform>(parent);
    }
    Purge();
    m_All.reserve(count);
    m_Idle.reserve(count);
    while (m_All.size() < count) {
        engine::GameObject* go = Make();
        if (!go) break;
        m_Idle.emplace_back(go);
    }
}

engine::GameObject* SpawnPool::Make() {
    engine::GameObject* original = m_Original.Get();
    if (!m_Engine || !original) return nullptr;
    engine::Engine& e = *m_Engine;
    // Made and put to sleep in one batch: nothing of the copy wakes before its first take, as
    // nothing of a new copy wakes before it is made.
    e.BeginBatch();
    engine::GameObject& go = e.Instantiate(*original, engine::Vectors::Zero, engine::Quaternions::Identity,
                                           m_Parent.Get());
    go.SetActive(false);
    go.AddComponent<PooledSpawn>().pool = this;
    e.EndBatch();
    // Its colliders and bodies join the physics world at its first take, mid-race.
    if (engine::PhysicsWorld* physics = e.FindSystem<engine::PhysicsWorld>()) physics->KeepRoomFor(go);
    m_All.push_back({&go, engine::Ref<engine::GameObject>(&go)});
    return &go;
}

engine::GameObject* SpawnPool::TakeIdle() {
    if (m_Order == Order::Any) {
        engine::GameObject* go = nullptr;
        while (!go && !m_Idle.empty()) {
            go = m_Idle.back().Get();
            m_Idle.pop_back();
        }
        return go;
    }
    // The first made among the idle ones: m_All keeps the order the copies were made in.
    for (const Copy& c : m_All) {
        engine::GameObject* go = c.ref.Get();
        if (!go) continue;
        const auto at = std::find_if(m_Idle.begin(), m_Idle.end(),
                                     [go](const engine::Ref<engine::GameObject>& r) { return r.Get() == go; });
        if (at == m_Idle.end()) continue;
        m_Idle.erase(at);
        return go;
    }
    m_Idle.clear();  // only handles of destroyed copies were left
    return nullptr;
}

engine::GameObject* SpawnPool::Take(engine::Vec3 position, engine::Quat rotation) {
    engine::GameObject* go = TakeIdle();
    if (!go) {
        Purge();
        go = Make();
        if (!go) return nullptr;
        if (!m_GrowthLogged) {
            engine::Log::Info("{} pool: all {} copies out; made another", m_Name, m_All.size() - 1);
            m_GrowthLogged = true;
        }
    }
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetRotation(rotation);
    go->SetActive(true);
    return go;
}

namespace {

// The copy's root and the components on it take a new generation in their slots: every handle
// to them taken in the life that ended (a box listed by the hub, a follower's callback) reads
// empty from now on, as it would after a destroy. Handles the copy keeps to its own children
// stay good; nothing outside holds one to them in a way a new life would confuse.
void Renew(engine::Object& o) {
    engine::Engine& e = o.GetEngine();
    auto* registry = const_cast<engine::ObjectRegistry*>(engine::RegistryOf(&e));
    registry->Unregister(o);
    registry->Register(e, o);
}

}  // namespace

bool SpawnPool::Release(engine::GameObject& go) {
    auto* tag = go.GetComponent<PooledSpawn>();
    SpawnPool* pool = tag ? tag->pool : nullptr;
    if (!pool || !go.IsAlive()) return false;
    if (!go.ActiveSelf()) return true;  // already back
    go.SetActive(false);
    Renew(go);
    for (const auto& c : go.Components())
        if (c->IsAlive()) Renew(*c);
    for (Copy& c : pool->m_All)
        if (c.object == &go) c.ref = engine::Ref<engine::GameObject>(&go);
    pool->m_Idle.emplace_back(&go);
    return true;
}

void SpawnPool::ReleaseAll() {
    for (std::size_t i = 0; i < m_All.size(); ++i)
        if (engine::GameObject* go = m_All[i].ref.Get()) Release(*go);
}

void SpawnPool::Clear() {
    for (const Copy& c : m_All)
        if (engine::GameObject* go = c.ref.Get()) {
            if (auto* tag = go->GetComponent<PooledSpawn>()) tag->pool = nullptr;
            if (m_Engine) m_Engine->Destroy(*go);
        }
    m_All.clear();
    m_Idle.clear();
}

void Despawn(engine::GameObject& go) {
    if (SpawnPool::Release(go)) return;
    if (go.IsAlive()) go.GetEngine().Destroy(go);
}

void RoomForTheTrack(PathFollower& follower) {
    LevelManager* levels = LevelManager::Instance();
    ILevelGenerator* generator = levels ? levels->LevelGenerator() : nullptr;
    if (generator) follower.AlreadyPassedTubeScenes.reserve(generator->Tubes().size());
}
