/*
 * Builds the riders, floaties and gliders in code, each as one mesh made of coloured primitives.
 * BuildCardModel picks a mesh function by kind; that function fills a Kit with placed parts and
 * returns the finished mesh, or null for a view id it does not know. The template object is
 * created only once the mesh exists, so an unknown id leaves no half-built object. Colours sit in
 * the vertices, and the materials are plain white. The ids are written both in BuiltInCardModels
 * and in the mesh functions, so a new look has to be added in both places.
 */
#include "characters/CardModels.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "characters/HumanoidController.hpp"
#include "characters/TransportBuoy.hpp"
#include "characters/TransportGlider.hpp"
#include "engine/core/ChildObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"

namespace characters {

namespace {

using engine::Color;
using engine::Mesh;
using engine::Vec3;
namespace MB = engine::MeshBuilder;

constexpr float kPi = 3.14159265f;

// ---- a small kit for composing one mesh out of coloured, placed primitives ----

class Kit {
public:
    // Adds `part` scaled, then turned by the Euler angles (degrees), then moved, all in one colour.
    Kit& Add(const Mesh& part, Vec3 position, Color colour, Vec3 scale = {1, 1, 1}, Vec3 euler = {0, 0, 0}) {
        const engine::Quat q = engine::Quaternions::Euler(euler);
        // A copy, because callers pass shared static primitives that must keep their unit shape.
        Mesh m = part;
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            m.positions[i] = position + engine::Quaternions::Rotate(q, m.positions[i] * scale);
            if (i < m.normals.size()) {
                // Needs every scale component to be non-zero. With a scale of {1, 0.4, 1} the
                // normal's y grows 2.5 times before it is normalised, so a flattened part shades
                // as a flatter surface.
                const Vec3 n = m.normals[i] / scale;  // the inverse transpose of a scale
                const float len = glm::length(n);
                m.normals[i] = engine::Quaternions::Rotate(q, len > 0 ? n / len : n);
            }
        }
        m.colors.assign(m.positions.size(), colour);
        Append(m);
        return *this;
    }
    // Colours each vertex of an already placed part by a function of its position.
    Kit& AddPainted(Mesh part, const std::function<Color(Vec3)>& paint) {
        // The part must already stand in its final place: the painter sees the same coordinates
        // that end up in the model, and no transform follows.
        part.colors.resize(part.positions.size());
        for (std::size_t i = 0; i < part.positions.size(); ++i) part.colors[i] = paint(part.positions[i]);
        Append(part);
        return *this;
    }
    // Moves the mesh out, so this is the last call on a Kit; parts added afterwards would not join
    // the model.
    std::shared_ptr<const Mesh> Build() {
        m_Mesh.RecalculateBounds();
        return std::make_shared<const Mesh>(std::move(m_Mesh));
    }

private:
    // Mesh::Append without its bounds, which would walk the whole model again for each of its
    // dozens of parts: Build finds them once, over the same points.
    void Append(const Mesh& part) {
        // Both counts are taken before anything grows, since the merges and the index shift below
        // rely on the old size.
        const std::size_t base = m_Mesh.positions.size();
        const std::size_t total = base + part.positions.size();
        // Keeps each optional stream as long as the positions. If the model has 10 vertices
        // without uvs and a part brings 4 with uvs, the stream is first padded to 10 with `fill`,
        // then gets the 4, ending at 14. A part whose stream is missing or of another length gets
        // `fill` for all its vertices.
        auto merge = [&](auto& mine, const auto& theirs, auto fill) {
            // A stream that neither side has stays empty instead of being filled with defaults.
            if (mine.empty() && theirs.empty()) return;
            mine.resize(base, fill);
            if (theirs.size() == part.positions.size()) mine.insert(mine.end(), theirs.begin(), theirs.end());
            mine.resize(total, fill);
        };
        merge(m_Mesh.normals, part.normals, Vec3{0, 1, 0});
        merge(m_Mesh.uvs, part.uvs, engine::Vec2{0, 0});
        merge(m_Mesh.colors, part.colors, Color{});
        m_Mesh.positions.insert(m_Mesh.positions.end(), part.positions.begin(), part.positions.end());
        // Part indices count from the part's own first vertex: index 2 in a part added after 100
        // vertices becomes 102.
        for (std::uint32_t i : part.indices) m_Mesh.indices.push_back(static_cast<std::uint32_t>(base + i));
    }

