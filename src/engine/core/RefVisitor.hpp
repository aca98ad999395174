#pragma once
// The object references a component holds, listed once per class in Component::VisitRefs. The
// one list serves every use of them: a copied hierarchy maps them onto the copies, the scene
// dump names their targets, and the clone check holds that no copy points back into its
// template. A class that leaves a reference out of its list leaves its copies pointing at the
// template, so every Ref field a copy takes over (and every list of them) is listed; what a
// copy starts without (the racers touching a racer, say) needs no entry.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

class RefVisitor {
public:
    virtual ~RefVisitor() = default;

    template <class T>
    void operator()(const char* name, Ref<T>& ref) {
        T* now = ref.Get();
        Object* next = Visit(name, now);
        if (next != static_cast<Object*>(now)) ref = Ref<T>(next ? static_cast<T*>(next) : nullptr);
    }
    template <class T>
    void operator()(const char* name, std::vector<Ref<T>>& refs) {
        for (Ref<T>& r : refs) (*this)(name, r);
    }
    template <class T, std::size_t N>
    void operator()(const char* name, std::array<Ref<T>, N>& refs) {
        for (Ref<T>& r : refs) (*this)(name, r);
    }
    template <class T, std::size_t N>
    void operator()(const char* name, Ref<T> (&refs)[N]) {
        for (Ref<T>& r : refs) (*this)(name, r);
    }

protected:
    // `target` is what the field `name` refers to now (null for none or a destroyed object);
    // the answer is what it refers to from now on (the same object to leave it).
    virtual Object* Visit(const char* name, Object* target) = 0;
};

}  // namespace engine
