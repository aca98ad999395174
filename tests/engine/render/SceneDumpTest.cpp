// The scene dump as a person reads it: a line per object, then a line per component with what it
// shows (camera, renderer, particles, animator, sound, 3D label).
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneDump.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/AudioClipLibrary.hpp"
#include "engine/render/AudioSource.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextMesh.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace engine;

// Builds small scenes in the fixture's engine, turns them into text with DumpScene and searches
// that text for expected blocks. Because each block is looked up on its own, the order of objects
// in the dump is left open, while the lines inside a block must be adjacent and exact. A second
// test calls the number and text formatters directly, where rounding, cutting and escaping are
// easier to pin down.
class SceneDumpTest : public testing_support::EngineTest {};

TEST_F(SceneDumpTest, EachComponentShowsWhatAPersonWouldSee) {
    GameObject& cam = E().CreateObject("Main Camera");
    cam.SetTag(std::string(Camera::MainCameraTag));
    cam.GetTransform().SetPosition({0, 5, -10});
    auto& camera = cam.AddComponent<Camera>();
    camera.SetFieldOfView(60);
    camera.SetNearClipPlane(0.3f);
    camera.SetFarClipPlane(1000);
    // No lens values are set here, so the expected "fov 60, clip 0.3..1000" rests on the camera's
    // defaults.
    E().CreateObject("Side Camera").AddComponent<Camera>().SetEnabled(false);

    GameObject& tube = E().CreateObject("Tube");
    auto& renderer = tube.AddComponent<MeshRenderer>();
    auto water = Material::Create("Water");
    water->SetColor(Material::MainColor, Color{0.2f, 0.4f, 1, 1});
    renderer.SetSharedMaterial(water);
    renderer.SetMesh(std::make_shared<Mesh>(MeshBuilder::Box()));

    GameObject& splash = E().CreateObject("Splash", &tube.GetTransform());
    auto& particles = splash.AddComponent<ParticleSystem>();
    particles.Play();
    // The dump comes one frame later, so "3 alive" also requires that this frame neither adds nor
    // expires a particle.
    particles.Emit(3);

    auto controller = std::make_shared<AnimatorController>("Racer");
    // Speed is added before Gliding, yet the expected line lists Gliding first: the dump does not
    // follow the order of adding.
    controller->AddFloat("Speed", 2);
    controller->AddBool("Gliding");
    controller->AddState("Ride", 1.0f, true);
    GameObject& racer = E().CreateObject("Racer");
    auto& animator = racer.AddComponent<Animator>();
    animator.SetController(controller);
    auto& voice = racer.AddComponent<AudioSource>();
    // With play on awake off, "playing" in the dump must come from the explicit Play below.
    voice.SetPlayOnAwake(false);
    voice.SetClip(E().GetSystem<AudioClipLibrary>().Register("cheers", 1.0f));
    voice.Play();
    racer.AddComponent<TextMesh>().SetText("1st\nplace");
    Frames(1);

    const std::string dump = DumpScene(E());
    for (const char* line : {
             "| Main Camera | active | (0, 5, -10) | MainCamera\n"
             "    Camera: enabled, fov 60, clip 0.3..1000, main camera\n",
             "| Side Camera | active | (0, 0, 0) | Untagged\n"
             "    Camera: disabled, fov 60, clip 0.3..1000\n",
             "| Tube | active | (0, 0, 0) | Untagged\n"
             "    MeshRenderer: enabled, material \"Water\" colour (0.2, 0.4, 1, 1), mesh of 12 triangles\n",
             "| Tube/Splash | active | (0, 0, 0) | Untagged\n"
             "    ParticleSystem: enabled, playing, 3 alive\n",
             "    Animator: enabled, state \"Ride\", Gliding=false, Speed=2\n"
             "    AudioSource: enabled, clip \"cheers\", playing\n"
             "    TextMesh: enabled, \"1st\\nplace\"\n",
         })
        EXPECT_NE(dump.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << dump;
    EXPECT_EQ(dump.find("Transform"), std::string::npos) << "the object line carries the position";
}

TEST_F(SceneDumpTest, NumbersAndTextReadPlainly) {
    struct Case {
        float value;
        const char* text;
    };
    // The small negative must read "0", without a minus sign, and 1.23456 rounds to three decimals
    // as 1.235.
    for (const Case& c : {Case{0.3f, "0.3"}, Case{1000, "1000"}, Case{-0.0001f, "0"}, Case{2.5f, "2.5"},
                          Case{1.23456f, "1.235"}})
        EXPECT_EQ(DumpNumber(c.value), c.text) << c.value;
    // Of 100 characters 80 are kept, and the dots stand outside the closing quote, so they cannot
    // be mistaken for text.
    EXPECT_EQ(DumpText(std::string(100, 'a')), "\"" + std::string(80, 'a') + "\"...");
    EXPECT_EQ(DumpText("say \"go\""), "\"say \\\"go\\\"\"");
}

}  // namespace
