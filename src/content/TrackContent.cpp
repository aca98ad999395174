#include "content/TrackContent.hpp"

#include <cmath>
#include <string>

#include "engine/mesh/MeshBuilder.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/spline/Spline.hpp"
#include "engine/spline/TubeGenerator.hpp"
#include "characters/RacerFactory.hpp"
#include "characters/RacerLayers.hpp"
#include "race/track/ColorManager.hpp"
#include "race/track/FullPolishBuildManager.hpp"
#include "race/track/LevelGenerator.hpp"
#include "race/track/LevelManager.hpp"
#include "race/track/LirrowSceneManager.hpp"
#include "race/track/PoolController.hpp"
#include "race/track/TubeSceneController.hpp"

namespace content {

using engine::Vec3;

namespace {

constexpr float kPi = engine::Mathf::PI;

// A turtle that lays a centre line from the local origin, heading +z (yaw 0; positive yaw turns
// right, towards +x). Height changes ease in and out, so every piece starts and ends level and
// the next one, which keeps only the heading, joins without a kink.
struct Path {
    std::vector<Vec3> points{Vec3{0, 0, 0}};
    Vec3 pos{0, 0, 0};
    float yaw = 0;  // degrees

    Vec3 Forward() const {
        return {std::sin(yaw * engine::Mathf::Deg2Rad), 0, std::cos(yaw * engine::Mathf::Deg2Rad)};
    }
    Vec3 Right() const {
        return {std::cos(yaw * engine::Mathf::Deg2Rad), 0, -std::sin(yaw * engine::Mathf::Deg2Rad)};
    }

    static float Ease(float t) { return (1 - std::cos(kPi * t)) * 0.5f; }

    Path& Straight(float length, float drop = 0, float step = 8) {
        const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
        const Vec3 start = pos, f = Forward();
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            points.push_back(start + f * (length * t) - Vec3{0, drop * Ease(t), 0});
        }
        pos = points.back();
        return *this;
    }

