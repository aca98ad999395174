#include "characters/TubeRay.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/TubeGenerator.hpp"
#include "race/PathFollower.hpp"

using engine::Vec3;

namespace {
// Distance along the ray to the triangle, or a negative value when it misses.
float Intersect(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::fabs(det) < 1e-12f) return -1;
    const float inv = 1 / det;
    const Vec3 s = o - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) return -1;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0 || u + v > 1) return -1;
    return glm::dot(e2, q) * inv;
}
}  // namespace

bool TubeRay::Resolve(const engine::Spline* spline) {
    if (m_Spline.Get() == spline && m_Collider) return true;
    m_Spline = {};
    m_Collider = {};
    if (!spline) return false;
    const engine::TubeGenerator* gen = spline->GetGameObject().GetComponent<engine::TubeGenerator>();
    engine::MeshCollider* collider = gen ? gen->GetCollider() : nullptr;
    if (!collider || !collider->GetMesh()) return false;
    m_Spline = engine::Ref<engine::Spline>(const_cast<engine::Spline*>(spline));
    m_Collider = engine::Ref<engine::MeshCollider>(collider);
    m_Columns = gen->Sides() + 1;
    return true;
}

bool TubeRay::Cast(const PathFollower* follower, Vec3 origin, Vec3 direction, std::uint32_t layerMask,
                   engine::RaycastHit& out) {
    if (!enabled || !follower || !follower->splineFollower) return false;
    const engine::SplineFollower& sf = *follower->splineFollower;
    if (!Resolve(sf.GetSpline().Get())) return false;
    engine::MeshCollider& collider = *m_Collider;
    engine::GameObject& holder = collider.GetGameObject();
    if (!collider.IsEnabled() || !holder.ActiveInHierarchy() || collider.IsTrigger()) return false;
    if (!(layerMask & (1u << holder.Layer()))) return false;
    const engine::Mesh& mesh = *collider.GetMesh();
    const int cols = m_Columns;
    const int rows = cols > 1 ? static_cast<int>(mesh.positions.size()) / cols : 0;
    if (rows < 6 || rows * cols != static_cast<int>(mesh.positions.size())) return false;

    // Only well inside the piece: at its ends the next piece's wall may be the nearer one.
    const int segment = static_cast<int>(sf.Percent() * static_cast<float>(rows - 1));
    if (segment < 2 || segment > rows - 4) return false;

    const engine::Transform& t = holder.GetTransform();
    const Vec3 scale = t.LossyScale();
    if (std::fabs(scale.x - 1) > 1e-6f || std::fabs(scale.y - 1) > 1e-6f || std::fabs(scale.z - 1) > 1e-6f)
        return false;
    const Vec3 o = t.InverseTransformPoint(origin);
    const Vec3 d = t.InverseTransformDirection(direction);

    const auto& p = mesh.positions;
    float best = -1;
    int bestTri = -1;
    Vec3 ba{}, bb{}, bc{};
    for (int r = segment - 1; r <= segment + 1; ++r) {
        for (int c = 0; c + 1 < cols; ++c) {
            const Vec3& v00 = p[static_cast<std::size_t>(r * cols + c)];
            const Vec3& v01 = p[static_cast<std::size_t>(r * cols + c + 1)];
            const Vec3& v10 = p[static_cast<std::size_t>((r + 1) * cols + c)];
            const Vec3& v11 = p[static_cast<std::size_t>((r + 1) * cols + c + 1)];
            // The mesh's own triangulation of each quad.
            const float t0 = Intersect(o, d, v00, v01, v11);
            if (t0 >= 0 && (best < 0 || t0 < best)) {
                best = t0;
                bestTri = (r * (cols - 1) + c) * 2;
                ba = v00, bb = v01, bc = v11;
            }
            const float t1 = Intersect(o, d, v00, v11, v10);
            if (t1 >= 0 && (best < 0 || t1 < best)) {
                best = t1;
                bestTri = (r * (cols - 1) + c) * 2 + 1;
                ba = v00, bb = v11, bc = v10;
            }
        }
    }
    if (best < 0) return false;
    Vec3 n = glm::normalize(glm::cross(bb - ba, bc - ba));
    if (glm::dot(n, d) > 0) n = -n;  // facing the ray's origin, as the world query reports
    out.point = t.TransformPoint(o + d * best);
    out.normal = t.TransformDirection(n);
    out.distance = best;
    out.triangleIndex = bestTri;
    out.collider = engine::Ref<engine::Collider>(&collider);
    out.rigidbody = {};
    out.gameObject = engine::Ref<engine::GameObject>(&holder);
    return true;
}
