#pragma once
// A new object under a parent, shown or hidden from the start: the step every builder of the
// game's content repeats for each part of a template.
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

inline GameObject& Child(Engine& e, const char* name, GameObject& parent, bool active = true) {
    GameObject& go = e.CreateObject(name, &parent.GetTransform());
    go.SetActive(active);
    return go;
}

}  // namespace engine
