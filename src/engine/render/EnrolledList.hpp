#pragma once
// The components of one kind that are currently enabled, for the engine systems that drive them.
#include <algorithm>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

// Enrolled components in enrol order. Iteration runs over a snapshot, so a callback may enrol
// or remove components; a component removed during a pass is skipped.
template <class T>
class EnrolledList {
public:
    void Add(T& c) {
        for (const auto& r : m_Items)
            if (r.Get() == &c) return;
        m_Items.push_back(Ref<T>(&c));
    }
    void Remove(T& c) {
        std::erase_if(m_Items, [&](const Ref<T>& r) {
            T* t = r.Get();
            return t == nullptr || t == &c;
        });
    }
    std::vector<T*> Live() const {
        std::vector<T*> out;
        out.reserve(m_Items.size());
        for (const auto& r : m_Items)
            if (T* t = r.Get()) out.push_back(t);
        return out;
    }
    template <class F>
    void ForEach(F&& f) {
        const std::vector<Ref<T>> snapshot = m_Items;
        for (const auto& r : snapshot) {
            T* t = r.Get();
            if (t && Contains(*t)) f(*t);
        }
        std::erase_if(m_Items, [](const Ref<T>& r) { return r.IsEmpty(); });
    }
    bool Contains(const T& c) const {
        return std::any_of(m_Items.begin(), m_Items.end(), [&](const Ref<T>& r) { return r.Get() == &c; });
    }

private:
    std::vector<Ref<T>> m_Items;
};

}  // namespace engine