    // Signed turn: negative turns left.
    Path& Arc(float degrees, float radius, float drop = 0, float stepDegrees = 15) {
        const float s = degrees < 0 ? -1.0f : 1.0f;
        const float total = std::fabs(degrees);
        const int n = std::max(2, static_cast<int>(std::ceil(total / stepDegrees)));
        const Vec3 start = pos, f = Forward(), r = Right();
        for (int i = 1; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const float th = total * t * engine::Mathf::Deg2Rad;
            points.push_back(start + r * (s * radius * (1 - std::cos(th))) + f * (radius * std::sin(th)) -
                             Vec3{0, drop * Ease(t), 0});
        }
        pos = points.back();
        yaw += degrees;
        return *this;
    }
};

struct PieceSpec {
    std::string name;
    Path path;
    TubeType type = TubeType::Forward;
    int kind = -1;  // TubeSceneIndex
    bool backward = false;
    bool first = false, finish = false, is360 = false, cut = false, booster = false, brake = false;
    bool obstacles = true;
    std::shared_ptr<engine::Material> ownMaterial;  // fixedMaterial when set
    Vec3 connector{0, 0, 0};                        // cut tube: where the next piece begins
};

engine::Quat HeadingAt(const std::vector<Vec3>& pts, bool atEnd) {
    const Vec3 d = atEnd ? pts[pts.size() - 1] - pts[pts.size() - 2] : pts[1] - pts[0];
    return engine::Quaternions::LookRotation(Vec3{d.x, 0, d.z});
}

// Trigger boxes tagged "tube" that hold the space a racer rides in, laid end to end along the
// centre line. Each reaches kVolumeOverlap past its stretch at both ends, so neighbouring boxes
// overlap on the outside of a bend and the first and last boxes overlap the next and previous
// pieces' boxes across a joint: a racer crossing a joint never leaves every tube volume. The
// wall mesh keeps the tag too, as the target of the riding and landing rays; the racer's tube
// bookkeeping counts the trigger volumes.
//
// A closed piece's box is a little wider than the tube all round. An open channel's is its
// inside, as the racer's body trigger (a sphere lifted above the floatie) touches it: racers on
// the drawn wall touch it up to a little below the rim, one rolled past the rim touches none
// (and its ray finds no wall: it leaves the tube), and a racer flying past with its floatie
// outside the wall (knocked over the rim, or jumping wide of it) touches none either, so it does
// not land there. A racer high on the wall, out of the box, rides on as long as its ray meets
// the wall.
void AddTubeVolumes(engine::Engine& e, engine::GameObject& go, const engine::Spline& spline, float radius,
                    float arcDegrees) {
    constexpr float kStretch = 5.0f;         // metres of centre line per box, at most
    constexpr float kVolumeOverlap = 0.75f;  // metres each box reaches past its stretch
    const float length = spline.Length();
    const int n = std::max(1, static_cast<int>(std::ceil(length / kStretch)));
    // The cross-section, in the box's frame (x right, y the spline's up, from the centre line).
    float halfWidth = radius + 0.25f, bottom = -radius - 0.25f, top = radius + 0.25f;
    if (arcDegrees < 360) {
        const float reach = characters::kBodyTriggerRadius;
        // The floatie outside the wall puts the lifted sphere beyond this half width.
        halfWidth = radius - reach;
        // The sphere of a racer at the rim, less its own reach and a margin.
        const float rimSphere = -(radius - characters::kBodyTriggerLift) *
                                std::cos(arcDegrees * 0.5f * engine::Mathf::Deg2Rad);
        top = rimSphere - reach - 0.2f;
    }
    for (int i = 0; i < n; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(n);
        const float b = static_cast<float>(i + 1) / static_cast<float>(n);
        const Vec3 from = spline.EvaluatePosition(a), to = spline.EvaluatePosition(b);
        const Vec3 mid = spline.EvaluatePosition((a + b) * 0.5f);
        const Vec3 along = to - from;
        const float chord = glm::length(along);
        if (chord <= 1e-4f) continue;
        engine::GameObject& v = e.CreateObject("TubeVolume", &go.GetTransform());
        v.SetTag("tube");
        v.SetLayer(racer_layers::TubeVolume);
        // Centred between the chord's middle and the curve's, so a bend's box keeps both in.
        const Vec3 up = spline.EvaluateUp(a);
        const engine::Quat rotation = engine::Quaternions::LookRotation(along / chord, up);
        const Vec3 centre = (from + to) * 0.25f + mid * 0.5f;
        v.GetTransform().SetLocalPosition(centre +
                                          engine::Quaternions::Rotate(rotation, Vec3{0, (bottom + top) / 2, 0}));
        v.GetTransform().SetLocalRotation(rotation);
        auto& box = v.AddComponent<engine::BoxCollider>();
        box.SetIsTrigger(true);
        box.SetSize({2 * halfWidth, top - bottom, chord + 2 * kVolumeOverlap});
    }
}

// The finish pool ahead of the finish piece's exit: the water surface ("PoolWater"), the
// "poolWater" volume below it, deeper than a racer sinks (13 to 14 m), and the "topPoolWater"
// volume above it, which finish magnetism reads. The pool's near edge is kPoolGap beyond the
// exit, so a racer still riding the tube is in neither volume.
void AddPool(engine::Engine& e, engine::GameObject& go, Vec3 exitLocal, engine::Quat exitHeading) {
    constexpr float kPoolSize = 32, kPoolGap = 2, kWaterBelowExit = 3, kDepth = 16, kTopHeight = 15;
    engine::GameObject& pool = e.CreateObject("Pool", &go.GetTransform());
    pool.GetTransform().SetLocalPosition(
        exitLocal + engine::Quaternions::Rotate(exitHeading, Vec3{0, 0, kPoolGap + kPoolSize / 2}) -
        Vec3{0, kWaterBelowExit, 0});
    pool.GetTransform().SetLocalRotation(exitHeading);
    auto& controller = pool.AddComponent<PoolController>();

    engine::GameObject& surface = e.CreateObject("PoolWater", &pool.GetTransform());
    auto& renderer = surface.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::make_shared<const engine::Mesh>(engine::MeshBuilder::Plane(kPoolSize, kPoolSize)));
    auto waterMat = engine::Material::Create("Pool Water");
    waterMat->SetMainColor({0.2f, 0.6f, 0.9f, 0.8f});
    renderer.SetSharedMaterial(waterMat);
    controller.PoolWater = &surface;

