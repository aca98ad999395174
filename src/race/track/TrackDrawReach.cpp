#include "race/track/TrackDrawReach.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Renderer.hpp"
#include "race/track/ILevelGenerator.hpp"
#include "race/track/LevelManager.hpp"

void TrackDrawReach::VisitRefs(engine::RefVisitor& visit) {
    visit("camera", camera);
    visit("follower", follower);
}

void TrackDrawReach::Awake() {
    if (!camera) camera = GetGameObject().GetComponent<engine::Camera>();
}

void TrackDrawReach::LateUpdate() {
    engine::Camera* cam = camera.Get();
    if (!cam) return;
    LevelManager* levels = LevelManager::Instance();
    const ILevelGenerator* generator = levels ? levels->LevelGenerator() : nullptr;
    if (!generator) {
        cam->SetReach(engine::DrawSpan::Whole());
        return;
    }
    const TrackQuery& track = generator->Track();
    if (generator != m_PlacedGenerator || track.PieceCount() != m_PlacedPieces ||
        track.TotalLength() != m_PlacedLength ||
        generator->GetTransform().ChildCount() != m_PlacedObjects)
        PlaceTrack(*generator);

    const PathFollower* f = follower.Get();
    const engine::Vec3 eye = cam->GetTransform().Position();
    TrackPoint at;
    if (!f || !f->IsFollowing() || !FindChannel(track, f->FollowerDistancePassed, eye, at)) {
        cam->SetReach(engine::DrawSpan::Whole());
        return;
    }
    const float d = f->FollowerDistancePassed;
    const std::vector<engine::Ref<TubeSceneController>>& tubes =
        const_cast<ILevelGenerator*>(generator)->Tubes();
    // Near a closed piece the camera sees through the tube's ends, past the walls it stands
    // between: the whole track is drawn there.
    float arc = 360;
    for (float ahead = -kClosedPieceBehind; ahead <= kClosedPieceAhead; ahead += kClosedPieceStep) {
        const int i = track.PieceIndexAt(at.distance + ahead);
        const TubeSceneController* piece =
            i >= 0 && i < static_cast<int>(tubes.size()) ? tubes[static_cast<std::size_t>(i)].Get() : nullptr;
        if (piece && piece->drawnArcDegrees >= 360) {
            cam->SetReach(engine::DrawSpan::Whole());
            return;
        }
        if (i == at.pieceIndex && piece) arc = piece->drawnArcDegrees;
    }
    cam->SetReach({d - kReachBehind, d + kReachAhead},
                  WallsAlong(track, at.distance, at.distance, arc, eye));
}

bool TrackDrawReach::FindChannel(const TrackQuery& track, float followerAt, engine::Vec3 eye, TrackPoint& out) {
    TrackPoint p;
    float nearest = std::numeric_limits<float>::infinity();
    for (float back = 0; back <= kCameraSearchBehind; back += kCameraSearchStep) {
        if (!track.Locate(followerAt - back, p)) continue;
        const float away = glm::length(eye - p.position);
        if (away <= p.tubeRadius && away < nearest) {
            nearest = away;
            out = p;
        }
    }
    return nearest <= out.tubeRadius;
}

engine::DrawWalls TrackDrawReach::WallsAlong(const TrackQuery& track, float from, float to, float arcDegrees,
                                             engine::Vec3 eye) {
    // Every kWallStep metres of the stretch, the planes from the eye to the channel's two rims
    // there; the rims are taken kRimAllowance lower than they are, so what shows just over them
    // is drawn.
    engine::DrawWalls walls = engine::DrawWalls::Open();
    const float half = glm::radians(arcDegrees * 0.5f);
    TrackPoint at;
    for (float d = from; d <= to; d += kWallStep) {
        if (!track.Locate(d, at)) continue;
        const engine::Vec3 side = glm::normalize(glm::cross(at.up, at.forward));
        const engine::Vec3 bottom = at.position - at.up * at.tubeRadius;
        for (const float s : {1.0f, -1.0f}) {
            const engine::Vec3 rim = at.position +
                                     at.tubeRadius * (-at.up * std::cos(half) + side * (s * std::sin(half))) -
                                     at.up * kRimAllowance;
            engine::Vec3 normal = glm::cross(at.forward, rim - eye);
            const float len = glm::length(normal);
            // The eye on a rim's line: that rim says nothing of what is hidden.
            if (!(len > 1e-4f)) return engine::DrawWalls::Open();
            normal /= len;
            if (glm::dot(normal, bottom - eye) > 0) normal = -normal;  // the floor is below
            if (!walls.Add(engine::Vec4(normal, -glm::dot(normal, eye)))) return walls;
        }
    }
    return walls;
}

