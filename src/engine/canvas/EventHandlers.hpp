#pragma once
// The pointer and selection handler interfaces, and how the event system delivers to them.
// A component takes an event by deriving from the interface. Delivery: an
// event meant for an object goes to its nearest handler, searching from the object
// up through its parents; on that object every active and enabled component that implements
// the interface gets the call, in component order.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/canvas/PointerEventData.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& e) = 0;
};

namespace ExecuteEvents {

template <class I>
bool CanHandle(const GameObject& obj) {
    for (const auto& c : obj.Components())
        if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// Call `f(handler)` on every handler of I on `obj`; true when there was one.
template <class I, class F>
bool Execute(GameObject* obj, F&& f) {
    if (!obj || !obj->IsAlive()) return false;
    // Taken aside first (a handler may add or remove components); the usual few on the stack, so
    // an enter or exit under a held finger does not allocate.
    constexpr std::size_t kOnStack = 8;
    std::array<Ref<Component>, kOnStack> near;
    std::vector<Ref<Component>> more;
    std::size_t count = 0;
    for (const auto& c : obj->Components())
        if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) {
            if (count < kOnStack)
                near[count] = c.get();
            else
                more.emplace_back(c.get());
            ++count;
        }
    auto call = [&](const Ref<Component>& r) {
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) f(*dynamic_cast<I*>(c));
    };
    for (std::size_t i = 0; i < std::min(count, kOnStack); ++i) call(near[i]);
    for (const auto& r : more) call(r);
    return count > 0;
}

// The nearest object from `obj` upwards that handles I.
template <class I>
GameObject* GetEventHandler(GameObject* obj) {
    if (!obj) return nullptr;
    for (Transform* t = &obj->GetTransform(); t; t = t->Parent())
        if (CanHandle<I>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

// Execute on the nearest handler from `obj` upwards; the object that handled it, if any.
template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* obj, F&& f) {
    GameObject* target = GetEventHandler<I>(obj);
    if (target) Execute<I>(target, f);
    return target;
}

}  // namespace ExecuteEvents

}  // namespace engine
