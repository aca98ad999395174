#pragma once
// The racer's downward ray answered by the wall of the piece it rides, instead of a query of the
// whole physics world. The piece's wall is a swept ring mesh whose rings sit at even percents of
// its centre line, so the ray from the pivot (on the centre line, across it) can only hit the
// rings around the follower's percent: a few triangles instead of the world's tree. It answers
// only well inside a piece, where no other collider can be nearer; near a piece's ends, off a
// piece's own wall or with an unusual collider it says no, and the caller asks the world. Both
// give the same hit (the same triangles), which the tests check over whole rides.
#include <cstdint>

#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {
class Spline;
class MeshCollider;
class TubeGenerator;
}  // namespace engine
class PathFollower;

class TubeRay {
public:
    // Off: every ray goes to the world (the tests compare the two).
    bool enabled = true;

    bool Cast(const PathFollower* follower, engine::Vec3 origin, engine::Vec3 direction,
              std::uint32_t layerMask, engine::RaycastHit& out);

private:
    bool Resolve(const engine::Spline* spline);

    engine::Ref<engine::Spline> m_Spline;
    engine::Ref<engine::MeshCollider> m_Collider;
    int m_Columns = 0;
};
