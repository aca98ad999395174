#pragma once
// The placed track seen as one line measured in metres from the start of the starting piece:
// the question every rider asks ("where is the point 350 m down the track, and which way does
// the tube run there?") and its reverse ("how far along is percent 0.4 of piece 7?").
//
// The generator appends each piece as it places it, so the start distance of every piece is
// written once, at build time, and a query never re-sums lengths. Each piece's centre line is
// also sampled then, every kSampleSpacing metres by arc length (position, direction of travel,
// up): a lookup is a binary search over the piece starts and a blend of two samples, which stays
// within a few centimetres of the spline and well under 100 ns on a 2,000 m track. Pieces do not
// move once placed; one that did would need to be appended again.
//
// Reading it (racers, bots, pads, gems, boxes, obstacles):
//     const TrackQuery* track = LevelManager::Instance()->Track();
//     TrackPoint p;
//     if (track && track->Locate(distance, p)) { ... p.position, p.forward, p.up, p.tubeRadius ... }
//
// Rules:
// - Distances are metres along the chain, the same measure as PathFollower's
//   FollowerDistancePassed. A piece owns [start, start + length); a distance exactly on a joint
//   belongs to the later piece. The end of the track (TotalLength) belongs to the last piece.
// - Locate clamps a finite distance into [0, TotalLength]. A distance that is NaN or infinite is
//   refused: Locate returns false and leaves `out` as it was; PieceIndexAt returns -1.
// - percent is the piece's own spline percent. Forward pieces run from 0 to 1, backward pieces
//   from 1 to 0, so on a backward piece a point 25 % of the way in has percent 0.75.
// - forward is the direction of travel (a backward piece's spline direction turned round); up
//   is perpendicular to it, pointing from the tube's bottom to its centre line.
// - tubeRadius is the radius of the piece's tube (its own value, not a content constant).
// - A piece destroyed behind the generator's back makes queries that land on it fail (false);
//   the rest of the track still answers.
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"

class TubeSceneController;
namespace engine {
class Spline;
}

// One point of the track, in world space.
struct TrackPoint {
    int pieceIndex = -1;  // index into the generator's Tubes()
    float percent = 0;    // spline percent on that piece
    float distance = 0;   // metres from the start of the track
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 forward{0, 0, 1};
    engine::Vec3 up{0, 1, 0};
    float tubeRadius = 0;
};

class TrackQuery {
public:
    static constexpr float kSampleSpacing = 0.5f;  // metres

    // Forget every piece (the generator clears the track).
    void Clear();
    // The next piece of the chain; it starts where the previous one ends.
    void Append(TubeSceneController& piece);

    int PieceCount() const { return static_cast<int>(m_Start.size()); }
    bool Empty() const { return m_Start.empty(); }
    float TotalLength() const { return m_Total; }
    // Metres from the track's start to the start of piece `index`; PieceCount() gives the end of
    // the track, any other index outside it 0.
    float PieceStart(int index) const;
    float PieceLength(int index) const;

    // The piece a distance falls on; -1 for NaN, infinity, an empty track or a distance at or past
    // the end (the follower's rule: there is no piece to ride there). Negative distances are the
    // start.
    int PieceIndexAt(float distance) const;

    // Everything about the point `distance` metres along (see the rules above).
    bool Locate(float distance, TrackPoint& out) const;

    // Back from a point: metres along the track of `percent` on piece `pieceIndex`; false for an
    // index outside the track or a percent that is not finite (percent is clamped to [0, 1]).
    bool DistanceOf(int pieceIndex, float percent, float& out) const;

private:
    struct Piece {
        engine::Ref<engine::Spline> spline;
        float length = 0;
        float radius = 0;
        bool forward = true;
        int firstSample = 0;  // into m_Samples, in the order of travel
        int sampleCount = 0;  // two at least
        float spacing = 0;    // metres between two samples of this piece
    };
    struct Sample {
        engine::Vec3 position, forward, up;
    };
    std::vector<float> m_Start;  // kept apart from m_Pieces so the search walks a dense array
    std::vector<Piece> m_Pieces;
    std::vector<Sample> m_Samples;
    float m_Total = 0;
};