    Mesh m_Mesh;
};

// Built on first use and then shared. The radius is 1, so the scale given to AddBall reads as
// half-extents.
const Mesh& Ball() {
    static const Mesh m = MB::Sphere(1, 14, 9);
    return m;
}
// Small parts (eyes, buttons, beads) need few facets.
const Mesh& Bead() {
    static const Mesh m = MB::Sphere(1, 8, 5);
    return m;
}
// The edge is 1, so a scale gives full edge lengths, unlike the half-extents of a ball.
const Mesh& Cube() {
    static const Mesh m = MB::Box({1, 1, 1});
    return m;
}
const Mesh& Rod() {  // a unit cylinder along y: radius 1, height 1
    static const Mesh m = MB::Cylinder(1, 1, 12);
    return m;
}

// Made to measure on each call: stretching one shared capsule to another height would distort its
// round ends.
Mesh Capsule(float radius, float height) {
    return MB::Capsule(radius, height, 14, 5);
}

// A cone along y, base radius 1 at y 0, tip at y 1.
Mesh Cone(int sides = 12) {
    Mesh m;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vec3 p0{std::cos(a0), 0, std::sin(a0)}, p1{std::cos(a1), 0, std::sin(a1)}, tip{0, 1, 0};
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        // Each side has six vertices of its own, three for the slope and three for its slice of
        // the base, so that the two can carry different normals. Twelve sides make 72 vertices and
        // 72 indices.
        m.positions.insert(m.positions.end(), {p0, tip, p1, p0, p1, Vec3{0, 0, 0}});
        // One normal for the whole facet, taken at its middle angle and tilted upwards, gives flat
        // shading with a visible edge between sides.
        const Vec3 side = glm::normalize(Vec3{std::cos((a0 + a1) / 2), 0.5f, std::sin((a0 + a1) / 2)});
        m.normals.insert(m.normals.end(), {side, side, side, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}});
        for (std::uint32_t k = 0; k < 6; ++k) m.indices.push_back(base + k);
    }
    m.uvs.assign(m.positions.size(), {0, 0});
    return m;
}

// A flat polygon fan (drawn from both sides): triangles from `hub` to each edge of `outline`.
Mesh Fan(Vec3 hub, const std::vector<Vec3>& outline) {
    Mesh m;
    // N outline points give N - 1 triangles. The last point is not joined to the first, so a
    // closed shape has to repeat its first point; fewer than two points give an empty mesh.
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const Vec3 a = hub, b = outline[i], c = outline[i + 1];
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A triangle without area has no normal of its own, and dividing by its zero length would
        // put NaN into the mesh, so it gets straight up.
        n = len > 0 ? n / len : Vec3{0, 1, 0};
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(), {a, b, c});
        m.normals.insert(m.normals.end(), {n, n, n});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    m.uvs.assign(m.positions.size(), {0, 0});
    return m;
}

// A ring lying flat round the origin (the floatie's inflatable).
Mesh Torus(float ringRadius, float tubeRadius) {
    std::vector<engine::TubeFrame> frames;
    constexpr int kSteps = 32;
    // Runs to kSteps inclusive: 33 frames, the last on top of the first, which closes the ring.
    for (int i = 0; i <= kSteps; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kSteps;
        frames.push_back(
            {{ringRadius * std::cos(a), 0, ringRadius * std::sin(a)}, {-std::sin(a), 0, std::cos(a)}, {0, 1, 0}});
    }
    engine::TubeSettings ring;
    ring.radius = tubeRadius;
    ring.sides = 12;
    return MB::Tube(frames, ring);
}

// A tube through the points, for necks and snorkels.
Mesh Bend(const std::vector<Vec3>& points, float radius) {
    std::vector<engine::TubeFrame> frames;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Neighbours are clamped at the ends. An inner point takes its direction from the points
        // on both sides, which smooths the bend, while the first and last use their single
        // segment.
        const Vec3 next = points[std::min(i + 1, points.size() - 1)];
        const Vec3 prev = points[i == 0 ? 0 : i - 1];
        // The fixed x axis serves as the frame's second direction, so the path should stay clear
        // of running along x. The flamingo's neck keeps to x = 0 and is square to it everywhere.
        frames.push_back({points[i], next - prev, {1, 0, 0}});
    }
    engine::TubeSettings s;
    s.radius = radius;
    s.sides = 10;
    return MB::Tube(frames, s);
}

// A sphere scaled to `scale`, with facets for its size.
void AddBall(Kit& kit, Vec3 position, Color colour, Vec3 scale, Vec3 euler = {0, 0, 0}) {
    // The largest axis decides, so a thin but long part still gets the finer sphere: the surfboard
    // at {0.22, 0.78, 0.05} uses Ball, a button of 0.035 uses Bead.
    const float size = std::max({scale.x, scale.y, scale.z});
    kit.Add(size < 0.08f ? Bead() : Ball(), position, colour, scale, euler);
}