    engine::GameObject& water = e.CreateObject("PoolWaterVolume", &pool.GetTransform());
    water.SetTag("poolWater");
    water.GetTransform().SetLocalPosition({0, -kDepth / 2, 0});
    auto& waterBox = water.AddComponent<engine::BoxCollider>();
    waterBox.SetIsTrigger(true);
    waterBox.SetSize({kPoolSize, kDepth, kPoolSize});

    engine::GameObject& top = e.CreateObject("TopPoolWater", &pool.GetTransform());
    top.SetTag("topPoolWater");
    top.GetTransform().SetLocalPosition({0, kTopHeight / 2, 0});
    auto& topBox = top.AddComponent<engine::BoxCollider>();
    topBox.SetIsTrigger(true);
    topBox.SetSize({kPoolSize, kTopHeight, kPoolSize});
}

engine::GameObject& BuildPiece(engine::Engine& e, PieceSpec spec,
                               const std::shared_ptr<engine::Material>& baseMaterial) {
    engine::GameObject& go = e.CreateTemplate(spec.name);
    go.SetTag("tubeScene");

    // Ride order: a backward piece lists its points from its exit to its entry, and is ridden
    // from percent 1 (the entry, at the local origin) down to 0.
    std::vector<Vec3> ride = spec.path.points;
    const Vec3 exitLocal = ride.back();
    const engine::Quat exitHeading = HeadingAt(ride, true);
    std::vector<Vec3> stored = ride;
    if (spec.backward) std::reverse(stored.begin(), stored.end());

    auto& spline = go.AddComponent<engine::Spline>();
    spline.SetSpace(engine::SplineSpace::Local);
    spline.SetPoints(stored);

    // A slide is an open channel: its wall, drawn and ridden alike, is an arc round the bottom,
    // so the rider's camera above the water sees the sky and the track ahead, and a racer rolled
    // past the rim finds no wall below. The 360-degree piece is closed.
    const float arc = spec.is360 ? 360.0f : kSlideArcDegrees;
    auto& gen = go.AddComponent<engine::TubeGenerator>();
    engine::TubeSettings settings;
    settings.radius = kTubeRadius;
    settings.sides = 16;
    settings.uvScale = {1, 1};
    settings.arcDegrees = arc;
    gen.SetSettings(settings);
    gen.SetColliderTag("tube");
    gen.SetColliderLayer(racer_layers::TubeWall);
    gen.Rebuild();

    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    if (spec.is360) {
        renderer.SetMesh(gen.GetMesh());
    } else {
        // The drawn channel's rings lie further apart than the collider's (still two or more per
        // spline segment, so bends keep their shape): a 20 m bend sags 6 cm between them, which
        // nobody sees, and the window draws a third of the triangles.
        renderer.SetMesh(std::make_shared<engine::Mesh>(
            engine::TubeGenerator::BuildMesh(spline, settings, kDrawnRingSpacing, &go.GetTransform())));
    }
    renderer.SetSharedMaterial(spec.ownMaterial ? spec.ownMaterial : baseMaterial);

    auto& tube = go.AddComponent<TubeSceneController>();
    tube.splineComputer = &spline;
    tube.meshRenderer = &renderer;
    tube.followDirection =
        spec.backward ? engine::SplineDirection::Backward : engine::SplineDirection::Forward;
    tube.Type = spec.type;
    tube.TubeSceneIndex = spec.kind;
    tube.isFirstScene = spec.first;
    tube.isFinishScene = spec.finish;
    tube.is360Tube = spec.is360;
    tube.isCutTube = spec.cut;
    tube.isBooster = spec.booster;
    tube.isBrake = spec.brake;
    tube.ObstaclesAvailable = spec.obstacles;
    tube.fixedMaterial = spec.ownMaterial != nullptr;
    tube.m_Length = spline.Length();
    tube.tubeRadius = kTubeRadius;
    tube.drawnArcDegrees = arc;

    AddTubeVolumes(e, go, spline, kTubeRadius, arc);

    if (spec.cut) {
        engine::GameObject& c = e.CreateObject("Connector", &go.GetTransform());
        c.GetTransform().SetLocalPosition(spec.connector);
        tube.useConnector = true;
        tube.connectorTransform = &c.GetTransform();
        // The only piece that throws racers out: an exit volume just past the end of the ride,
        // over the gap. Ordinary joints have none; their tube volumes overlap instead.
        engine::GameObject& exitObj = e.CreateObject("TubeExit", &go.GetTransform());
        exitObj.SetTag("tubeExit");
        exitObj.SetLayer(racer_layers::TubeVolume);
        exitObj.GetTransform().SetLocalPosition(exitLocal +
                                                engine::Quaternions::Rotate(exitHeading, Vec3{0, 0, 1.5f}));
        exitObj.GetTransform().SetLocalRotation(exitHeading);
        auto& exitBox = exitObj.AddComponent<engine::BoxCollider>();
        exitBox.SetIsTrigger(true);
        exitBox.SetSize({2 * kTubeRadius + 1, 2 * kTubeRadius + 1, 1});
        // The far side of the gap catches every racer that jumps it, from anywhere on the wall: a
        // jump keeps the sideways drift of a racer riding high, which would otherwise carry its
        // floatie wide of the next piece's channel. A "tube" volume over the next piece's first
        // metres, wider and higher than its channel; the landing puts the racer on the wall.
        engine::GameObject& catchObj = e.CreateObject("GapLanding", &go.GetTransform());
        catchObj.SetTag("tube");
        catchObj.SetLayer(racer_layers::TubeVolume);
        constexpr float kCatchLength = 3, kCatchHalfWidth = kTubeRadius + 1.5f;
        const float bottom = -kTubeRadius - 0.25f, top = kTubeRadius;
        catchObj.GetTransform().SetLocalPosition(
            spec.connector + engine::Quaternions::Rotate(exitHeading, Vec3{0, (bottom + top) / 2, kCatchLength / 2}));
        catchObj.GetTransform().SetLocalRotation(exitHeading);
        auto& catchBox = catchObj.AddComponent<engine::BoxCollider>();
        catchBox.SetIsTrigger(true);
        catchBox.SetSize({2 * kCatchHalfWidth, top - bottom, kCatchLength});
    }
    if (spec.finish) AddPool(e, go, exitLocal, exitHeading);
    return go;
}

