// Counts heap allocations over steady frames of a race-like scene: once buffers have grown to
// the scene, a frame with its fixed steps, contact callbacks and ray casts allocates nothing.
// Global new is replaced, so this file is an executable of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/EventHandlers.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/HorizontalLayoutGroup.hpp"
#include "engine/canvas/LayoutElement.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/VerticalLayoutGroup.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Event.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Animator.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "support/EngineFixture.hpp"

#include "support/CountingNew.hpp"

using namespace engine;

namespace {

// A racer: rides to and fro along its lane through the lane's gates each fixed step, looks
// down with a ray, counts its trigger crossings and tells a listener through an event.
struct Rider : Component {
    float phase = 0;
    int crossings = 0;
    Event<int> crossed;
    void FixedUpdate() override {
        phase += 0.05f;
        Vec3 p = GetTransform().Position();
        p.z = 6.0f * std::sin(phase);
        GetTransform().SetPosition(p);
        RaycastHit hit;
        if (Physics::Raycast(p, {0, -1, 0}, hit, 5.0f)) crossings += 0;
    }
    void OnTriggerEnter(Collider&) override { crossed.Invoke(++crossings); }
    void OnTriggerExit(Collider&) override { crossed.Invoke(++crossings); }
};

struct Counter : Component {
    long heard = 0;
    void Heard(int) { ++heard; }
};

class SteadyFrameAllocationTest : public testing_support::EngineTest {};

TEST_F(SteadyFrameAllocationTest, RidersCrossingTriggersAllocateNothingOnceWarm) {
    Counter& counter = E().CreateObject("counter").AddComponent<Counter>();
    GameObject& floor = E().CreateObject("floor");
    floor.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    floor.GetTransform().SetPosition({0, -1, 0});
    std::vector<Rider*> riders;
    for (int i = 0; i < 21; ++i) {
        const float x = 2.0f * static_cast<float>(i);
        for (int g = -2; g <= 2; ++g) {
            GameObject& gate = E().CreateObject("gate");
            gate.GetTransform().SetPosition({x, 0, 2.5f * static_cast<float>(g)});
            auto& box = gate.AddComponent<BoxCollider>();
            box.SetIsTrigger(true);
            box.SetSize({1, 1, 0.5f});
        }
        GameObject& r = E().CreateObject("rider");
        r.GetTransform().SetPosition({x, 0, 0});
        r.AddComponent<Rigidbody>().SetIsKinematic(true);
        r.AddComponent<SphereCollider>().SetRadius(0.4f);
        Rider& rider = r.AddComponent<Rider>();
        rider.phase = 0.3f * static_cast<float>(i);
        rider.crossed.Add(&counter, &Counter::Heard);
        riders.push_back(&rider);
    }
    E().RunFrames(200);  // every buffer grows to what the scene needs

    g_Allocations = 0;
    g_Counting = true;
    E().RunFrames(100);
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    EXPECT_GT(counter.heard, 100) << "the riders did cross their gates";
}

// Breathes its object's scale between 1 and 3 each fixed step, as a shield or a whirlpool's pull
// grows and shrinks: its collider is built again at every new size.
struct Pulse : Component {
    float t = 0;
    void FixedUpdate() override {
        t += 0.1f;
        GetTransform().SetLocalScale(Vec3{2.0f + std::sin(t)});
    }
};

struct Toucher : Component {
    int enters = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

TEST_F(SteadyFrameAllocationTest, CollidersScaledEveryStepReachTheirNewSizeWithoutAllocating) {
    // A sphere trigger of its own and a box trigger riding a kinematic body, each with a racer
    // standing 2 m off its centre: only a collider grown past 2 m reaches it.
    GameObject& sphere = E().CreateObject("sphere");
    sphere.AddComponent<SphereCollider>().SetRadius(1.0f);
    sphere.GetComponent<SphereCollider>()->SetIsTrigger(true);
    sphere.AddComponent<Pulse>();
    GameObject& box = E().CreateObject("box");
    box.GetTransform().SetPosition({20, 0, 0});
    box.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& boxCollider = box.AddComponent<BoxCollider>();
    boxCollider.SetSize({2, 2, 2});
    boxCollider.SetIsTrigger(true);
    box.AddComponent<Pulse>();
    std::vector<Toucher*> touchers;
    for (float x : {2.5f, 22.5f}) {
        GameObject& r = E().CreateObject("racer");
        r.GetTransform().SetPosition({x, 0, 0});
        r.AddComponent<Rigidbody>().SetIsKinematic(true);
        r.AddComponent<SphereCollider>().SetRadius(0.1f);
        touchers.push_back(&r.AddComponent<Toucher>());
    }
    E().RunFrames(200);

    std::vector<int> before;
    for (const Toucher* t : touchers) before.push_back(t->enters);
    g_Allocations = 0;
    g_Counting = true;
    E().RunFrames(200);
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    for (std::size_t i = 0; i < touchers.size(); ++i) {
        // A pulse lasts 63 steps; 200 frames hold several, each one enter and one exit.
        EXPECT_GE(touchers[i]->enters - before[i], 2) << "racer " << i << " was reached as the collider grew";
        EXPECT_GE(touchers[i]->exits, touchers[i]->enters - 1) << "and left as it shrank";
    }
}

// Grows one cell of a row a little each frame, so the row is laid out again every frame.
struct Breathing : Component {
    LayoutElement* cell = nullptr;
    float t = 0;
    void Update() override {
        t += 0.1f;
        cell->SetPreferredWidth(100 + 20 * std::sin(t));
    }
};

TEST_F(SteadyFrameAllocationTest, LayoutGroupsAllocateNothingOnceWarm) {
    E().GetInput().SetScreen(1080, 1920);
    GameObject& canvasObject = CreateUiObject(E(), "Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& column = CreateUiObject(E(), "Column", &canvasObject.GetTransform());
    static_cast<RectTransform&>(column.GetTransform()).SetSizeDelta({800, 1200});
    column.AddComponent<VerticalLayoutGroup>().SetSpacing(10);
    LayoutElement* breathing = nullptr;
    for (int r = 0; r < 4; ++r) {
        GameObject& row = CreateUiObject(E(), "Row", &column.GetTransform());
        row.AddComponent<HorizontalLayoutGroup>().SetSpacing(5);
        row.AddComponent<LayoutElement>().SetPreferredHeight(100);
        for (int c = 0; c < 5; ++c) {
            GameObject& cell = CreateUiObject(E(), "Cell", &row.GetTransform());
            auto& element = cell.AddComponent<LayoutElement>();
            element.SetPreferredWidth(100);
            element.SetMinWidth(40);
            if (!breathing) breathing = &element;
        }
    }
    column.AddComponent<Breathing>().cell = breathing;
    const Vec2 before = static_cast<RectTransform&>(breathing->GetTransform()).SizeDelta();
    E().RunFrames(50);

    g_Allocations = 0;
    g_Counting = true;
    E().RunFrames(100);
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    EXPECT_NE(static_cast<RectTransform&>(breathing->GetTransform()).SizeDelta(), before)
        << "the row was laid out";
}

// A lamp on the HUD that blinks every ten frames and a needle that turns every frame, like the
// race's indicators.
struct Blinker : Component {
    GameObject* lamp = nullptr;
    Transform* needle = nullptr;
    int frame = 0;
    void Update() override {
        if (++frame % 10 == 0) lamp->SetActive(!lamp->ActiveSelf());
        needle->SetLocalEulerAngles({0, 0, static_cast<float>(frame)});
    }
};
// Counts the taps it takes.
struct Clicks : Component, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};
// Counts the times it comes up under the finger.
struct Lamp : Component, IPointerEnterHandler {
    int entered = 0;
    void OnPointerEnter(PointerEventData&) override { ++entered; }
};

TEST_F(SteadyFrameAllocationTest, AFingerHeldOnABlinkingHudAllocatesNothingOnceWarm) {
    E().GetInput().SetScreen(1080, 1920);
    GameObject& canvasObject = CreateUiObject(E(), "Canvas");
    canvasObject.AddComponent<Canvas>();
    auto element = [&](const char* name, Vec2 size) -> GameObject& {
        GameObject& go = CreateUiObject(E(), name, &canvasObject.GetTransform());
        static_cast<RectTransform&>(go.GetTransform()).SetSizeDelta(size);
        go.AddComponent<Image>();
        return go;
    };
    element("Backdrop", {1080, 1920});
    for (int i = 0; i < 12; ++i) element("Icon", {60, 60});
    Blinker& blinker = element("Needle", {20, 200}).AddComponent<Blinker>();
    blinker.needle = &blinker.GetTransform();
    blinker.lamp = &element("Lamp", {200, 200});
    Lamp& lamp = blinker.lamp->AddComponent<Lamp>();
    Clicks& taps = element("Button", {100, 100}).AddComponent<Clicks>();
    static_cast<RectTransform&>(taps.GetTransform()).SetAnchoredPosition({400, 800});
    E().GetSystem<EventSystem>();
    E().GetInput().TouchDown(0, {540, 960});  // held from here on
    // A second finger taps the button now and then, as the player steers with one thumb and
    // takes power-ups with the other.
    auto tap = [&] {
        E().GetInput().TouchDown(1, {940, 1760});
        E().RunFrames(3);
        E().GetInput().TouchUp(1, {940, 1760});
        E().RunFrames(7);
    };
    tap();
    E().RunFrames(50);

    const int before = lamp.entered;
    g_Allocations = 0;
    g_Counting = true;
    for (int i = 0; i < 10; ++i) tap();
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    EXPECT_GE(lamp.entered - before, 4) << "the lamp came up under the finger as it blinked";
    EXPECT_EQ(taps.clicks, 11) << "every tap reached the button";
}

}  // namespace

// Switches a group of animated objects off and on in turn, as the race switches a pad's or a
// bot's sensor rig: each animator goes back to its defaults every time.
struct GroupSwitcher : Component {
    GameObject* target = nullptr;
    int frame = 0;
    void Update() override {
        if (++frame % 3 == 0) target->SetActive(!target->ActiveSelf());
    }
};

TEST_F(SteadyFrameAllocationTest, AnimatorsSwitchedOffAndOnGoBackToTheirDefaultsWithoutAllocating) {
    auto controller = std::make_shared<AnimatorController>("Pad");
    controller->AddTrigger("Hit");
    controller->AddFloat("Speed", 2);
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Bounce", 0.5f);
    controller->AddTransition("Idle", "Bounce", {{AnimatorConditionMode::If, "Hit"}});
    GameObject& group = E().CreateObject("group");
    std::vector<Animator*> animators;
    for (int i = 0; i < 4; ++i) {
        GameObject& pad = E().CreateObject("pad");
        pad.GetTransform().SetParent(&group.GetTransform());
        auto& a = pad.AddComponent<Animator>();
        a.SetController(controller);
        animators.push_back(&a);
    }
    E().CreateObject("switcher").AddComponent<GroupSwitcher>().target = &group;
    E().RunFrames(12);

    g_Allocations = 0;
    g_Counting = true;
    for (int round = 0; round < 20; ++round) {
        for (Animator* a : animators)
            if (a->GetGameObject().ActiveInHierarchy()) {
                a->SetTrigger("Hit");
                a->SetFloat("Speed", 7);
            }
        E().RunFrames(3);
    }
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    // Off and on again, each is back where it starts.
    if (!group.ActiveSelf()) E().RunFrames(3);
    ASSERT_TRUE(group.ActiveSelf());
    for (const Animator* a : animators) {
        EXPECT_EQ(a->CurrentStateName(), "Idle");
        EXPECT_FALSE(a->IsTriggerSet("Hit"));
        EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2);
    }
}

