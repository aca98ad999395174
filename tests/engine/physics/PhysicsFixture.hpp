/*
 * Builds physics scenes for tests and collects the contacts they produce. Make creates an object
 * with a Recorder and, on request, a Rigidbody; Ball and Box call it and then add one collider.
 * The recorders write to the single list behind m_Events, so events from different objects land in
 * one sequence, in the order the hooks ran. A test builds its objects, advances frames and calls
 * Take to read and empty that list.
 */
#pragma once
// A fresh engine whose every frame runs exactly one 0.02 s physics step, helpers that build
// colliders and bodies, and a component that writes the contact hooks it receives into a
// shared list: "A>B" trigger enter on A from B, "A<B" trigger exit, "A+B" / "A=B" / "A-B"
// collision enter / stay / exit.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "support/EngineFixture.hpp"

namespace physics_test {

class Recorder : public engine::Component {
public:
    explicit Recorder(std::shared_ptr<std::vector<std::string>> log) : m_Log(std::move(log)) {}
    void OnTriggerEnter(engine::Collider& other) override { Add(">", other.Name()); }
    void OnTriggerExit(engine::Collider& other) override { Add("<", other.Name()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        lastEnter = c;
        Add("+", c.gameObject->Name());
    }
    void OnCollisionStay(const engine::Collision& c) override { Add("=", c.gameObject->Name()); }
    void OnCollisionExit(const engine::Collision& c) override { Add("-", c.gameObject->Name()); }

    // Overwritten by each collision enter, so it holds just the latest one; stay, exit and trigger
    // hooks leave it alone.
    engine::Collision lastEnter;

private:
    // The recorder's own name comes first: on "carrier", a trigger enter from "gate" appends
    // "carrier>gate".
    void Add(const char* what, const std::string& other) { m_Log->push_back(Name() + what + other); }
    std::shared_ptr<std::vector<std::string>> m_Log;
};

enum class Body { None, Kinematic, Dynamic };

class PhysicsTest : public testing_support::EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        // The base set-up goes first because the next lines already use E().
        EngineTest::SetUp();
        // Step and frame delta must stay equal to keep one step per frame: 50 frames simulate 50 *
        // 0.02 = 1 s.
        E().GetTime().SetFixedDeltaTime(kStep);
        E().GetTime().SetFixedFrameDelta(kStep);
    }

    engine::PhysicsWorld& World() { return E().GetSystem<engine::PhysicsWorld>(); }

    // Takes and clears what the recorders wrote.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping empties the list in place, so recorders keep writing to the same vector; a
        // second call with no events between returns nothing.
        out.swap(*m_Events);
        return out;
    }

    engine::GameObject& Make(const std::string& name, engine::Vec3 position, Body body) {
        engine::GameObject& go = E().CreateObject(name);
        go.GetTransform().SetPosition(position);
        go.AddComponent<Recorder>(m_Events);
        // Body::None leaves the object without a Rigidbody, so GetComponent<Rigidbody>() has none
        // to find.
        if (body != Body::None) {
            auto& rb = go.AddComponent<engine::Rigidbody>();
            rb.SetIsKinematic(body == Body::Kinematic);
        }
        return go;
    }

    engine::GameObject& Ball(const std::string& name, engine::Vec3 position, Body body, bool trigger = false,
                             float radius = 0.5f) {
        engine::GameObject& go = Make(name, position, body);
        auto& c = go.AddComponent<engine::SphereCollider>();
        c.SetRadius(radius);
        c.SetIsTrigger(trigger);
        return go;
    }

    // The size is in full edge lengths: height 1 centred at y = -0.5 puts the top face at y = 0.
    engine::GameObject& Box(const std::string& name, engine::Vec3 position, engine::Vec3 size, Body body,
                            bool trigger = false) {
        engine::GameObject& go = Make(name, position, body);
        auto& c = go.AddComponent<engine::BoxCollider>();
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        return go;
    }

    std::shared_ptr<std::vector<std::string>> m_Events = std::make_shared<std::vector<std::string>>();
};

}  // namespace physics_test
