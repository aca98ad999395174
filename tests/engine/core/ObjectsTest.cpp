// Objects, handles, hierarchy, lookups, Instantiate and deferred Destroy.
#include <gtest/gtest.h>

#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

struct Counter : Component {
    int value = 0;
    Ref<Transform> partner;  // a reference inside the template: mapped onto the copy
    void OnCloned(const std::function<Object*(Object*)>& map) override {
        partner = static_cast<Transform*>(map(partner.Get()));
    }
};

struct Other : Component {};

class Objects : public testing_support::EngineTest {};

TEST_F(Objects, HandlesReadEmptyFromDestroyOnAndMemoryGoesAtFrameEnd) {
    GameObject& go = E().CreateObject("a");
    Counter& c = go.AddComponent<Counter>();
    Ref<GameObject> ref(&go);
    Ref<Counter> cref(&c);
    E().Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(E().FindObjectOfType<Counter>(), nullptr);
    E().Step();
    // A new object reusing the slot is not found through the old handle.
    GameObject& b = E().CreateObject("b");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(&b).Get(), &b);
}

TEST_F(Objects, DestroyWithDelayWaitsForScaledTime) {
    GameObject& go = E().CreateObject("a");
    Ref<GameObject> ref(&go);
    E().Destroy(go, 0.5f);
    Seconds(0.4f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Objects, TransformHierarchyKeepsWorldPoseByDefault) {
    GameObject& parent = E().CreateObject("p");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(Quaternions::Euler(0, 90, 0));
    GameObject& child = E().CreateObject("c");
    child.GetTransform().SetPosition({10, 0, 5});
    child.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_NEAR(child.GetTransform().Position().z, 5.0f, 1e-4f);
    // +z of a parent turned 90 degrees about y points along world +x.
    Vec3 local = child.GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, -5.0f, 1e-4f);
    EXPECT_NEAR(parent.GetTransform().Forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(parent.GetTransform().TransformPoint({0, 0, 1}).x, 11.0f, 1e-4f);

    GameObject& kept = E().CreateObject("k");
    kept.GetTransform().SetLocalPosition({1, 2, 3});
    kept.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_EQ(kept.GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(parent.GetTransform().Find("k"), &kept.GetTransform());
    EXPECT_EQ(kept.GetTransform().SiblingIndex(), 1);
    kept.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent.GetTransform().GetChild(0), &kept.GetTransform());
}

TEST_F(Objects, LookupsHonourActivityTagsAndTemplates) {
    GameObject& a = E().CreateObject("a");
    a.SetTag("tube");
    GameObject& b = E().CreateObject("b", &a.GetTransform());
    b.AddComponent<Other>();
    GameObject& tmpl = E().CreateTemplate("tmpl");
    tmpl.AddComponent<Counter>();

    EXPECT_EQ(E().FindWithTag("tube"), &a);
    EXPECT_NE(E().FindObjectOfType<Other>(), nullptr);
    EXPECT_EQ(E().FindObjectOfType<Counter>(true), nullptr) << "templates are not live objects";
    EXPECT_EQ(E().Find("a/b"), &b);
    EXPECT_NE(a.GetComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(b.GetComponentInParent<Transform>(), &b.GetTransform());

    a.SetActive(false);
    EXPECT_FALSE(b.ActiveInHierarchy());
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_EQ(E().FindObjectOfType<Other>(), nullptr);
    EXPECT_NE(E().FindObjectOfType<Other>(true), nullptr);
    EXPECT_EQ(E().FindWithTag("tube"), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Other>(), nullptr);
    EXPECT_NE(a.GetComponentInChildren<Other>(true), nullptr);
}

TEST_F(Objects, InstantiateCopiesHierarchyAndMapsInnerReferences) {
    GameObject& tmpl = E().CreateTemplate("Piece");
    GameObject& exit = E().CreateObject("Exit", &tmpl.GetTransform());
    exit.GetTransform().SetLocalPosition({0, 0, 7});
    Counter& c = tmpl.AddComponent<Counter>();
    c.value = 42;
    c.partner = &exit.GetTransform();

    GameObject& copy = E().Instantiate(tmpl, Vec3(0, 0, 100), Quaternions::Identity);
    EXPECT_EQ(copy.Name(), "Piece(Clone)");
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(copy.GetTransform().GetChild(0)->GetGameObject().Name(), "Exit");
    auto* cc = copy.GetComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->value, 42);
    EXPECT_EQ(cc->partner.Get(), copy.GetTransform().GetChild(0));
    EXPECT_NEAR(cc->partner->Position().z, 107.0f, 1e-4f);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_FALSE(tmpl.ActiveInHierarchy());
}

}  // namespace

namespace {

struct WideTransform : engine::Transform {};
struct Waker : engine::Component {
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class Batches : public testing_support::EngineTest {};

TEST_F(Batches, ReplacingATransformInsideABatchLeavesNothingDangling) {
    Ref<Waker> w;
    E().Scenes().RegisterBuilder("UI", [&](Engine& e, Scene&) {
        GameObject& go = e.CreateObject("panel");
        go.UseTransform<WideTransform>();
        w = &go.AddComponent<Waker>();
    });
    E().Scenes().LoadScene("UI", LoadSceneMode::Additive);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->awakes, 1);
    EXPECT_NE(dynamic_cast<WideTransform*>(&w->GetTransform()), nullptr);
}

}  // namespace
