#include "race/track/PathFollower.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/TubeSceneController.hpp"

using engine::SplineDirection;

namespace {
// The follower's percent lands exactly on 0 or 1 at a piece's end; this is the engine's float
// comparison, which also accepts a value a rounding step away.
bool AtPercent(float p, float end) {
    return engine::Mathf::Approximately(p, end);
}
}  // namespace

PathFollower::PathFollower(const PathFollower& other)
    : engine::Component(other),
      charController(other.charController),
      splineFollower(other.splineFollower),
      CurrentSplineIndex(other.CurrentSplineIndex),
      deltaPosToMove(other.deltaPosToMove),
      m_LevelGenerator(other.m_LevelGenerator),
      m_PathFallowListener(other.m_PathFallowListener) {}

void PathFollower::VisitRefs(engine::RefVisitor& visit) {
    visit("charController", charController);
    visit("splineFollower", splineFollower);
}

void PathFollower::Awake() {
    if (!splineFollower) splineFollower = GetComponent<engine::SplineFollower>();
    TakeGeneratorFromLevelManager();
}

void PathFollower::Start() {
    if (!m_StartPosRecorded) {
        startPos = GetTransform().Position();
        m_StartPosRecorded = true;
    }
}

void PathFollower::FixedUpdate() {
    if (m_IsFollowing) Follow();
}

void PathFollower::OnDestroy() {
    if (IPathFallowListener* l = GetPathFallowListener()) l->RemoveFollower(this);
}

IPathFollowerRider* PathFollower::Rider() const {
    return dynamic_cast<IPathFollowerRider*>(charController.Get());
}

engine::SplineFollower* PathFollower::Toolkit() {
    if (!splineFollower) splineFollower = GetComponent<engine::SplineFollower>();
    return splineFollower.Get();
}

ILevelGenerator* PathFollower::GetLevelGenerator() const {
    // The follow step and the racer's ray ask in every physics step: the interface is found
    // once per generator, not by a cross-cast each time.
    engine::Component* c = m_LevelGenerator.Get();
    if (c != m_LevelGeneratorSeen) {
        m_LevelGeneratorSeen = c;
        m_LevelGeneratorInterface = dynamic_cast<ILevelGenerator*>(c);
    }
    return c ? m_LevelGeneratorInterface : nullptr;
}

IPathFallowListener* PathFollower::GetPathFallowListener() const {
    return dynamic_cast<IPathFallowListener*>(m_PathFallowListener.Get());
}

void PathFollower::SetLevelGenerator(ILevelGenerator* generator) {
    m_LevelGenerator = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(generator));
    m_LevelGeneratorSeen = nullptr;
}

void PathFollower::SetPathFallowListener(IPathFallowListener* listener) {
    m_PathFallowListener = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(listener));
}

void PathFollower::TakeGeneratorFromLevelManager() {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) return;
    if (!GetLevelGenerator()) SetLevelGenerator(lm->LevelGenerator());
    if (!GetPathFallowListener()) SetPathFallowListener(lm->PathFallowListener());
}

bool PathFollower::AlreadyPassed(const TubeSceneController* tube) const {
    return std::any_of(AlreadyPassedTubeScenes.begin(), AlreadyPassedTubeScenes.end(),
                       [&](const engine::Ref<TubeSceneController>& r) { return r.Get() == tube; });
}

void PathFollower::CountPiecesBefore(int index) {
    AlreadyPassedTubeScenes.clear();
    TotalPassedTubesLength = 0;
    ILevelGenerator* gen = GetLevelGenerator();
    if (!gen) return;
    auto& tubes = gen->Tubes();
    // Room for every piece of the track at once: passing a piece mid-race must not allocate.
    AlreadyPassedTubeScenes.reserve(tubes.size());
    const int n = std::min(index, static_cast<int>(tubes.size()));
    for (int i = 0; i < n; ++i)
        if (tubes[i]) AlreadyPassedTubeScenes.push_back(tubes[i]);
    // The start of each piece was kept when the track was built.
    TotalPassedTubesLength = gen->Track().PieceStart(n);
}

