#include "characters/TubeRay.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/TubeGenerator.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/PathFollower.hpp"
#include "race/track/TubeSceneController.hpp"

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
constexpr int kEndSegments = 3;  // segments of a neighbour's end that can lie under a joint
// A quad the ray crosses has its first corner within a quad's diagonal (about 1.4 m on the game's
// tubes) of the ray's line, and ahead of its origin: this cheap test spares the exact one for most
// quads of each ring. Each wall narrows the bound to its own largest quad.
constexpr float kReachSq = 2.0f * 2.0f;
// Room for rounding in the narrowed bound: a ray whose line misses a triangle by a millimetre is
// far outside what the exact test's rounding could let through.
constexpr float kReachSlack = 1e-3f;

// The squared distance from a quad's first corner to its farthest corner, over the whole grid.
float WidestQuadSq(const std::vector<Vec3>& p, int cols, int rows) {
    float widest = 0;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < cols; ++c) {
            const Vec3& v00 = p[static_cast<std::size_t>(r * cols + c)];
            for (const Vec3& v : {p[static_cast<std::size_t>(r * cols + c + 1)],
                                  p[static_cast<std::size_t>((r + 1) * cols + c)],
                                  p[static_cast<std::size_t>((r + 1) * cols + c + 1)]})
                widest = std::max(widest, glm::dot(v - v00, v - v00));
        }
    }
    return widest;
}

// Every racer's ray meets every piece of the track, so a wall's widest quad is found once and
// shared. The meshes are held weakly: one freed with its track never answers for a new one made
// at the same address.
float SharedWidestQuadSq(const std::shared_ptr<const engine::Mesh>& mesh, int cols, int rows) {
    struct Entry {
        std::weak_ptr<const engine::Mesh> mesh;
        float widestSq = 0;
    };
    static Entry s_Entries[64];
    static int s_Next = 0;
    for (const Entry& e : s_Entries)
        if (!e.mesh.owner_before(mesh) && !mesh.owner_before(e.mesh)) return e.widestSq;
    Entry& e = s_Entries[s_Next];
    s_Next = (s_Next + 1) % 64;
    e.mesh = mesh;
    e.widestSq = WidestQuadSq(mesh->positions, cols, rows);
    return e.widestSq;
}
}  // namespace

const TubeRay::Wall* TubeRay::WallOf(TubeSceneController* piece, std::uint32_t layerMask) {
    if (!piece) return nullptr;
    Wall* wall = nullptr;
    for (Wall& w : m_Walls)
        if (w.piece.Get() == piece && w.collider) wall = &w;
    if (!wall) {
        wall = &m_Walls[m_Next];
        m_Next = (m_Next + 1) % 4;
        *wall = Wall{};
        const engine::TubeGenerator* gen = piece->GetComponent<engine::TubeGenerator>();
        engine::MeshCollider* collider = gen ? gen->GetCollider() : nullptr;
        if (!collider || !collider->GetMesh()) return nullptr;
        const int cols = gen->Sides() + 1;
        const int vertices = static_cast<int>(collider->GetMesh()->positions.size());
        const int rows = cols > 1 ? vertices / cols : 0;
        if (rows < kEndSegments + 2 || rows * cols != vertices) return nullptr;
        const engine::Transform& t = collider->GetGameObject().GetTransform();
        const Vec3 scale = t.LossyScale();
        if (std::fabs(scale.x - 1) > 1e-6f || std::fabs(scale.y - 1) > 1e-6f ||
            std::fabs(scale.z - 1) > 1e-6f)
            return nullptr;
        const float reach = std::sqrt(SharedWidestQuadSq(collider->GetMesh(), cols, rows)) + kReachSlack;
        *wall = Wall{engine::Ref<TubeSceneController>(piece),
                     engine::Ref<engine::MeshCollider>(collider),
                     cols,
                     rows,
                     t.Position(),
                     t.Rotation(),
                     engine::Quaternions::Inverse(t.Rotation()),
                     std::min(reach * reach, kReachSq)};
    }
    engine::MeshCollider& collider = *wall->collider;
    const engine::GameObject& holder = collider.GetGameObject();
    if (!collider.IsEnabled() || !holder.ActiveInHierarchy() || collider.IsTrigger()) return nullptr;
    if (!(layerMask & (1u << holder.Layer()))) return nullptr;
    return wall;
}

