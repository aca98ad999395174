#pragma once
// Copies of one template made when a race is built and handed out while it runs: the item boxes
// and booster pads a race's timers put on the track come from here, so a race in progress asks
// the heap for no new objects, components, colliders or Bullet shapes. The track generator fills
// its pools as each race is made ready, after the racers, and empties them for the next race:
// copies made then take their place in the frame order after the racers, where copies made
// during the race would be.
//
// A copy waits inactive under the pool's parent. Take() puts one at a pose and activates it: its
// components wake on their first take as a new copy's do, and every take enables them again
// (colliders register afresh, with no trigger occupants; routines are gone, stopped when it was
// put back). What a component keeps from an earlier life (a roll, a follower's distance, a
// placement cache) is set again by its own start-up call (the box's Init, the pad's Init), which
// the spawner makes after every take as it did after every copy.
//
// Despawn() is what ends a spawned object's life wherever that happens (a box at the end of the
// track or taken by the player, a pad past the end, the leftovers of the last race): a pooled
// copy is deactivated and put back, anything else is destroyed. A copy put back reads as gone to
// every handle to its root taken in that life (its root and the root's components take new
// generations), so lists of live boxes drop it as they drop a destroyed one. A copy taken when none waits is
// made on the spot (logged once per pool), so a pool sized too small costs allocations, never a
// missing box.
//
// A pool made with InOrder hands out the idle copy made first: the power-up effects a racer fires
// in turn (a volley of ducks, a pair of sparks) then run their steps in the order they were fired,
// as copies made one after the other would.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Math.hpp"

class SpawnPool;

// The tag on a pooled copy's root: the pool it goes back to.
class PooledSpawn : public engine::Component {
public:
    SpawnPool* pool = nullptr;
};

class SpawnPool {
public:
    enum class Order { Any, InOrder };
    explicit SpawnPool(std::string name, Order order = Order::Any) : m_Name(std::move(name)), m_Order(order) {}
    ~SpawnPool();
    SpawnPool(const SpawnPool&) = delete;
    SpawnPool& operator=(const SpawnPool&) = delete;

    // Makes copies of `original` under `parent` until `count` exist; a different template or
    // parent starts the pool again (the old copies are destroyed).
    void Fill(engine::Engine& e, const engine::GameObject& original, engine::Transform* parent, std::size_t count);
    // An idle copy activated at the world pose; made now when none waits. Null without a template.
    engine::GameObject* Take(engine::Vec3 position, engine::Quat rotation);
    // Every copy that is out comes back.
    void ReleaseAll();
    // Destroys every copy.
    void Clear();

    std::size_t Size() const { return m_All.size(); }
    std::size_t Idle() const { return m_Idle.size(); }
    // Calls `f` with every copy, out or waiting.
    template <class F>
    void ForEachCopy(F&& f) const {
        for (const Copy& c : m_All)
            if (engine::GameObject* go = c.ref.Get()) f(*go);
    }
    // The template the copies are made from; null before the first Fill.
    const engine::GameObject* Template() const { return m_Original.Get(); }

    // Puts a pooled copy back (true); false when `go` came from no pool.
    static bool Release(engine::GameObject& go);

private:
    engine::GameObject* Make();
    void Purge();

    engine::GameObject* TakeIdle();

    std::string m_Name;
    Order m_Order = Order::Any;
    engine::Engine* m_Engine = nullptr;
    engine::Ref<engine::GameObject> m_Original;
    engine::Ref<engine::Transform> m_Parent;
    // Every copy, with the handle of its current life (a copy put back takes a new one).
    struct Copy {
        engine::GameObject* object = nullptr;
        engine::Ref<engine::GameObject> ref;
    };
    std::vector<Copy> m_All;
    std::vector<engine::Ref<engine::GameObject>> m_Idle;
    bool m_GrowthLogged = false;
};

// Ends a spawned object's life: back to its pool, or destroyed when it has none.
void Despawn(engine::GameObject& go);

class PathFollower;
// Gives a copy's follower room for every piece of the current track in its list of passed pieces,
// so a copy made with the race (from OnCloned) rides its first trip without growing it.
void RoomForTheTrack(PathFollower& follower);
