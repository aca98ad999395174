#pragma once
// SingletonMB<T>: base of the game's managers. The first T to wake claims its type's slot and
// survives scene loads; a later duplicate removes its whole object at the end of the frame (its
// own Awake work after the base step still runs). Instance() finds the live T by type and never
// creates one.
//
// The slots live in the running engine (SingletonSlots, an engine service), not in statics, so a
// fresh engine starts with every slot empty and nothing survives an engine. A slot holds a weak
// handle: once its manager's object is destroyed the slot reads empty and the next lookup searches
// the loaded scenes again.
//
// A search that finds nothing is remembered until a T is made (its constructor marks the slot),
// so asking for a manager that the running scenes do not hold costs no scan of every object on
// each call. A T found before its Awake stays findable, as a T is marked the moment it exists.
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"

class SingletonSlots {
public:
    explicit SingletonSlots(engine::Engine&) {}

    struct Slot {
        engine::Ref<engine::Component> instance;
        bool knownAbsent = false;  // the last search found none, and no T was made since
        std::mutex lock;           // one per manager class, as the lookups are guarded per type
    };

    Slot& For(std::type_index type) {
        std::lock_guard guard(m_TableLock);
        auto& slot = m_Slots[type];
        if (!slot) slot = std::make_unique<Slot>();
        return *slot;
    }

private:
    std::mutex m_TableLock;
    std::unordered_map<std::type_index, std::unique_ptr<Slot>> m_Slots;
};

template <class T>
class SingletonMB : public engine::Component {
public:
    // The live manager of class T, or null. Searches the loaded scenes (first active T) only
    // while the slot is empty.
    static T* Instance() {
        engine::Engine* current = engine::Engine::Current();
        if (!current) return nullptr;
        SingletonSlots::Slot& slot = current->GetSystem<SingletonSlots>().For(typeid(T));
        std::lock_guard guard(slot.lock);
        if (slot.instance.IsEmpty() && !slot.knownAbsent) {
            slot.instance = engine::Ref<engine::Component>(current->template FindObjectOfType<T>());
            slot.knownAbsent = slot.instance.IsEmpty();
        }
        return static_cast<T*>(slot.instance.Get());
    }

protected:
    SingletonMB() { MarkMade(); }
    SingletonMB(const SingletonMB& other) : engine::Component(other) { MarkMade(); }

    // Overrides call SingletonMB<T>::Awake() first.
    void Awake() override {
        SingletonSlots::Slot& slot = GetEngine().template GetSystem<SingletonSlots>().For(typeid(T));
        std::lock_guard guard(slot.lock);
        engine::Component* held = slot.instance.Get();
        if (!held) {
            slot.instance = engine::Ref<engine::Component>(this);
            GetEngine().DontDestroyOnLoad(GetGameObject());
        } else if (held != this) {
            GetEngine().Destroy(GetGameObject());
        }
        // Else a lookup found this very manager before it woke: it keeps the slot but is not
        // marked to survive scene loads.
    }

    // A T exists now (a template's too): the next lookup searches again.
    static void MarkMade() {
        engine::Engine* current = engine::Engine::Current();
        if (!current) return;
        SingletonSlots::Slot& slot = current->GetSystem<SingletonSlots>().For(typeid(T));
        std::lock_guard guard(slot.lock);
        slot.knownAbsent = false;
    }

    // Whether this component is the one that holds the slot (false on a duplicate being removed).
    bool IsTheInstance() const {
        SingletonSlots::Slot& slot = GetEngine().template GetSystem<SingletonSlots>().For(typeid(T));
        return slot.instance.Get() == this;
    }
};
