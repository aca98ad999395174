/*
 * Chains tube pieces end to end: a piece is measured through its spline, then moved and turned to
 * start where the previous one lets its riders out. SetPosition asks the previous piece for
 * GetLastPointPos and GetLastPointRotation, so pieces have to be placed in track order. The follow
 * direction decides which spline end is the exit. Without a usable spline the getters fall back to
 * the object's own transform. SetPosition and PushDown record a height in targetY, which IsStable
 * compares with the current one.
 */
#include "race/track/TubeSceneController.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/spline/TubeGenerator.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "race/track/ColorManager.hpp"

using engine::Quat;
using engine::Vec3;

void TubeSceneController::Init(const std::function<void(TubeSceneController&)>& callback) {
    Setup();
    if (callback) callback(*this);
}

void TubeSceneController::Setup() {
    if (engine::Spline* s = splineComputer.Get()) {
        // A spline keeps its length current through every edit, and a placed copy is rebuilt
        // where it lands (SetPosition): measuring needs no rebuild of its own.
        m_Length = s->Length();
    } else {
        engine::Log::Error("Tube piece {} has no spline", Name());
        m_Length = 0;
    }
    // Set on both paths: it says that measuring was done, not that a spline was found.
    init = true;
}

void TubeSceneController::SetMaterial(std::shared_ptr<engine::Material> material, bool updateScale) {
    engine::MeshRenderer* r = meshRenderer.Get();
    if (!r || !material) return;
    r->SetSharedMaterial(material);
    if (updateScale) {
        engine::Vec2 scale = material->GetMainTextureScale();
        // Written to the material itself, so everything sharing it sees the new tiling.
        material->SetMainTextureScale({scale.x, 5});
    }
}

Quat TubeSceneController::HeadingOnly(Quat q) {
    // Dropping x and z leaves a turn about y, but not a unit one: normalise it (identity when
    // nothing is left, e.g. a piece ending straight up or down).
    return engine::Quaternions::Normalize(Quat(q.w, 0, q.y, 0));
}

void TubeSceneController::SetPosition(int index, const TubeSceneController* previous) {
    if (engine::MeshRenderer* r = meshRenderer.Get()) {
        if (!fixedMaterial) {
            if (auto m = ColorManager::TubeMaterial()) r->SetSharedMaterial(m);
        }
        if (auto shared = r->SharedMaterial()) {
            engine::Vec2 scale = shared->HasProperty(engine::Material::MainTexture)
                                     ? shared->GetMainTextureScale()
                                     : engine::Vec2{1, 1};
            shared->SetMainTextureScale({scale.x, 5});
        }
    }
    engine::Transform& t = GetTransform();
    if (index == 0 || !previous) {
        t.SetPositionAndRotation(kStartPosition, engine::Quaternions::Identity);
    } else {
        // Only the heading carries over, so a piece after a downhill exit starts upright.
        t.SetPositionAndRotation(previous->GetLastPointPos(), HeadingOnly(previous->GetLastPointRotation()));
    }
    engine::Spline* s = splineComputer.Get();
    if (ABTestLoader* loader = ABTestLoader::Instance(); loader && loader->generalConfig.FixGaps && s)
        s->SetPrecision(0.98f);
    if (!IsForward()) {
        if (auto* gen = GetComponent<engine::TubeGenerator>()) {
            // Negates whatever is set, so a second call on the same piece flips it back: {1, 4.6}
            // becomes {1, -5}, then {1, 5}.
            engine::Vec2 uv = gen->UvScale();
            gen->SetUvScale({uv.x, std::nearbyint(-uv.y)});
        }
    }
    targetY = t.Position().y;
    // Last, so that the rebuild takes in the new transform and precision.
    if (s) s->Rebuild();
}

Vec3 TubeSceneController::GetLastPointPos() const {
    const engine::Spline* s = splineComputer.Get();
    if (!s || s->PointCount() == 0) return GetTransform().Position();
    if (IsForward()) return s->GetPointWorld(s->PointCount() - 1);
    if (useConnector) {
        if (const engine::Transform* c = connectorTransform.Get()) return c->Position();
    }
    return s->GetPointWorld(0);
}

Quat TubeSceneController::GetLastPointRotation() const {
    const engine::Spline* s = splineComputer.Get();
    if (!s || s->PointCount() < 2) return GetTransform().Rotation();
    if (IsForward()) return s->EvaluateRotation(1);
    // At percent 0 the spline faces into the piece, but a backward rider leaves it there, hence
    // the half turn.
    return s->EvaluateRotation(0) * engine::Quaternions::AngleAxis(180, engine::Vectors::Up);
}

namespace {
// A world point written into a spline that may keep its points in its object's space.
void SetWorldPoint(engine::Spline& s, std::size_t index, Vec3 world) {
    if (s.Space() == engine::SplineSpace::Local) world = s.GetTransform().InverseTransformPoint(world);
    s.SetPoint(index, world);
}
}  // namespace

// Ignores follow direction and connector, unlike GetLastPointPos, which returns the exit.
Vec3 TubeSceneController::GetLastPoint() const {
    const engine::Spline* s = splineComputer.Get();
    return s && s->PointCount() > 0 ? s->GetPointWorld(0) : GetTransform().Position();
}

Vec3 TubeSceneController::GetFirstPoint() const {
    const engine::Spline* s = splineComputer.Get();
    return s && s->PointCount() > 0 ? s->GetPointWorld(s->PointCount() - 1) : GetTransform().Position();
}

void TubeSceneController::SetLastPoint(Vec3 world) {
    if (engine::Spline* s = splineComputer.Get(); s && s->PointCount() > 0) SetWorldPoint(*s, 0, world);
}

void TubeSceneController::SetFirstPoint(Vec3 world) {
    if (engine::Spline* s = splineComputer.Get(); s && s->PointCount() > 0)
        SetWorldPoint(*s, s->PointCount() - 1, world);
}

void TubeSceneController::PushDown(float distance) {
    engine::Transform& t = GetTransform();
    // The height before the drop becomes the target: pushed 10 down from 3, the piece sits at -7
    // with targetY 3 and is unstable until raised. A second push before that would take -7 as the
    // target.
    targetY = t.Position().y;
    t.SetPosition(t.Position() - Vec3{0, distance, 0});
    if (engine::Spline* s = splineComputer.Get()) s->SetEnabled(false);
}

bool TubeSceneController::IsStable() const {
    // Exact comparison: whatever moves the piece back has to end on targetY itself, as a near
    // value still counts as unstable.
    return GetTransform().Position().y == targetY;
}

void TubeSceneController::VisitRefs(engine::RefVisitor& visit) {
    visit("splineComputer", splineComputer);
    visit("meshRenderer", meshRenderer);
    visit("connectorTransform", connectorTransform);
}