// A canopy: a shallow dome of `panels` wedges, each coloured in turn from `colours`.
void AddCanopy(Kit& kit, Vec3 centre, float radius, float height, const std::vector<Color>& colours, int panels) {
    constexpr int kRings = 5;
    // Each wedge is a mesh of its own, so neighbours share no vertices and their colours meet in a
    // hard line.
    for (int p = 0; p < panels; ++p) {
        Mesh m;
        const float a0 = 2 * kPi * static_cast<float>(p) / static_cast<float>(panels);
        const float a1 = 2 * kPi * static_cast<float>(p + 1) / static_cast<float>(panels);
        auto at = [&](float a, float t) {  // t: 0 at the top, 1 at the rim
            // A quarter ellipse: t = 0 gives the top at `height` above `centre`, t = 1 gives the
            // rim at full radius, level with `centre`.
            const float r = radius * std::sin(t * kPi / 2);
            return centre + Vec3{r * std::cos(a), height * std::cos(t * kPi / 2), r * std::sin(a)};
        };
        for (int k = 0; k < kRings; ++k) {
            const float t0 = static_cast<float>(k) / kRings, t1 = static_cast<float>(k + 1) / kRings;
            // In the first ring both upper corners fall on the top point, so that quad is really
            // one triangle and its second triangle has no area.
            const Vec3 q[4] = {at(a0, t0), at(a0, t1), at(a1, t1), at(a1, t0)};
            // The normal points away from a spot `height` below the centre, not from the centre
            // itself. Being built from positions and not from a cross product, it also holds for
            // the collapsed quads at the top.
            const Vec3 n = glm::normalize((q[0] + q[1] + q[2] + q[3]) * 0.25f - (centre - Vec3{0, height, 0}));
            const auto base = static_cast<std::uint32_t>(m.positions.size());
            m.positions.insert(m.positions.end(), {q[0], q[1], q[2], q[3]});
            m.normals.insert(m.normals.end(), {n, n, n, n});
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        m.uvs.assign(m.positions.size(), {0, 0});
        // `colours` must not be empty, as its size is the divisor. With 12 panels and 6 colours,
        // panels 0 and 6 match and lie opposite each other.
        const Color c = colours[static_cast<std::size_t>(p) % colours.size()];
        kit.AddPainted(std::move(m), [c](Vec3) { return c; });
    }
}

// A rod between two points.
void AddRod(Kit& kit, Vec3 from, Vec3 to, float radius, Color colour) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // Two equal points give no direction to turn the rod to, and the division below would fail, so
    // nothing is added.
    if (len <= 0) return;
    const engine::Quat q = engine::Quaternions::FromToRotation({0, 1, 0}, d / len);
    Mesh m = Rod();
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        // The shared rod is centred on the origin, so it is stretched to `len`, turned from y to
        // the wanted direction and moved to the midpoint.
        m.positions[i] = (from + to) * 0.5f + engine::Quaternions::Rotate(q, m.positions[i] * Vec3{radius, len, radius});
        // Turning alone is enough here: side normals lie in x and z, which scale alike, and cap
        // normals lie along y, so the stretch does not change their direction.
        m.normals[i] = engine::Quaternions::Rotate(q, m.normals[i]);
    }
    kit.AddPainted(std::move(m), [colour](Vec3) { return colour; });
}

// White as the main colour leaves the vertex colours to decide the look. Each call creates a new
// material.
std::shared_ptr<engine::Material> White(const std::string& name) {
    auto m = engine::Material::Create(name);
    m->SetMainColor({1, 1, 1, 1});
    return m;
}

// ---- riders ----

constexpr Color kBlack{0.06f, 0.06f, 0.08f, 1};
constexpr Color kWhite{0.97f, 0.97f, 0.97f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.15f, 1};

// RiderMesh fills this in, AddBody reads the proportions and BuildRider reads headTop. A look that
// leaves out the last three values, like the rookie's, keeps the defaults.
struct RiderLook {
    Color skin, torso;
    float girth = 1, height = 1;  // torso proportions
    float headTop = 1.1f;         // where the crown sits
};