namespace {
// The nearest triangle a ray crosses among the quads of rows [firstRow, lastRow] and columns
// [firstColumn, lastColumn] of a wall's grid, in the wall's own space.
struct GridHit {
    bool found = false;
    int triangle = -1;
    int column = -1;
    Vec3 a{}, b{}, c{};
};

void CastQuads(const std::vector<Vec3>& p, int cols, int firstRow, int lastRow, int firstColumn,
               int lastColumn, Vec3 o, Vec3 d, float reachSq, float& best, GridHit& hit) {
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const Vec3& v00 = p[static_cast<std::size_t>(r * cols + c)];
            const Vec3 w = v00 - o;
            const float along = glm::dot(w, d);
            if (along < -0.5f || glm::dot(w, w) - along * along > reachSq) continue;
            const Vec3& v01 = p[static_cast<std::size_t>(r * cols + c + 1)];
            const Vec3& v10 = p[static_cast<std::size_t>((r + 1) * cols + c)];
            const Vec3& v11 = p[static_cast<std::size_t>((r + 1) * cols + c + 1)];
            // The mesh's own triangulation of each quad.
            const float t0 = Intersect(o, d, v00, v01, v11);
            if (t0 >= 0 && t0 < best) {
                best = t0;
                hit = GridHit{true, (r * (cols - 1) + c) * 2, c, v00, v01, v11};
            }
            const float t1 = Intersect(o, d, v00, v11, v10);
            if (t1 >= 0 && t1 < best) {
                best = t1;
                hit = GridHit{true, (r * (cols - 1) + c) * 2 + 1, c, v00, v11, v10};
            }
        }
    }
}
}  // namespace

bool TubeRay::CastSegments(const Wall& wall, int first, int last, Vec3 origin, Vec3 direction, float& best,
                           engine::RaycastHit& out, int* columnHint) const {
    engine::MeshCollider& collider = *wall.collider;
    engine::GameObject& holder = collider.GetGameObject();
    const Vec3 o = engine::Quaternions::Rotate(wall.inverse, origin - wall.position);
    const Vec3 d = engine::Quaternions::Rotate(wall.inverse, direction);
    const auto& p = collider.GetMesh()->positions;
    const int cols = wall.columns;
    first = std::max(first, 0);
    last = std::min(last, wall.rows - 2);
    GridHit hit;
    const int lastColumn = cols - 2;
    if (columnHint && *columnHint >= 0 && *columnHint <= lastColumn) {
        // The ray crosses the wall once, so a hit here is the one the whole rows would give.
        CastQuads(p, cols, first, last, std::max(*columnHint - 1, 0), std::min(*columnHint + 1, lastColumn),
                  o, d, wall.reachSq, best, hit);
    }
    if (!hit.found) CastQuads(p, cols, first, last, 0, lastColumn, o, d, wall.reachSq, best, hit);
    if (!hit.found) return false;
    if (columnHint) *columnHint = hit.column;
    Vec3 n = glm::normalize(glm::cross(hit.b - hit.a, hit.c - hit.a));
    if (glm::dot(n, d) > 0) n = -n;  // facing the ray's origin, as the world query reports
    out.point = wall.position + engine::Quaternions::Rotate(wall.rotation, o + d * best);
    out.normal = engine::Quaternions::Rotate(wall.rotation, n);
    out.distance = best;
    out.triangleIndex = hit.triangle;
    out.collider = engine::Ref<engine::Collider>(&collider);
    out.rigidbody = {};
    out.gameObject = engine::Ref<engine::GameObject>(&holder);
    return true;
}

TubeRay::Answer TubeRay::Ask(const PathFollower* follower, Vec3 origin, Vec3 direction, std::uint32_t layerMask,
                             engine::RaycastHit& out) {
    if (!enabled || !follower || !follower->splineFollower) return Answer::AskTheWorld;
    ILevelGenerator* gen = follower->GetLevelGenerator();
    if (!gen) return Answer::AskTheWorld;
    auto& tubes = gen->Tubes();
    const int count = static_cast<int>(tubes.size());
    const int index = follower->CurrentSplineIndex;
    if (index < 0 || index >= count) return Answer::AskTheWorld;
    TubeSceneController* piece = tubes[index].Get();
    const Wall* wall = WallOf(piece, layerMask);
    if (!wall) return Answer::AskTheWorld;

    const int lastSegment = wall->rows - 2;
    const int segment =
        std::clamp(static_cast<int>(follower->splineFollower->Percent() * static_cast<float>(wall->rows - 1)),
                   0, lastSegment);
    float best = engine::PhysicsWorld::MaxRayDistance;
    if (m_HintPiece != piece) {
        m_HintPiece = piece;
        m_HintColumn = -1;
    }
    bool found = CastSegments(*wall, segment - 1, segment + 1, origin, direction, best, out, &m_HintColumn);

    // Near either end of the piece the neighbour's wall may be the nearer one.
    const bool nearZero = segment <= 1, nearOne = segment >= lastSegment - 1;
    if (nearZero || nearOne) {
        // Percent 0 is the entry of a forward piece and the exit of a backward one.
        const bool towardsNext = nearOne == piece->IsForward();
        const int other = index + (towardsNext ? 1 : -1);
        if (other >= 0 && other < count) {
            TubeSceneController* neighbour = tubes[other].Get();
            if (const Wall* w = WallOf(neighbour, layerMask)) {
                // The neighbour's end at the joint: its entry when it comes next, else its exit.
                const bool atZero = towardsNext == neighbour->IsForward();
                const int first = atZero ? 0 : w->rows - 1 - kEndSegments;
                found |= CastSegments(*w, first, first + kEndSegments - 1, origin, direction, best, out);
            } else if (!found) {
                return Answer::AskTheWorld;
            }
        }
    }
    return found ? Answer::Hit : Answer::NoWall;
}