std::shared_ptr<engine::Material> TubeMaterial(const std::string& name, engine::Color color, bool polished) {
    auto m = engine::Material::Create(polished ? name + " Polished" : name,
                                      polished ? "Tube/Polished" : "Tube/Standard");
    m->SetMainColor(color);
    m->SetMainTextureScale({1, 1});
    m->SetFloat("_Glossiness", polished ? 0.9f : 0.3f);
    return m;
}

}  // namespace

TrackTemplates BuildTrackTemplates(engine::Engine& e) {
    TrackTemplates t;
    const std::pair<const char*, engine::Color> colours[] = {{"Tube Blue", {0.15f, 0.45f, 0.95f, 1}},
                                                             {"Tube Red", {0.9f, 0.2f, 0.2f, 1}},
                                                             {"Tube Green", {0.2f, 0.8f, 0.35f, 1}},
                                                             {"Tube Purple", {0.6f, 0.3f, 0.85f, 1}},
                                                             {"Tube Yellow", {0.98f, 0.8f, 0.15f, 1}}};
    for (const auto& [name, colour] : colours) {
        t.tubeMaterials.push_back(TubeMaterial(name, colour, false));
        t.polishedTubeMaterials.push_back(TubeMaterial(name, colour, true));
    }
    const auto& base = t.tubeMaterials[4];
    auto booster = TubeMaterial("Tube Booster", {1, 0.55f, 0.1f, 1}, false);
    auto brake = TubeMaterial("Tube Brake", {0.35f, 0.35f, 0.4f, 1}, false);

    auto piece = [&](std::string name, Path path, TubeType type, int kind) {
        PieceSpec s;
        s.name = std::move(name);
        s.path = std::move(path);
        s.type = type;
        s.kind = kind;
        return s;
    };

    {
        PieceSpec s = piece("StartTube", Path{}.Straight(30), TubeType::Forward, -1);
        s.first = true;
        s.obstacles = false;
        t.start = &BuildPiece(e, s, base);
    }
    {
        // Level at both ends: the joint into it must not kink, and the pool lies level ahead.
        PieceSpec s = piece("FinishTube", Path{}.Straight(4).Straight(22, 2).Straight(4), TubeType::Down, -1);
        s.finish = true;
        s.obstacles = false;
        t.finish = &BuildPiece(e, s, base);
    }

    std::vector<PieceSpec> middle;
    // Every middle piece descends (a slide always goes down), each between level ends.
    middle.push_back(piece("Left45", Path{}.Straight(4).Arc(-45, 40, 3).Straight(4), TubeType::Left45, 0));
    middle.push_back(piece("Right45", Path{}.Straight(4).Arc(45, 40, 3).Straight(4), TubeType::Right45, 1));
    middle.push_back(piece("Straight", Path{}.Straight(4).Straight(32, 4).Straight(4), TubeType::Forward, 2));
    middle.push_back(piece("Down", Path{}.Straight(4).Straight(36, 7).Straight(4), TubeType::Down, 3));
    middle.push_back(
        piece("DownLeft45", Path{}.Straight(4).Arc(-45, 40, 6).Straight(4), TubeType::DownLeft45, 4));
    middle.push_back(
        piece("DownRight45", Path{}.Straight(4).Arc(45, 40, 6).Straight(4), TubeType::DownRight45, 5));
    middle.push_back(piece("Left90", Path{}.Straight(4).Arc(-90, 30, 4).Straight(4), TubeType::Left90, 6));
    middle.push_back(piece("Right90", Path{}.Straight(4).Arc(90, 30, 4).Straight(4), TubeType::Right90, 7));
    {
        PieceSpec s = piece("SnakeLeft", Path{}.Straight(4).Arc(-30, 40, 2).Arc(30, 40, 2).Straight(4),
                            TubeType::SnakeLeft, 8);
        s.backward = true;
        middle.push_back(s);
    }
    {
        PieceSpec s =
            piece("BrakeTube", Path{}.Straight(4).Straight(27, 3).Straight(4), TubeType::Forward, 9);
        s.brake = true;
        s.obstacles = false;
        s.ownMaterial = brake;
        middle.push_back(s);
    }
    {
        // The turn comes back under its own entry: 12 m down keeps it two tube diameters below the
        // piece before it.
        PieceSpec s = piece("Spiral360", Path{}.Straight(4).Arc(-360, 14, 12, 12).Straight(4),
                            TubeType::DownSnakeLeft, 10);
        s.is360 = true;
        s.obstacles = false;
        middle.push_back(s);
    }
    {
        // Ridden backwards so that the next piece starts at the connector, 12 m on and 3 m down:
        // the gap racers jump across.
        PieceSpec s = piece("CutTube", Path{}.Straight(2).Straight(26, 1.5f).Straight(2), TubeType::Down, 11);
        s.backward = true;
        s.cut = true;
        s.obstacles = false;
        s.connector = s.path.points.back() + Vec3{0, -3, 12};
        middle.push_back(s);
    }
    {
        PieceSpec s =
            piece("BoosterTube", Path{}.Straight(4).Straight(32, 4).Straight(4), TubeType::Forward, 12);
        s.booster = true;
        s.obstacles = false;
        s.ownMaterial = booster;
        middle.push_back(s);
    }
    for (auto& s : middle) t.middle.emplace_back(&BuildPiece(e, s, base));

    using namespace Piece;
    t.firstLevelScene = {Straight, Left45,      Right45,  Down, Straight, Right90, DownLeft45, Booster,
                         Left90,   DownRight45, Straight, Down, Right45,  Left45,  Straight};
    // Race 1 runs 1200 m: the layout is long enough to reach it before it runs out.
    t.secondLevelScene = {
        Straight, Right45,    Left45,    Down,       CutTube,     Straight,  Left90,   DownRight45, Booster,
        Right90,  DownLeft45, Spiral360, Down,       Brake,       Straight,  Left45,   Right45,     Down,
        Straight, Left90,     Right90,   DownLeft45, DownRight45, SnakeLeft, Straight, Booster,     Down,
        Left45,   Right45,    Straight,  CutTube,    Down,        Left90,    Right90,  Straight,    Down};
    t.levelPatterns = {0, 1, 3, 0, 2, 4, 5, 0, 3};
    t.levelPatterns360 = {5, 0, 5, 1, 5, 2};
    return t;
}