// The body every rider shares: torso, arms resting on the ring, hands, head and eyes.
void AddBody(Kit& kit, const RiderLook& look) {
    const float r = 0.26f * look.girth, h = 0.8f * look.height;
    // Half the extra height goes into the centre, so a taller torso grows upwards from the same
    // base. The surfer's 1.1 gives h = 0.88 and a centre at 0.34.
    kit.Add(Capsule(r, h), {0, 0.3f + (h - 0.8f) / 2, 0}, look.torso);
    // Shoulders and head rise by the full extra height: for the surfer the shoulders go from 0.58
    // to 0.66 and the head from 0.88 to 0.96.
    const float shoulder = 0.3f + (h - 0.8f) + 0.28f;
    for (float side : {-1.0f, 1.0f}) {
        // Arms and hands are placed from the torso radius, so a wider girth pushes them outwards
        // instead of burying them. `side` mirrors both the offset and the tilt.
        kit.Add(Capsule(0.085f, 0.5f), {side * (r + 0.08f), shoulder - 0.2f, 0.03f}, look.torso, {1, 1, 1},
                {0, 0, side * 28});
        AddBall(kit, {side * (r + 0.2f), shoulder - 0.43f, 0.06f}, look.skin, Vec3{0.085f});
    }
    const float headY = 0.88f + (h - 0.8f);
    AddBall(kit, {0, headY, 0}, look.skin, Vec3{0.2f});
    for (float side : {-1.0f, 1.0f}) AddBall(kit, {side * 0.07f, headY + 0.03f, 0.175f}, kBlack, Vec3{0.03f});
}

std::shared_ptr<const Mesh> RiderMesh(std::string_view viewId, RiderLook& look) {
    // Each branch sets `look` before AddBody, which reads it. Hair, hats and gear use fixed
    // coordinates that fit that look's proportions, so changing girth or height moves the body but
    // not its accessories, and headTop must be adjusted by hand too. For an unknown id `look`
    // stays as the caller passed it.
    Kit kit;
    if (viewId == "char_rookie") {
        look = {{1.0f, 0.82f, 0.68f, 1}, {0.1f, 0.68f, 0.72f, 1}};
        AddBody(kit, look);
        // Short brown hair and a yellow stripe across the rash guard.
        AddBall(kit, {0, 0.96f, -0.02f}, {0.42f, 0.26f, 0.12f, 1}, {0.215f, 0.13f, 0.215f});
        // The radius of 0.265 is just above the torso's 0.26, so the stripe shows as a thin band
        // instead of fighting with the surface beneath.
        kit.Add(Capsule(0.265f, 0.2f), {0, 0.42f, 0}, {1.0f, 0.85f, 0.2f, 1}, {1, 0.4f, 1});
    } else if (viewId == "char_surfer") {
        look = {{0.86f, 0.62f, 0.44f, 1}, {1.0f, 0.55f, 0.12f, 1}, 0.9f, 1.1f, 1.2f};
        AddBody(kit, look);
        // Long blond hair, black shades and a red surfboard strapped to the back.
        AddBall(kit, {0, 1.05f, -0.03f}, {1.0f, 0.86f, 0.32f, 1}, {0.235f, 0.16f, 0.24f});
        AddBall(kit, {0, 0.9f, -0.16f}, {1.0f, 0.86f, 0.32f, 1}, {0.17f, 0.22f, 0.09f});
        kit.Add(Cube(), {0, 1.0f, 0.19f}, kBlack, {0.32f, 0.07f, 0.05f});
        AddBall(kit, {0, 0.62f, -0.33f}, {0.9f, 0.14f, 0.2f, 1}, {0.22f, 0.78f, 0.05f});
        // The board reaches back to z = -0.38 and this stripe to -0.385, so it stands out slightly
        // along the board's middle.
        kit.Add(Cube(), {0, 0.62f, -0.375f}, kWhite, {0.05f, 1.3f, 0.02f});
    } else if (viewId == "char_lifeguard") {
        look = {{0.95f, 0.74f, 0.58f, 1}, {0.9f, 0.12f, 0.12f, 1}, 1.05f, 1.0f, 1.12f};
        AddBody(kit, look);
        // A yellow cap with a visor and a white cross on the back.
        AddBall(kit, {0, 0.97f, 0}, {1.0f, 0.84f, 0.08f, 1}, {0.215f, 0.12f, 0.215f});
        kit.Add(Cube(), {0, 0.95f, 0.22f}, {1.0f, 0.84f, 0.08f, 1}, {0.3f, 0.025f, 0.16f});
        kit.Add(Cube(), {0, 0.46f, -0.28f}, kWhite, {0.26f, 0.07f, 0.03f});
        kit.Add(Cube(), {0, 0.46f, -0.28f}, kWhite, {0.07f, 0.26f, 0.03f});
    } else if (viewId == "char_diver") {
        look = {{1.0f, 0.8f, 0.66f, 1}, {0.1f, 0.12f, 0.22f, 1}, 1.0f, 1.0f, 1.22f};
        AddBody(kit, look);
        // A hood, a mask, a snorkel and a yellow air tank on the back.
        AddBall(kit, {0, 0.9f, -0.035f}, {0.1f, 0.12f, 0.22f, 1}, {0.215f, 0.215f, 0.2f});
        kit.Add(Cube(), {0, 0.92f, 0.17f}, {0.05f, 0.75f, 0.8f, 1}, {0.34f, 0.15f, 0.08f});
        // The mask's front face is at z = 0.21 and the glass ends at 0.217, which keeps the pane
        // visible in front of the frame.
        kit.Add(Cube(), {0, 0.92f, 0.212f}, {0.7f, 0.92f, 1.0f, 1}, {0.27f, 0.1f, 0.01f});
        AddRod(kit, {0.2f, 0.85f, 0.08f}, {0.22f, 1.2f, 0.02f}, 0.03f, {1.0f, 0.85f, 0.1f, 1});
        kit.Add(Rod(), {0, 0.45f, -0.34f}, {1.0f, 0.82f, 0.1f, 1}, {0.13f, 0.62f, 0.13f});
        kit.Add(Rod(), {0, 0.8f, -0.34f}, {0.6f, 0.62f, 0.66f, 1}, {0.05f, 0.1f, 0.05f});
    } else if (viewId == "char_captain") {
        look = {{0.98f, 0.78f, 0.64f, 1}, kWhite, 1.22f, 0.95f, 1.3f};
        AddBody(kit, look);
        // A grey beard, gold buttons and shoulder boards, and a navy cap with a white top.
        AddBall(kit, {0, 0.79f, 0.09f}, {0.78f, 0.78f, 0.8f, 1}, {0.17f, 0.14f, 0.13f});
        for (float y : {0.5f, 0.36f}) AddBall(kit, {0, y, 0.315f}, kGold, Vec3{0.035f});
        for (float side : {-1.0f, 1.0f}) kit.Add(Cube(), {side * 0.24f, 0.62f, 0}, kGold, {0.16f, 0.04f, 0.14f});
        kit.Add(Rod(), {0, 1.03f, 0}, {0.1f, 0.14f, 0.3f, 1}, {0.205f, 0.12f, 0.205f});
        kit.Add(Rod(), {0, 1.12f, 0.01f}, kWhite, {0.235f, 0.07f, 0.235f});
        kit.Add(Cube(), {0, 1.0f, 0.2f}, kBlack, {0.3f, 0.02f, 0.15f});
        AddBall(kit, {0, 1.06f, 0.2f}, kGold, Vec3{0.04f});
    } else {
        return nullptr;
    }
    return kit.Build();
}

