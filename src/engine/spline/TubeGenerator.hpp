#pragma once
// Sweeps the slide tube along a Spline: the render mesh and the static mesh collider that the
// racers ride on and ray-cast against. Rings are spaced evenly by arc length, at most
// RingSpacing metres apart and at least two per spline segment (so a short, sharp bend keeps its
// shape), the first and last exactly at the spline's ends. Each ring is oriented by the spline's
// direction and up, so the tube's bottom and its uv seam follow the spline's up.
//
// The mesh is built in the local space of the generator's object, so a piece built once keeps
// its tube when it is moved or copied; a copy (Instantiate) shares the template's mesh. The
// collider sits on a child object, "TubeCollider", whose tag and layer the caller chooses: the
// racers tell the tube wall from other colliders by that tag.
//
// Building happens in Rebuild(), and in Awake when nothing was built yet; editing the spline
// later does not rebuild by itself (a template, which never wakes, is built by calling Rebuild).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/mesh/Mesh.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/spline/Spline.hpp"

namespace engine {

class MeshCollider;

class TubeGenerator : public Component {
public:
    static constexpr float kDefaultRingSpacing = 1.0f;

    TubeGenerator() = default;
    TubeGenerator(const TubeGenerator& other) = default;

    // The spline to follow; empty means the Spline on this object.
    Ref<Spline> GetSpline() const { return m_Spline; }
    void SetSpline(Ref<Spline> spline) { m_Spline = spline; }

    const TubeSettings& Settings() const { return m_Settings; }
    void SetSettings(const TubeSettings& settings) { m_Settings = settings; }
    float Radius() const { return m_Settings.radius; }
    void SetRadius(float radius) { m_Settings.radius = radius; }
    int Sides() const { return m_Settings.sides; }
    void SetSides(int sides) { m_Settings.sides = sides; }
    Vec2 UvScale() const { return m_Settings.uvScale; }
    void SetUvScale(Vec2 scale) { m_Settings.uvScale = scale; }
    float RingSpacing() const { return m_RingSpacing; }
    void SetRingSpacing(float metres) { m_RingSpacing = metres; }

    bool BuildsCollider() const { return m_BuildCollider; }
    void SetBuildCollider(bool build) { m_BuildCollider = build; }
    const std::string& ColliderTag() const { return m_ColliderTag; }
    void SetColliderTag(std::string tag) { m_ColliderTag = std::move(tag); }
    int ColliderLayer() const { return m_ColliderLayer; }
    void SetColliderLayer(int layer) { m_ColliderLayer = layer; }

    // Sample the spline and build the mesh and the collider now. False (logged) when there is no
    // spline with two points or more, or the settings cannot make a tube; the old mesh then stays.
    bool Rebuild();

    // The render mesh, in this object's local space; null before the first build.
    std::shared_ptr<const Mesh> GetMesh() const { return m_Mesh; }
    Ref<GameObject> ColliderObject() const { return m_ColliderObject; }
    MeshCollider* GetCollider() const;

    // Rings along a spline, in world space.
    static std::vector<TubeFrame> SampleFrames(const Spline& spline, float ringSpacing = kDefaultRingSpacing);
    // A tube along a spline; with `space`, in that transform's local space, else in world space.
    static Mesh BuildMesh(const Spline& spline, const TubeSettings& settings,
                          float ringSpacing = kDefaultRingSpacing, const Transform* space = nullptr);

    void VisitRefs(RefVisitor& visit) override;
protected:
    void Awake() override;

private:
    Spline* ResolveSpline() const;
    bool CheckSettings();
    void BuildCollider();

    Ref<Spline> m_Spline;
    TubeSettings m_Settings;
    float m_RingSpacing = kDefaultRingSpacing;
    bool m_BuildCollider = true;
    std::string m_ColliderTag = "Untagged";
    int m_ColliderLayer = 0;
    std::shared_ptr<const Mesh> m_Mesh;
    Ref<GameObject> m_ColliderObject;
};

}  // namespace engine
