// The scene dump's lines for bodies and colliders: kinematic flag and velocity, trigger flag and tag.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneDump.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace engine;

class PhysicsDumpTest : public testing_support::EngineTest {};

// Each expected string covers consecutive lines, so the test also fixes that components follow
// their object in the order they were added.
TEST_F(PhysicsDumpTest, BodiesAndCollidersShowTheirFlags) {
    GameObject& racer = E().CreateObject("Racer");
    racer.SetTag("Player");
    auto& body = racer.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 12.5f});
    racer.AddComponent<SphereCollider>();
    GameObject& gate = E().CreateObject("Gate");
    // Neither velocity nor tag is set on the gate, so its lines show the defaults: (0, 0, 0) and
    // Untagged.
    gate.AddComponent<Rigidbody>().SetIsKinematic(true);
    gate.AddComponent<BoxCollider>().SetIsTrigger(true);

    // No frame runs between the set-up and the dump, so the racer is still at the origin with
    // exactly the velocity it was given; a step would move it and change the expected text.
    const std::string dump = DumpScene(E());
    for (const char* line : {"| Racer | active | (0, 0, 0) | Player\n"
                             "    Rigidbody: enabled, dynamic, velocity (0, 0, 12.5)\n"
                             "    SphereCollider: enabled, solid, tag \"Player\"\n",
                             "    Rigidbody: enabled, kinematic, velocity (0, 0, 0)\n"
                             "    BoxCollider: enabled, trigger, tag \"Untagged\"\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << "missing:\n" << line << "\nin:\n" << dump;
}

}  // namespace