// The leader's crown: a gold band with five points.
std::shared_ptr<const Mesh> CrownMesh() {
    Kit kit;
    kit.Add(Rod(), {0, 0.04f, 0}, kGold, {0.15f, 0.09f, 0.15f});
    static const Mesh cone = Cone();
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 5;
        // The points start at y 0.08, just under the band's top edge at 0.085, so no gap shows.
        // Each tip ends at 0.2, inside the red bead centred at 0.21.
        kit.Add(cone, {0.13f * std::cos(a), 0.08f, 0.13f * std::sin(a)}, kGold, {0.045f, 0.12f, 0.045f});
        AddBall(kit, {0.13f * std::cos(a), 0.21f, 0.13f * std::sin(a)}, {0.95f, 0.2f, 0.3f, 1}, Vec3{0.022f});
    }
    return kit.Build();
}

// Puts the animator and the HumanoidController on the root, with the body mesh and the crown on
// children. The controller's pointers are wired here, so it must be given the animator, the crown
// and the head stars before the template is used.
engine::GameObject& BuildRider(engine::Engine& e, const std::string& name, std::shared_ptr<const Mesh> mesh,
                               const RiderLook& look) {
    engine::GameObject& skin = e.CreateTemplate(name);
    engine::GameObject& body = Child(e, "Body", skin);
    auto& renderer = body.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(White("Rider"));
    auto& animator = skin.AddComponent<engine::Animator>();
    animator.SetController(HumanoidController::VocabularyController());
    auto& humanoid = skin.AddComponent<HumanoidController>();
    humanoid.animator = &animator;
    engine::GameObject& crown = Child(e, "Crown", skin, false);
    // The crown's height comes from the look, so that it clears hair and hats: the rookie's hair
    // ends at 1.09 and headTop is 1.1, the captain's cap ends at 1.155 and headTop is 1.3.
    crown.GetTransform().SetLocalPosition({0, look.headTop, 0});
    auto& crownRenderer = crown.AddComponent<engine::MeshRenderer>();
    crownRenderer.SetMesh(CrownMesh());
    crownRenderer.SetSharedMaterial(White("Crown"));
    humanoid.Crown = &crown;
    humanoid.HeadStarEffects = &Child(e, "HeadStars", skin, false);
    return skin;
}