void PathFollower::InitFollower(int index) {
    AlreadyPassedTubeScenes.clear();
    GetTransform().SetPosition(startPos);
    FollowerDistancePassed = 0;
    TakeGeneratorFromLevelManager();
    if (IPathFallowListener* l = GetPathFallowListener()) l->AddFollower(this);
    CurrentSplineIndex = index;
    // The passed length has to match the piece the follower now starts on, or a follower reused
    // from an earlier race would carry that race's length.
    CountPiecesBefore(index);
}

void PathFollower::TakePiece(const TubeSceneController& tube) {
    engine::SplineFollower* sf = Toolkit();
    if (!sf) return;
    sf->SetSpline(tube.splineComputer);
    sf->SetDirection(tube.followDirection);
}

void PathFollower::CheckFollowing360Tube(const TubeSceneController* tube, bool flag) {
    isFollowing360Tube = tube ? tube->is360Tube : flag;
    if (IPathFollowerRider* r = Rider()) r->checkFollowing360Tube(isFollowing360Tube);
}

bool PathFollower::SetFollowOffsetDistance(float offset) {
    // A distance that is not a number would otherwise fall through every comparison and leave
    // the follower counted past the whole track: refuse it and leave the follower as it was.
    if (!std::isfinite(offset)) {
        engine::Log::Warning("PathFollower {}: cannot be placed at distance {}", Name(), offset);
        return false;
    }
    AlreadyPassedTubeScenes.clear();
    TakeGeneratorFromLevelManager();
    // Placement behind the player can come out below the track's start: that is the start.
    offset = std::max(offset, 0.0f);
    ILevelGenerator* gen = GetLevelGenerator();
    if (!gen) return false;
    auto& tubes = gen->Tubes();
    const TrackQuery& track = gen->Track();
    const int i = track.PieceIndexAt(offset);
    if (i < 0 || i >= static_cast<int>(tubes.size())) {
        CountPiecesBefore(static_cast<int>(tubes.size()));
        return false;
    }
    CountPiecesBefore(i);
    TubeSceneController* tube = tubes[i].Get();
    if (!tube) {
        engine::Log::Error("PathFollower {}: piece {} of the track is gone", Name(), i);
        return false;
    }
    CurrentSplineIndex = i;
    TakePiece(*tube);
    CheckFollowing360Tube(tube, false);
    const float length = track.PieceLength(i);
    const float local = length > 0 ? (offset - track.PieceStart(i)) / length : 0;
    if (engine::SplineFollower* sf = Toolkit()) sf->SetPercent(tube->IsForward() ? local : 1 - local);
    return true;
}

void PathFollower::StartFollow() {
    ILevelGenerator* gen = GetLevelGenerator();
    if (!gen) return;
    auto& tubes = gen->Tubes();
    if (CurrentSplineIndex < 0 || CurrentSplineIndex >= static_cast<int>(tubes.size())) return;
    TubeSceneController* tube = tubes[CurrentSplineIndex].Get();
    engine::SplineFollower* sf = Toolkit();
    if (!tube || !sf) {
        engine::Log::Error("PathFollower {} cannot follow piece {}", Name(), CurrentSplineIndex);
        return;
    }
    m_CurrentSplineLength = tube->m_Length;
    TakePiece(*tube);
    sf->SetFollow(true);
    CheckFollowing360Tube(tube, false);
    m_IsFollowing = true;
    Follow();
}

void PathFollower::StopFollow() {
    if (engine::SplineFollower* sf = Toolkit()) sf->SetFollow(false);
    m_IsFollowing = false;
}

void PathFollower::SetSpeed(float speed) {
    if (engine::SplineFollower* sf = Toolkit()) sf->SetSpeed(speed);
}

