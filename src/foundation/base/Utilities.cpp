/*
 * Turns the transform each frame, scaled by frame time so frame rate doesn't alter the speed.
 */
#include "foundation/base/Utilities.hpp"

#include "engine/core/Transform.hpp"

namespace Nimbari::Visual {

void Rotate::Update() {
    GetTransform().Rotate(eulerAngles * speed * GetEngine().GetTime().DeltaTime());
}

}  // namespace Nimbari::Visual