// ---- floaties ----

constexpr float kRing = 0.5f, kTube = 0.22f;

std::shared_ptr<const Mesh> FloatieMesh(std::string_view viewId) {
    Kit kit;
    if (viewId == "floatie_ring") {
        // The classic red and white lifebuoy.
        kit.AddPainted(Torus(kRing, kTube), [](Vec3 p) {
            // atan2 gives -pi to pi; adding pi makes it 0 to 2 pi, which is cut into eight sectors
            // of 45 degrees. A point at 60 degrees becomes 240, falls in sector 5 and is red. The
            // ring's 32 steps put four in each stripe.
            const float a = std::atan2(p.z, p.x) + kPi;
            const int stripe = static_cast<int>(a / (2 * kPi) * 8) % 2;
            return stripe ? Color{0.92f, 0.14f, 0.14f, 1} : kWhite;
        });
    } else if (viewId == "floatie_duck") {
        const Color yellow{1.0f, 0.84f, 0.1f, 1}, orange{1.0f, 0.5f, 0.05f, 1};
        kit.Add(Torus(kRing, kTube), {0, 0, 0}, yellow);
        AddBall(kit, {0, 0.2f, 0.6f}, yellow, {0.15f, 0.2f, 0.15f});
        AddBall(kit, {0, 0.44f, 0.63f}, yellow, Vec3{0.21f});
        AddBall(kit, {0, 0.41f, 0.85f}, orange, {0.11f, 0.05f, 0.15f});
        for (float side : {-1.0f, 1.0f}) AddBall(kit, {side * 0.1f, 0.52f, 0.79f}, kBlack, Vec3{0.035f});
        AddBall(kit, {0, 0.2f, -0.68f}, yellow, {0.13f, 0.08f, 0.2f}, {-35, 0, 0});
    } else if (viewId == "floatie_flamingo") {
        const Color pink{1.0f, 0.45f, 0.66f, 1};
        kit.Add(Torus(kRing, 0.2f), {0, 0, 0}, pink);
        // The neck's points are already in model coordinates, so the part is added at the origin
        // without scale or turn.
        kit.Add(Bend({{0, 0.05f, 0.6f}, {0, 0.4f, 0.76f}, {0, 0.72f, 0.62f}, {0, 0.98f, 0.6f}, {0, 1.16f, 0.7f}}, 0.075f),
                {0, 0, 0}, pink);
        AddBall(kit, {0, 1.18f, 0.76f}, pink, Vec3{0.12f});
        AddBall(kit, {0, 1.12f, 0.9f}, {0.98f, 0.92f, 0.86f, 1}, {0.05f, 0.05f, 0.11f}, {25, 0, 0});
        AddBall(kit, {0, 1.07f, 0.98f}, kBlack, {0.035f, 0.035f, 0.06f}, {25, 0, 0});
        for (float side : {-1.0f, 1.0f}) AddBall(kit, {side * 0.09f, 1.22f, 0.82f}, kBlack, Vec3{0.025f});
        for (float side : {-1.0f, 0.0f, 1.0f})
            AddBall(kit, {side * 0.12f, 0.22f, -0.66f}, pink, {0.08f, 0.05f, 0.22f}, {-30, side * 20, 0});
    } else if (viewId == "floatie_whale") {
        const Color blue{0.18f, 0.45f, 0.88f, 1}, belly{0.85f, 0.93f, 1.0f, 1};
        kit.Add(Torus(0.52f, 0.25f), {0, 0, 0}, blue);
        AddBall(kit, {0, 0.16f, 0.7f}, blue, {0.33f, 0.27f, 0.36f});
        AddBall(kit, {0, 0.04f, 0.8f}, belly, {0.27f, 0.16f, 0.28f});
        for (float side : {-1.0f, 1.0f}) {
            AddBall(kit, {side * 0.22f, 0.28f, 0.9f}, kWhite, Vec3{0.06f});
            AddBall(kit, {side * 0.24f, 0.29f, 0.94f}, kBlack, Vec3{0.03f});
            // Yaw and roll change sign with `side` along with the offset; leaving one out would
            // make the two flukes lean the same way.
            AddBall(kit, {side * 0.2f, 0.3f, -1.0f}, blue, {0.28f, 0.045f, 0.13f}, {0, side * -20, side * 25});
        }
        AddBall(kit, {0, 0.2f, -0.78f}, blue, {0.13f, 0.13f, 0.3f}, {-15, 0, 0});
        // The spout: three drops at heights 0.55, 0.68 and 0.81 with radii 0.07, 0.058 and 0.046,
        // shrinking as they rise.
        for (int i = 0; i < 3; ++i)
            AddBall(kit, {0.03f * static_cast<float>(i - 1), 0.55f + 0.13f * static_cast<float>(i), 0.66f},
                    {0.6f, 0.85f, 1.0f, 1}, Vec3{0.07f - 0.012f * static_cast<float>(i)});
    } else {
        return nullptr;
    }
    return kit.Build();
}