void Configure(Lirrow::SceneManager& generator, const TrackTemplates& t) {
    generator.m_FirstTubeObject = t.start;
    generator.m_FinishTubeObject = t.finish;
    generator.m_TubeObjects = t.middle;
    generator.FirstLevelScene = t.firstLevelScene;
    generator.SecondLevelScene = t.secondLevelScene;
    generator.LevelPatterns = t.levelPatterns;
    generator.LevelPatterns360 = t.levelPatterns360;
    generator.BoosterSpawnTimerSeconds = t.boosterSpawnTimerSeconds;
    generator.AccelerationCurve = engine::AnimationCurve({{0, 0}, {0.2f, 1}, {1, 0}});
    generator.MaxAcceleration = 20;
    generator.AccelerationDuration = 3;
}

void Configure(ColorManager& colors, const TrackTemplates& t) {
    colors.TubeMaterials = t.tubeMaterials;
}

LevelDesign DodgeWallDesign(const TrackTemplates& t) {
    using namespace Piece;
    LevelDesign design;
    // Pieces that all take obstacles, with room between the bends to see a wall coming.
    for (int index : {Straight, Left45, Straight, Right45, Down, Straight, DownLeft45, Straight, Right90, Down,
                      Straight, Left90, DownRight45, Straight, Down, Straight})
        design.Tubes.push_back(t.middle[static_cast<std::size_t>(index)]);
    design.FinishTube = t.finish;
    design.Mode = LevelMode::DodgeWall;
    design.EnvironmentIndex = 5;
    GameModeSetting& s = design.Setting;
    s.HasWalls = s.HasSprinklers = true;
    s.BotsCount = 5;
    s.HasAggressiveBots = true;
    s.HasKillReward = s.HasPerfectLandingReward = true;
    s.HasGlideReward = false;
    // Half the positions draw a sprinkler, a quarter a wall, a quarter are drawn again.
    s.ObstacleSpawnProbability = 2;
    s.ObstacleStartFrom = 60;
    s.MinObstacleSpawnDistance = 30;
    s.MaxObstacleSpawnDistance = 50;
    return design;
}