TEST_F(SteadyFrameAllocationTest, APartBuiltSwitchedOffWithItsRoomKeptJoinsTheWorldWithoutAllocating) {
    // A bot's look-ahead fan: a kinematic body with a box trigger, made switched off with the
    // race, and a pooled pickup's sphere trigger; both are first switched on mid-race, where
    // the racers stand.
    // Made in one batch and switched off in it, as the race makes them: nothing of them wakes.
    std::vector<GameObject*> parts;
    E().BeginBatch();
    GameObject& fan = E().CreateObject("fan");
    fan.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& box = fan.AddComponent<BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetIsTrigger(true);
    parts.push_back(&fan);
    GameObject& pickup = E().CreateObject("pickup");
    pickup.GetTransform().SetPosition({20, 0, 0});
    GameObject& ball = E().CreateObject("ball", &pickup.GetTransform());
    ball.AddComponent<SphereCollider>().SetRadius(1.5f);
    ball.GetComponent<SphereCollider>()->SetIsTrigger(true);
    parts.push_back(&pickup);
    // Something else made switched off with them and switched on first, with no room kept.
    GameObject& early = E().CreateObject("early");
    early.GetTransform().SetPosition({40, 0, 0});
    early.AddComponent<Rigidbody>().SetIsKinematic(true);
    early.AddComponent<BoxCollider>().SetIsTrigger(true);
    early.AddComponent<SphereCollider>().SetIsTrigger(true);
    early.SetActive(false);
    for (GameObject* part : parts) part->SetActive(false);
    E().EndBatch();
    // A gate switched on from the start, so the contacts' own lists are warm.
    GameObject& gate = E().CreateObject("gate");
    gate.GetTransform().SetPosition({-20, 0, 0});
    gate.AddComponent<BoxCollider>().SetIsTrigger(true);
    std::vector<Toucher*> touchers;
    for (float x : {0.5f, 20.5f, -20.0f}) {
        GameObject& r = E().CreateObject("racer");
        r.GetTransform().SetPosition({x, 0, 0});
        r.AddComponent<Rigidbody>().SetIsKinematic(true);
        r.AddComponent<SphereCollider>().SetRadius(0.1f);
        touchers.push_back(&r.AddComponent<Toucher>());
    }
    PhysicsWorld& physics = E().GetSystem<PhysicsWorld>();
    for (GameObject* part : parts) physics.KeepRoomFor(*part);
    E().RunFrames(10);
    early.SetActive(true);  // it does not take the parts' room
    E().RunFrames(20);
    ASSERT_EQ(touchers[0]->enters + touchers[1]->enters, 0);
    ASSERT_EQ(touchers[2]->enters, 1);

    g_Allocations = 0;
    g_Counting = true;
    for (GameObject* part : parts) part->SetActive(true);
    E().RunFrames(30);
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    EXPECT_EQ(touchers[0]->enters, 1) << "the fan's box meets the racer inside it";
    EXPECT_EQ(touchers[1]->enters, 1) << "and the pickup's sphere its own";
}