// ---- gliders ----

std::shared_ptr<const Mesh> GliderMesh(std::string_view viewId) {
    Kit kit;
    if (viewId == "glider_kite") {
        // A diamond kite in red and yellow quarters on a cross of spars, with a bowed tail.
        const Color red{0.92f, 0.16f, 0.16f, 1}, yellow{1.0f, 0.84f, 0.12f, 1};
        const Vec3 hub{0, 0.12f, 0}, front{0, 0, 0.7f}, back{0, 0, -0.75f}, left{-1.15f, 0.15f, 0.05f},
            right{1.15f, 0.15f, 0.05f};
        // Each quarter is a fan of a single triangle, so that it can have its own colour. The
        // outline runs front, left, back, right in one direction throughout, which keeps all four
        // normals on the same side.
        kit.AddPainted(Fan(hub, {front, left}), [red](Vec3) { return red; });
        kit.AddPainted(Fan(hub, {left, back}), [yellow](Vec3) { return yellow; });
        kit.AddPainted(Fan(hub, {back, right}), [red](Vec3) { return red; });
        kit.AddPainted(Fan(hub, {right, front}), [yellow](Vec3) { return yellow; });
        AddRod(kit, front, back, 0.025f, kBlack);
        AddRod(kit, left, right, 0.025f, kBlack);
        for (int i = 0; i < 3; ++i) {
            // The bows trail behind the back corner at z = -0.95, -1.23 and -1.51, each 0.05 lower
            // than the one before.
            const float z = -0.95f - 0.28f * static_cast<float>(i);
            kit.Add(Cube(), {0, -0.05f * static_cast<float>(i), z}, i % 2 ? yellow : red, {0.22f, 0.02f, 0.08f},
                    {0, 45, 0});
        }
    } else if (viewId == "glider_umbrella") {
        // A rainbow beach umbrella held by its handle.
        AddCanopy(kit, {0, 0.15f, 0}, 1.0f, 0.45f,
                  {{0.92f, 0.18f, 0.18f, 1}, {1.0f, 0.6f, 0.1f, 1}, {1.0f, 0.88f, 0.15f, 1}, {0.25f, 0.75f, 0.3f, 1},
                   {0.2f, 0.5f, 0.92f, 1}, {0.6f, 0.3f, 0.85f, 1}},
                  12);
        // The canopy's top is at 0.15 + 0.45 = 0.6, so the pole sticks out by 0.02 and the white
        // ball covers its end.
        AddRod(kit, {0, 0.62f, 0}, {0, -0.55f, 0}, 0.03f, {0.45f, 0.3f, 0.18f, 1});
        AddBall(kit, {0, 0.66f, 0}, kWhite, Vec3{0.06f});
    } else if (viewId == "glider_wings") {
        // Two white feathered wings, tipped in sky blue, raised in a shallow V.
        for (float side : {-1.0f, 1.0f})
            for (int i = 0; i < 4; ++i) {
                // The feather number drives everything: from 0 to 3, x goes from 0.3 to 1.08,
                // height from 0.1 to 0.31 and yaw from 12 to 42 degrees, so the feathers overlap
                // and fan out towards the tip.
                const float t = static_cast<float>(i);
                const Color c = i == 3 ? Color{0.65f, 0.85f, 1.0f, 1} : kWhite;
                AddBall(kit, {side * (0.3f + 0.26f * t), 0.1f + 0.07f * t, -0.05f * t}, c,
                        {0.34f, 0.035f, 0.16f + 0.02f * t}, {0, side * (12 + 10 * t), side * 14});
            }
        AddBall(kit, {0, 0.05f, 0}, kGold, {0.16f, 0.07f, 0.12f});
    } else if (viewId == "glider_dragon") {
        // Green bat wings on purple bones, a spined ridge and a red gem where they meet.
        const Color membrane{0.16f, 0.58f, 0.26f, 1}, bone{0.45f, 0.18f, 0.55f, 1};
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 root{0, 0.05f, 0}, tip{side * 1.35f, 0.4f, -0.05f};
            // Starts at the wing tip and ends behind the root, alternating far points with notches
            // to give the scalloped trailing edge. The bones below depend on this order.
            const std::vector<Vec3> edge = {tip, {side * 1.1f, 0.1f, -0.6f}, {side * 0.85f, 0.15f, -0.38f},
                                            {side * 0.55f, 0.05f, -0.62f}, {side * 0.28f, 0.08f, -0.4f},
                                            {0, 0.02f, -0.45f}};
            kit.AddPainted(Fan(root, edge), [membrane](Vec3) { return membrane; });
            AddRod(kit, root, tip, 0.035f, bone);
            // Steps through entries 1 and 3, the far points of the edge, so that bones end at the
            // membrane's corners and not in its notches.
            for (std::size_t i = 1; i + 1 < edge.size(); i += 2) AddRod(kit, root, edge[i], 0.022f, bone);
            kit.Add(Cone(), tip, bone, {0.04f, 0.16f, 0.04f});
        }
        static const Mesh cone = Cone();
        for (int i = 0; i < 3; ++i)
            kit.Add(cone, {0, 0.05f, 0.15f - 0.22f * static_cast<float>(i)}, bone, {0.05f, 0.14f, 0.05f});
        AddBall(kit, {0, 0.1f, 0.2f}, {0.9f, 0.1f, 0.2f, 1}, Vec3{0.07f});
    } else {
        return nullptr;
    }
    return kit.Build();
}

}  // namespace