namespace {

// Calls `f` with every renderer on `go` and under it, switched off or not, without gathering
// them into a list (the track is placed again mid-race, when what rides under the generator
// comes and goes).
template <class F>
void ForEachRenderer(const engine::GameObject& go, F&& f) {
    for (const auto& c : go.Components())
        if (c->IsAlive())
            if (auto* r = engine::ComponentAs<engine::Renderer>(c.get())) f(*r);
    for (const engine::Transform* child : go.GetTransform().Children()) ForEachRenderer(child->GetGameObject(), f);
}

}  // namespace

void TrackDrawReach::PlaceTrack(const ILevelGenerator& constGenerator) {
    // The generator's interface hands out its pieces only through a non-const call.
    ILevelGenerator& generator = const_cast<ILevelGenerator&>(constGenerator);
    const TrackQuery& track = generator.Track();
    engine::Transform& root = generator.GetTransform();
    // Only the objects beside the pieces changed (a pickup or an effect came or went under the
    // generator): the pieces keep their stretches.
    const bool piecesSame = m_PlacedGenerator == &constGenerator && m_PlacedPieces == track.PieceCount() &&
                            m_PlacedLength == track.TotalLength();
    m_PlacedGenerator = &constGenerator;
    m_PlacedPieces = track.PieceCount();
    m_PlacedLength = track.TotalLength();
    m_PlacedObjects = root.ChildCount();

    // Each piece's stretch and drawn box, in track order.
    if (!piecesSame) {
        m_Pieces.clear();
        const std::vector<engine::Ref<TubeSceneController>>& tubes = generator.Tubes();
        const int count = std::min(track.PieceCount(), static_cast<int>(tubes.size()));
        for (int i = 0; i < count; ++i) {
            const TubeSceneController* tube = tubes[static_cast<std::size_t>(i)].Get();
            if (!tube) continue;
            const float start = track.PieceStart(i);
            const engine::DrawSpan span{start - kPieceMargin, start + track.PieceLength(i) + kPieceMargin};
            bool hasBox = false;
            engine::Bounds box;
            ForEachRenderer(tube->GetGameObject(), [&](engine::Renderer& r) {
                r.SetSpan(span);
                if (&r.GetGameObject() != &tube->GetGameObject()) return;
                const engine::Bounds b = r.GetBounds();
                if (hasBox) {
                    box.Encapsulate(b.min);
                    box.Encapsulate(b.max);
                } else {
                    box = b;
                    hasBox = true;
                }
            });
            if (hasBox) m_Pieces.push_back({&tube->GetTransform(), span, box});
        }
    }

    // The other objects under the generator (the obstacles) take the pieces they stand in.
    for (const engine::Transform* child : root.Children()) {
        bool isPiece = false;
        for (const PlacedPiece& p : m_Pieces) isPiece = isPiece || p.piece == child;
        // What rides along the track (pads, boxes, the gem) moves from piece to piece.
        if (isPiece || child->GetGameObject().GetComponentInChildren<PathFollower>(true)) continue;
        ForEachRenderer(child->GetGameObject(), [&](engine::Renderer& r) {
            const engine::Vec3 middle = r.GetBounds().Center();
            engine::DrawSpan span{0, 0};
            bool found = false;
            for (const PlacedPiece& p : m_Pieces) {
                if (!p.box.Contains(middle)) continue;
                span = found ? engine::DrawSpan{std::min(span.from, p.span.from), std::max(span.to, p.span.to)}
                             : p.span;
                found = true;
            }
            r.SetSpan(found ? span : engine::DrawSpan::Whole());
        });
    }
}
