#pragma once
// Object identity and weak handles. Every GameObject and Component has a slot in its engine's
// ObjectRegistry; a Ref<T> holds (slot, generation) and reads empty as soon as the object is
// destroyed (Destroy bumps the generation at once, the memory goes at the end of the frame).
// Game code holds Ref<T>, never an owning raw pointer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
class ObjectRegistry;

class Object {
public:
    Object() = default;
    Object(const Object&) : Object() {}  // a copy is a new object: identity is never copied
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    Engine& GetEngine() const { return *m_Engine; }
    bool IsAlive() const { return m_Engine != nullptr && !m_DestroyRequested; }
    std::uint32_t Slot() const { return m_Slot; }
    std::uint32_t Generation() const { return m_Generation; }

private:
    friend class ObjectRegistry;
    friend class Engine;
    friend class GameObject;
    Engine* m_Engine = nullptr;
    std::uint32_t m_Slot = 0;
    std::uint32_t m_Generation = 0;
    bool m_DestroyRequested = false;
};

// Slot + generation table. A freed slot is reused with a higher generation, so a stale handle
// never finds the new occupant.
class ObjectRegistry {
public:
    void Register(Engine& engine, Object& obj);
    void Unregister(Object& obj);  // handles read empty from now on
    Object* Lookup(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= m_Entries.size()) return nullptr;
        const Entry& e = m_Entries[slot];
        return e.generation == generation ? e.object : nullptr;
    }
    std::size_t LiveCount() const { return m_Live; }

private:
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Entry> m_Entries{Entry{}};  // slot 0 is never used: a default Ref is empty
    std::vector<std::uint32_t> m_Free;
    std::size_t m_Live = 0;
};

// The registry of the engine an object belongs to; defined in Engine.cpp.
const ObjectRegistry* RegistryOf(const Engine* engine);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {  // NOLINT: implicit, so a field takes an object as it is assigned
        if (obj && obj->Object::IsAlive()) {  // qualified: a component may declare its own IsAlive
            m_Engine = &obj->GetEngine();
            m_Slot = obj->Slot();
            m_Generation = obj->Generation();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) requires std::is_convertible_v<U*, T*>
        : m_Engine(other.m_Engine), m_Slot(other.m_Slot), m_Generation(other.m_Generation) {}

    T* Get() const {
        if (!m_Engine) return nullptr;
        Object* o = RegistryOf(m_Engine)->Lookup(m_Slot, m_Generation);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) {
        // Two empty handles are equal, as two destroyed objects both compare equal to none.
        T* pa = a.Get();
        T* pb = b.Get();
        return pa == pb;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;
    Engine* m_Engine = nullptr;
    std::uint32_t m_Slot = 0;
    std::uint32_t m_Generation = 0;
};

}  // namespace engine