// The list lives as long as the program, so callers may keep the reference. HasCardModel answers
// from this list alone, without trying to build anything.
const std::vector<CardModelSpec>& BuiltInCardModels() {
    static const std::vector<CardModelSpec> specs = {
        {CardModelKind::Character, "char_rookie"},     {CardModelKind::Character, "char_surfer"},
        {CardModelKind::Character, "char_lifeguard"},  {CardModelKind::Character, "char_diver"},
        {CardModelKind::Character, "char_captain"},    {CardModelKind::Floatie, "floatie_ring"},
        {CardModelKind::Floatie, "floatie_duck"},      {CardModelKind::Floatie, "floatie_flamingo"},
        {CardModelKind::Floatie, "floatie_whale"},     {CardModelKind::Glider, "glider_kite"},
        {CardModelKind::Glider, "glider_umbrella"},    {CardModelKind::Glider, "glider_wings"},
        {CardModelKind::Glider, "glider_dragon"}};
    return specs;
}

// Kind and id must both match: "floatie_duck" asked for as a glider is false.
bool HasCardModel(CardModelKind kind, std::string_view viewId) {
    const std::vector<CardModelSpec>& specs = BuiltInCardModels();
    return std::any_of(specs.begin(), specs.end(),
                       [&](const CardModelSpec& spec) { return spec.kind == kind && spec.viewId == viewId; });
}

// Returns a pointer to the template made through the engine, or null after a warning when the
// kind's mesh function does not know the id.
engine::GameObject* BuildCardModel(engine::Engine& e, CardModelKind kind, std::string_view viewId) {
    const std::string name = "CardModel_" + std::string(viewId);
    switch (kind) {
        case CardModelKind::Character: {
            RiderLook look{};
            std::shared_ptr<const Mesh> mesh = RiderMesh(viewId, look);
            // Leaves the switch for the shared warning at the end; the floatie and glider cases do
            // the same.
            if (!mesh) break;
            return &BuildRider(e, name, std::move(mesh), look);
        }
        case CardModelKind::Floatie: {
            std::shared_ptr<const Mesh> mesh = FloatieMesh(viewId);
            if (!mesh) break;
            engine::GameObject& model = e.CreateTemplate(name);
            auto& renderer = model.AddComponent<engine::MeshRenderer>();
            renderer.SetMesh(std::move(mesh));
            renderer.SetSharedMaterial(White("Floatie"));
            // The component gets a pointer to the renderer on the same object, so it can reach the
            // model without a lookup.
            model.AddComponent<TransportBuoy>().buoyModel = &renderer;
            return &model;
        }
        case CardModelKind::Glider: {
            std::shared_ptr<const Mesh> mesh = GliderMesh(viewId);
            if (!mesh) break;
            engine::GameObject& model = e.CreateTemplate(name);
            auto& renderer = model.AddComponent<engine::MeshRenderer>();
            renderer.SetMesh(std::move(mesh));
            renderer.SetSharedMaterial(White("Glider"));
            model.AddComponent<TransportGlider>().gliderModel = &renderer;
            return &model;
        }
    }
    engine::Log::Warning("Card models: no look for view {}", viewId);
    return nullptr;
}

}  // namespace characters
