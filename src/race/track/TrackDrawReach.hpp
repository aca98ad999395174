#pragma once
// On the race camera: draws only the stretch of track the camera can reach. The ridden slide's
// walls hide every other piece from a camera inside the channel, yet the window would still
// push each of those pieces through its vertex work and depth test, which on a software
// renderer is most of a race frame. So the track's objects are placed along the track (the
// engine's Renderer::Span, in metres from the start, the distance followers measure) and the
// camera's reach (Camera::Reach) follows the racer it watches.
//
// Rules:
// - Every renderer under a placed piece (its wall, the finish pool) spans the piece's stretch of
//   track, a few metres wider at each end. A renderer laid under the generator beside the
//   pieces (the obstacles) spans the stretches of the pieces whose drawn box holds its middle;
//   one that no piece's box holds keeps the whole track. What rides along the track (anything
//   under the generator with a follower: pads, boxes, the gem), the racers and the start and
//   finish scenery are not placed: they move or are few and small, and the view's frustum
//   still culls them.
// - The track is placed again the first frame after it changes (another generator, another
//   count or length of pieces, another count of objects under the generator); when only the
//   count of objects changed, the pieces keep their stretches and only the objects beside them
//   are placed again. Placing walks the renderers in place and keeps its list of pieces, so a
//   pickup or an effect coming or going under the generator mid-race allocates nothing.
// - While the watched racer rides (its follower follows the track) and the camera is inside an
//   open channel (within the tube's radius of the centre line, somewhere on the last
//   kCameraSearchBehind metres up to the follower), the camera reaches from kReachBehind metres
//   behind its follower to kReachAhead ahead. Past that, what lies below both planes from the
//   eye to the channel's two rims (engine::DrawWalls) is hidden; a sight line over a rim may
//   show the rest, so it is drawn.
// - The reach is the whole track within kClosedPieceBehind metres after a closed piece or
//   kClosedPieceAhead before one (the camera looks through the tube's ends past the walls
//   round it), while the racer flies (a jump, a glide), while the camera swings back into the
//   channel after a landing, before the start, after the finish and with no racer to watch: a
//   camera out of the channel sees far.
// - A frame in which the track did not change allocates nothing and writes nothing but the
//   camera's reach; placing changes no scene shape (no activity, no enabling).
#include <cstddef>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Camera.hpp"
#include "race/track/PathFollower.hpp"

class ILevelGenerator;

class TrackDrawReach : public engine::Component {
public:
    // Behind the follower: the camera sits about 7 m behind it and looks ahead.
    static constexpr float kReachBehind = 25;
    // Ahead of the follower: as far as the camera sees down the slide past its bends and drops.
    static constexpr float kReachAhead = 400;
    // Where several places of the channel are walled in, the rims are taken every kWallStep
    // metres between them.
    static constexpr float kWallStep = 8;
    // The riding camera sits about 7 m behind the follower, 2 m over the centre line; it is
    // looked for on the centre line up to twice as far back, a metre at a time.
    static constexpr float kCameraSearchBehind = 14;
    static constexpr float kCameraSearchStep = 1;
    // How far from a closed piece the camera draws the whole track, and the step it looks in.
    static constexpr float kClosedPieceBehind = 20;
    static constexpr float kClosedPieceAhead = 40;
    static constexpr float kClosedPieceStep = 5;
    // How much lower than the rims the walls are taken to end, metres: the rims ahead bend and
    // roll away from the straight lines the walls are reckoned along.
    static constexpr float kRimAllowance = 1.0f;
    // Added at each end of a piece's stretch, for the wall's radius and the sway of a bend.
    static constexpr float kPieceMargin = 5;

    // The camera whose reach this keeps (default: the one on this object when it wakes).
    engine::Ref<engine::Camera> camera;
    // The follower of the racer the camera watches; the race flow sets it with the player.
    engine::Ref<PathFollower> follower;

    void VisitRefs(engine::RefVisitor& visit) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void PlaceTrack(const ILevelGenerator& generator);
    // The centre-line point nearest `eye` of those up to kCameraSearchBehind metres behind the
    // follower's point `followerAt` and within the tube's radius of it; false when the eye is
    // not inside the tube there.
    static bool FindChannel(const TrackQuery& track, float followerAt, engine::Vec3 eye, TrackPoint& out);
    // The walls of the channel from `from` to `to` metres along the track as seen from `eye`,
    // for a wall spanning `arcDegrees` round the bottom.
    static engine::DrawWalls WallsAlong(const TrackQuery& track, float from, float to, float arcDegrees,
                                        engine::Vec3 eye);

    // What the track was when it was placed.
    const ILevelGenerator* m_PlacedGenerator = nullptr;
    int m_PlacedPieces = -1;
    float m_PlacedLength = -1;
    std::size_t m_PlacedObjects = 0;
    // Each placed piece's stretch and drawn box, in track order, kept for the next placing.
    struct PlacedPiece {
        const engine::Transform* piece;
        engine::DrawSpan span;
        engine::Bounds box;
    };
    std::vector<PlacedPiece> m_Pieces;
};
