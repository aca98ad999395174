/*
 * Samples a spline into oriented rings, has MeshBuilder skin them into a tube, and gives the
 * result to a collider on a child object. Rebuild drives it all: it resolves the spline, checks
 * the settings, builds the mesh and then the collider, and returns before touching m_Mesh if
 * either check fails. SampleFrames and BuildMesh are static and work from their arguments alone,
 * so a tube can be made without a component.
 */
#include "engine/spline/TubeGenerator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/MeshCollider.hpp"

namespace engine {

std::vector<TubeFrame> TubeGenerator::SampleFrames(const Spline& spline, float ringSpacing) {
    std::vector<TubeFrame> frames;
    if (spline.SegmentCount() == 0) return frames;
    // Written as a negated comparison so that NaN is replaced along with zero and negative
    // spacings.
    if (!(ringSpacing > 0.0f) || !std::isfinite(ringSpacing)) ringSpacing = kDefaultRingSpacing;
    const float length = spline.Length();
    // At least two rings per segment, so a short but sharply bent segment keeps its shape.
    const std::size_t byLength = static_cast<std::size_t>(std::ceil(length / ringSpacing));
    // The larger demand wins. A 10.5 m spline of 3 segments at 1 m spacing gets 11 spans, so 12
    // rings about 0.95 m apart; a 2 m spline of 3 segments gets 6 spans from the per-segment
    // minimum.
    const std::size_t spans = std::max<std::size_t>({byLength, spline.SegmentCount() * 2, 1});
    frames.reserve(spans + 1);
    SplineSample s;
    for (std::size_t i = 0; i <= spans; ++i) {
        const float p = i == spans ? 1.0f : static_cast<float>(i) / static_cast<float>(spans);
        spline.Evaluate(p, s);
        frames.push_back(TubeFrame{s.position, s.direction, s.up});
    }
    return frames;
}

Mesh TubeGenerator::BuildMesh(const Spline& spline, const TubeSettings& settings, float ringSpacing,
                              const Transform* space) {
    std::vector<TubeFrame> frames = SampleFrames(spline, ringSpacing);
    // Samples arrive in world space. Tangent and up are converted along with the position, or the
    // rings would be tilted against their own centre line on a rotated object.
    if (space) {
        for (TubeFrame& f : frames) {
            f.position = space->InverseTransformPoint(f.position);
            f.tangent = space->InverseTransformDirection(f.tangent);
            f.up = space->InverseTransformDirection(f.up);
        }
    }
    return MeshBuilder::Tube(frames, settings);
}

// An explicitly set spline wins over the one on this object. The component lookup needs an owner,
// so an unattached generator without a reference gets null.
Spline* TubeGenerator::ResolveSpline() const {
    if (Spline* s = m_Spline.Get()) return s;
    return IsAlive() ? GetComponent<Spline>() : nullptr;
}

// Only a bad radius fails the build. Too few sides or a bad ring spacing is corrected in the
// members themselves, so the getters report the values really used afterwards. The checks carry on
// after a bad radius, so one call logs every problem.
bool TubeGenerator::CheckSettings() {
    const char* name = IsAlive() ? Name().c_str() : "(unattached)";
    bool ok = true;
    if (!(m_Settings.radius > 0.0f) || !std::isfinite(m_Settings.radius)) {
        Log::Error("TubeGenerator {}: radius {} cannot make a tube", name, m_Settings.radius);
        ok = false;
    }
    if (m_Settings.sides < 3) {
        Log::Warning("TubeGenerator {}: {} sides is too few, using 3", name, m_Settings.sides);
        m_Settings.sides = 3;
    }
    if (!(m_RingSpacing > 0.0f) || !std::isfinite(m_RingSpacing)) {
        Log::Warning("TubeGenerator {}: ring spacing {} is not a positive length, using {}", name, m_RingSpacing,
                     kDefaultRingSpacing);
        m_RingSpacing = kDefaultRingSpacing;
    }
    return ok;
}

bool TubeGenerator::Rebuild() {
    const char* name = IsAlive() ? Name().c_str() : "(unattached)";
    Spline* spline = ResolveSpline();
    if (!spline || spline->SegmentCount() == 0) {
        Log::Error("TubeGenerator {}: no spline with two or more points to sweep a tube along", name);
        return false;
    }
    if (!CheckSettings()) return false;
    // A new mesh object is made each time instead of changing the old one, because copies of this
    // generator may share the old one and must keep their shape.
    m_Mesh = std::make_shared<const Mesh>(
        BuildMesh(*spline, m_Settings, m_RingSpacing, IsAlive() ? &GetTransform() : nullptr));
    if (m_BuildCollider && IsAlive()) BuildCollider();
    return true;
}

void TubeGenerator::Awake() {
    // A copy of a built template already holds the shared mesh, so waking it costs no sampling.
    if (!m_Mesh) Rebuild();
}

void TubeGenerator::VisitRefs(RefVisitor& visit) {
    visit("m_Spline", m_Spline);
    visit("m_ColliderObject", m_ColliderObject);
}

MeshCollider* TubeGenerator::GetCollider() const {
    GameObject* holder = m_ColliderObject.Get();
    return holder ? holder->GetComponent<MeshCollider>() : nullptr;
}

// Needs an attached generator, which Rebuild checks before calling. The child and its collider
// component are created once and reused by later builds.
void TubeGenerator::BuildCollider() {
    GameObject* holder = m_ColliderObject.Get();
    if (!holder) {
        holder = &GetEngine().CreateObject("TubeCollider", &GetTransform());
        m_ColliderObject = holder;
    }
    // Same space as the mesh: the generator's object.
    Transform& t = holder->GetTransform();
    // Any offset, turn or scale left on the child would move the collision surface away from the
    // mesh, so every build resets all three.
    t.SetLocalPosition(Vectors::Zero);
    t.SetLocalRotation(Quaternions::Identity);
    t.SetLocalScale(Vectors::One);
    holder->SetTag(m_ColliderTag);
    holder->SetLayer(m_ColliderLayer);
    MeshCollider* collider = holder->GetComponent<MeshCollider>();
    if (!collider) collider = &holder->AddComponent<MeshCollider>();
    collider->SetMesh(m_Mesh);
}

}  // namespace engine