TrackRig CreateTrackRig(engine::Engine& e, const TrackTemplates& t) {
    TrackRig rig;
    // One batch, so the polish swap at wake-up sees the colour manager already filled.
    e.BeginBatch();
    engine::GameObject& go = e.CreateObject("Track");
    auto& generator = go.AddComponent<Lirrow::SceneManager>();
    Configure(generator, t);
    auto& colors = go.AddComponent<ColorManager>();
    Configure(colors, t);
    auto& polish = go.AddComponent<FullPolishBuildManager>();
    polish._tubeMaterials = t.polishedTubeMaterials;
    auto& levels = go.AddComponent<LevelManager>();
    levels.DefaultController = &generator;
    engine::GameObject& customGo = e.CreateObject("CustomTrack", &go.GetTransform());
    auto& custom = customGo.AddComponent<LevelGenerator>();
    custom.AccelerationCurve = generator.AccelerationCurve;
    custom.MaxAcceleration = generator.MaxAcceleration;
    custom.AccelerationDuration = generator.AccelerationDuration;
    levels.CustomLevelGenerator = &custom;
    levels.CustomLevels = {DodgeWallDesign(t)};
    e.EndBatch();
    rig.object = &go;
    rig.generator = &generator;
    rig.levels = &levels;
    rig.custom = &custom;
    rig.colors = &colors;
    return rig;
}

}  // namespace content
