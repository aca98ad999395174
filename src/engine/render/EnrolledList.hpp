#pragma once
// The components of one kind that are currently enabled, for the engine systems that drive them.
#include <cstddef>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

// Enrolled components in enrol order. A pass walks the list by index up to the length it had
// when it began, so a callback may enrol components (they wait for the next pass) or remove
// them (their slot is emptied and skipped, and compacted when the outermost pass ends). Nothing
// is copied or allocated per pass.
template <class T>
class EnrolledList {
public:
    void Add(T& c) {
        for (const auto& r : m_Items)
            if (r.Get() == &c) return;
        m_Items.push_back(Ref<T>(&c));
    }
    void Remove(T& c) {
        for (auto& r : m_Items) {
            T* t = r.Get();
            if (t == nullptr || t == &c) r.Reset();
        }
        if (m_Walking == 0) Compact();
    }
    std::vector<T*> Live() const {
        std::vector<T*> out;
        out.reserve(m_Items.size());
        for (const auto& r : m_Items)
            if (T* t = r.Get()) out.push_back(t);
        return out;
    }
    // The first live component the predicate accepts, or null; nothing is copied.
    template <class P>
    T* FindFirst(P&& accept) const {
        for (const auto& r : m_Items)
            if (T* t = r.Get(); t && accept(static_cast<const T&>(*t))) return t;
        return nullptr;
    }
    template <class F>
    void ForEach(F&& f) {
        ++m_Walking;
        const std::size_t n = m_Items.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* t = m_Items[i].Get()) f(*t);
        if (--m_Walking == 0) Compact();
    }
    bool Contains(const T& c) const {
        for (const auto& r : m_Items)
            if (r.Get() == &c) return true;
        return false;
    }

private:
    void Compact() {
        std::erase_if(m_Items, [](const Ref<T>& r) { return r.IsEmpty(); });
    }
    std::vector<Ref<T>> m_Items;
    int m_Walking = 0;
};

}  // namespace engine
