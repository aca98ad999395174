#pragma once
// The racer's downward ray answered by the walls of the pieces it rides, instead of a query of
// the whole physics world. A piece's wall is a swept ring mesh whose rings sit at even percents
// of its centre line, so the ray from the pivot (on the centre line, across it) can only hit the
// few rings around the follower's percent: a handful of triangles instead of the world's tree,
// and no allocation. Near a joint the neighbouring piece's end rings are tried too, and the
// nearer hit wins, as the world's answer would. Both give the same hit (the same triangles): the
// tests check it over whole rides.
//
// When those walls are not hit, the ray has passed over the rim of an open channel: there is no
// wall below the racer, whatever other piece of the track the ray would meet further on (a piece
// below, or the loop of a spiral above), and it says so. Only when it cannot speak for the piece
// (no follower on a track, a piece or neighbour without a wall of its own) does the caller ask
// the world.
//
// The wall seen from its centre line is convex, so a ray from there meets it once: the quad it
// crosses is found from the column of the last hit (a racer turns round the tube by a fraction
// of a column per step), trying that column and its two neighbours first. Only when none of
// them is hit (the first ray, a turn past them, the seam of a closed tube) are all the columns
// of the rows tried, so the answer is the one the whole rows would give.
#include <cstdint>

#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {
class MeshCollider;
}
class PathFollower;
class TubeSceneController;

class TubeRay {
public:
    // Off: every ray goes to the world (the tests and the bench compare the two).
    bool enabled = true;

    enum class Answer {
        Hit,          // `out` holds the hit on the ridden piece's wall or its neighbour's
        NoWall,       // the walls that could lie under the ray were missed: nothing below
        AskTheWorld,  // it cannot speak for the piece
    };
    Answer Ask(const PathFollower* follower, engine::Vec3 origin, engine::Vec3 direction,
               std::uint32_t layerMask, engine::RaycastHit& out);
    // Whether the ridden piece's walls were hit (`out` then holds the hit).
    bool Cast(const PathFollower* follower, engine::Vec3 origin, engine::Vec3 direction,
              std::uint32_t layerMask, engine::RaycastHit& out) {
        return Ask(follower, origin, direction, layerMask, out) == Answer::Hit;
    }

private:
    struct Wall {
        engine::Ref<TubeSceneController> piece;
        engine::Ref<engine::MeshCollider> collider;
        int columns = 0;
        int rows = 0;
        // The wall's world pose, taken once: placed pieces never move (see TrackQuery).
        engine::Vec3 position{0, 0, 0};
        engine::Quat rotation{1, 0, 0, 0};
        engine::Quat inverse{1, 0, 0, 0};
        // The squared reach of a quad's first corner from a ray crossing the quad: its farthest
        // corner, with room for rounding, and never looser than the bound every wall starts from.
        float reachSq = 0;
    };
    // The wall of a piece, from a small cache (a racer touches at most three pieces at a time).
    const Wall* WallOf(TubeSceneController* piece, std::uint32_t layerMask);
    // Nearest hit on segments [first, last] of a wall, if nearer than `best`. With a column hint
    // (-1 for none) the columns around it are tried first; the hint becomes the hit's column.
    bool CastSegments(const Wall& wall, int first, int last, engine::Vec3 origin, engine::Vec3 direction,
                      float& best, engine::RaycastHit& out, int* columnHint = nullptr) const;

    Wall m_Walls[4];
    int m_Next = 0;
    // The column of the last hit on the ridden piece's wall, and that piece.
    const TubeSceneController* m_HintPiece = nullptr;
    int m_HintColumn = -1;
};
