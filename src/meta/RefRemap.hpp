#pragma once
// Maps a handle held by a copied component onto the copy of its target (a target outside the
// copied hierarchy maps to itself).
#include <functional>

#include "engine/core/Object.hpp"

namespace Pelmar::Features::Cards {

template <class T>
void Remap(engine::Ref<T>& ref, const std::function<engine::Object*(engine::Object*)>& map) {
    if (T* target = ref.Get()) ref = engine::Ref<T>(static_cast<T*>(map(target)));
}

}  // namespace Pelmar::Features::Cards