void PathFollower::Follow() {
    engine::SplineFollower* sf = Toolkit();
    ILevelGenerator* gen = GetLevelGenerator();
    if (!sf || !gen) return;
    auto& tubes = gen->Tubes();
    const int count = static_cast<int>(tubes.size());
    const float p = sf->Percent();
    const float dt = GetEngine().GetTime().FixedDeltaTime();

    currentL = m_CurrentSplineLength * p;
    if (prevSplineIndex == CurrentSplineIndex && dt > 0) currentSpeed = std::fabs(currentL - prevDist) / dt;
    prevDist = currentL;

    const bool inside = CurrentSplineIndex >= 0 && CurrentSplineIndex < count && tubes[CurrentSplineIndex];
    if (inside && tubes[CurrentSplineIndex]->IsForward()) {
        if (AtPercent(p, 1))
            CharReachedSplineEnd();
        else
            FollowerDistancePassed = TotalPassedTubesLength + tubes[CurrentSplineIndex]->m_Length * p;
    } else {
        if (AtPercent(p, 0))
            CharReachedSplineEnd();
        else if (inside)
            FollowerDistancePassed = TotalPassedTubesLength + (1 - p) * tubes[CurrentSplineIndex]->m_Length;
    }

    prevPercent = p;
    if (followerUpdateCallback) followerUpdateCallback();
    prevSplineIndex = CurrentSplineIndex;
}

void PathFollower::CharReachedSplineEnd() {
    engine::SplineFollower* sf = Toolkit();
    ILevelGenerator* gen = GetLevelGenerator();
    if (!sf || !gen) return;
    auto& tubes = gen->Tubes();
    const int count = static_cast<int>(tubes.size());
    if (CurrentSplineIndex >= count) {
        // Already past the last piece: stop again, but the end was reported once already.
        sf->SetFollow(false);
        m_IsFollowing = false;
        return;
    }
    const engine::Spline* oldSpline = sf->GetSpline().Get();
    const float oldLength = oldSpline ? oldSpline->Length() : 0;

    if (CurrentSplineIndex >= 0 && CurrentSplineIndex < count) {
        TubeSceneController* current = tubes[CurrentSplineIndex].Get();
        if (current && !AlreadyPassed(current)) {
            TotalPassedTubesLength += current->m_Length;
            AlreadyPassedTubeScenes.emplace_back(current);
        }
    }

    CurrentSplineIndex += 1;
    if (CurrentSplineIndex >= count) {
        CurrentSplineIndex = count;
        sf->SetFollow(false);
        m_IsFollowing = false;
        if (reachedLastTubeEndCallback) reachedLastTubeEndCallback();
        return;
    }

    TubeSceneController* next = tubes[CurrentSplineIndex].Get();
    if (!next) {
        engine::Log::Error("PathFollower {}: piece {} of the track is gone", Name(), CurrentSplineIndex);
        StopFollow();
        return;
    }
    TakePiece(*next);
    CheckFollowing360Tube(next, false);
    m_CurrentSplineLength = next->m_Length;

    const engine::Spline* newSpline = next->splineComputer.Get();
    const float newLength = newSpline ? newSpline->Length() : 0;
    const float dt = GetEngine().GetTime().FixedDeltaTime();
    float c = newLength > 0 ? (currentSpeed * dt - (oldLength - currentL)) / newLength : 0;
    c = std::clamp(c, 0.0f, 1.0f);
    sf->SetPercent(next->IsForward() ? c : 1 - c);

    TubeSceneController* left = tubes[CurrentSplineIndex - 1].Get();
    if (left && left->isCutTube && Rider()) {
        Rider()->JumpFromCutTube();
        sf->SetFollow(false);
        m_IsFollowing = false;
    }
}

namespace {
struct LandingPoint {
    int index = -1;
    float percent = 0;
    float distance = 0;
};

// One pass of the landing search from piece `from` to the end of the track, sampling every
// `stepMetres` along the direction of travel. A sample is a landing point when it comes just
// after a local minimum of the distance to the body (three samples in at least) and lies within
// `tolerance`. `firstOnly` takes the first such point, else the nearest of them all.
LandingPoint ScanForLanding(const std::vector<engine::Ref<TubeSceneController>>& tubes, engine::Vec3 body,
                            int from, float stepMetres, float tolerance, bool firstOnly) {
    LandingPoint best;
    const int count = static_cast<int>(tubes.size());
    float dPrev = 0;
    int i = 0;
    for (int index = from; index < count; ++index) {
        const TubeSceneController* tube = tubes[index].Get();
        const engine::Spline* spline = tube ? tube->splineComputer.Get() : nullptr;
        if (!spline || spline->Length() <= 0) continue;
        const float step = stepMetres / spline->Length();
        const bool forward = tube->IsForward();
        float q = forward ? 0.0f : 1.0f;
        for (;;) {
            q += forward ? step : -step;
            if (q < 0 || q > 1) break;
            const float d = engine::Vector3f::Distance(body, spline->EvaluatePosition(q));
            if (i >= 3 && d > dPrev && d < tolerance && (best.index < 0 || d < best.distance)) {
                best = {index, q, d};
                if (firstOnly) return best;
            }
            ++i;
            dPrev = d;
        }
    }
    return best;
}
}  // namespace

void PathFollower::FindNearest() {
    ILevelGenerator* gen = GetLevelGenerator();
    engine::SplineFollower* sf = Toolkit();
    IPathFollowerRider* rider = Rider();
    if (!gen || !sf || gen->Tubes().empty()) {
        engine::Log::Warning("PathFollower {}: no track to search", Name());
        if (rider) rider->NearestPositionNotFound();
        return;
    }
    auto& tubes = gen->Tubes();
    const int count = static_cast<int>(tubes.size());
    const engine::Vec3 body = rider ? rider->RiderBodyPosition() : GetTransform().Position();

    // The search only reads the track: it walks piece indices itself and touches the follower
    // once, at the point it finds, so nothing of a follow step (a cut-tube jump, the end
    // callback) can fire in the middle of a landing.
    const int startIndex = std::clamp(CurrentSplineIndex - 2, 0, count - 1);
    findNearestStartSplineIndex = startIndex;
    findNearestStartPercent = tubes[startIndex] && !tubes[startIndex]->IsForward() ? 1.0f : 0.0f;
    findNearestStartComputer =
        tubes[startIndex] ? tubes[startIndex]->splineComputer : engine::Ref<engine::Spline>();

    // The first pass takes the first close point from two pieces back. Each later pass widens
    // the tolerance by 10 m and starts two more pieces back, taking the nearest point it finds
    // rather than the first: a track that passes below itself must not pull a racer onto a piece
    // far from where it flew. The last pass covers the whole track.
    const float stepMetres = deltaPosToMove > 0 ? deltaPosToMove : 0.5f;
    constexpr int kPasses = 10;
    for (int m = 1; m <= kPasses; ++m) {
        const int from = m == kPasses ? 0 : std::max(0, startIndex - 2 * (m - 1));
        const LandingPoint at =
            ScanForLanding(tubes, body, from, stepMetres, 10.0f * static_cast<float>(m), m == 1);
        if (at.index < 0) continue;
        TubeSceneController& tube = *tubes[at.index].Get();
        CurrentSplineIndex = at.index;
        CountPiecesBefore(at.index);
        TakePiece(tube);
        CheckFollowing360Tube(&tube, false);
        m_CurrentSplineLength = tube.m_Length;
        sf->SetPercent(at.percent);
        if (rider) rider->NearestPositionFound();
        return;
    }
    if (rider) rider->NearestPositionNotFound();
}

void PathFollower::Copy(const PathFollower& p) {
    engine::SplineFollower* sf = Toolkit();
    const engine::SplineFollower* other = p.splineFollower.Get();
    isFollowing360Tube = p.isFollowing360Tube;
    if (!sf || !other) return;
    sf->SetSpline(other->GetSpline());
    sf->SetDirection(other->Direction());
    sf->SetPercent(other->Percent());
}
