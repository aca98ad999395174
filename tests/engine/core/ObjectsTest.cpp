// Objects, handles, hierarchy, lookups, Instantiate and deferred Destroy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Stands in for a game component with plain data and a reference to another object: value shows
// that fields are copied, partner that references are moved over to the copy.
struct Counter : Component {
    int value = 0;
    Ref<Transform> partner;  // a reference inside the template: mapped onto the copy
    // The map takes an object of the source hierarchy and gives its counterpart in the copy. The
    // cast is unchecked, so it relies on a Transform being mapped to a Transform.
    void OnCloned(const std::function<Object*(Object*)>& map) override {
        partner = static_cast<Transform*>(map(partner.Get()));
    }
};

struct Other : Component {};
// Adds nothing to Transform; being a type of its own is enough for UseTransform to build a new
// object and for a dynamic_cast to tell it from a plain Transform.
struct WideTransform : engine::Transform {};

class Objects : public testing_support::EngineTest {};

TEST_F(Objects, HandlesReadEmptyFromDestroyOnAndMemoryGoesAtFrameEnd) {
    GameObject& go = E().CreateObject("a");
    Counter& c = go.AddComponent<Counter>();
    Ref<GameObject> ref(&go);
    Ref<Counter> cref(&c);
    // No step is run before the checks that follow: handles and lookups must read empty from this
    // call on, although the memory is released later, at the end of the frame.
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
    // The two waits come to 0.4 s and 0.6 s, so the 0.5 s delay lies 0.1 s from either check,
    // several frames of 1/60 s away from a rounding error.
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
    // The child stands 5 along world +z from the parent. Turned 90 degrees about y, the parent's
    // own +x points along world -z, so the same place reads as local x = -5 once the child is
    // attached.
    child.GetTransform().SetPosition({10, 0, 5});
    child.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_NEAR(child.GetTransform().Position().z, 5.0f, 1e-4f);
    // +z of a parent turned 90 degrees about y points along world +x.
    Vec3 local = child.GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, -5.0f, 1e-4f);
    EXPECT_NEAR(parent.GetTransform().Forward().x, 1.0f, 1e-4f);
    // One unit along the parent's +z is one unit along world +x, which gives 10 + 1 = 11.
    EXPECT_NEAR(parent.GetTransform().TransformPoint({0, 0, 1}).x, 11.0f, 1e-4f);

    GameObject& kept = E().CreateObject("k");
    kept.GetTransform().SetLocalPosition({1, 2, 3});
    // Passing false keeps the local values and lets the world pose change, the opposite of the
    // default used for the first child.
    kept.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_EQ(kept.GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(parent.GetTransform().Find("k"), &kept.GetTransform());
    // The child attached earlier holds index 0, so this one comes second until it is moved to the
    // front.
    EXPECT_EQ(kept.GetTransform().SiblingIndex(), 1);
    kept.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent.GetTransform().GetChild(0), &kept.GetTransform());
}

// The world pose of every level, composed from the locals up the chain: what a kept world value
// must equal after any change.
Mat4 ChainMatrix(const Transform& t) {
    // Read from right to left, a point is scaled, then turned, then moved. Only the local values
    // are used, so the result cannot pick up a world value that the transform has kept.
    Mat4 local = glm::translate(Mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                 glm::scale(Mat4(1.0f), t.LocalScale());
    // Each parent multiplies from the left, up to the root, whose local pose is its world pose.
    return t.Parent() ? ChainMatrix(*t.Parent()) * local : local;
}

// Checks a transform and everything below it against the composed chain. The reads have a second
// use: they make the transforms work out their world poses, so a call before a change leaves
// values behind that could be wrong after it.
void ExpectPoseOfChain(const Transform& t, const std::string& after) {
    const Mat4 m = ChainMatrix(t);
    // The matrices are stored by column, and the fourth column holds the translation.
    const Vec3 p = Vec3(m[3]);
    EXPECT_NEAR(glm::distance(t.Position(), p), 0.0f, 1e-3f) << t.GetGameObject().Name() << " after " << after;
    // A w of 0 leaves the translation out, and normalising removes the length that scale adds.
    // This suits uniform scales; an uneven scale above a turned child would tilt the axis, and it
    // would no longer match a forward taken from rotation alone.
    const Vec3 forward = glm::normalize(Vec3(m * glm::vec4(0, 0, 1, 0)));
    EXPECT_NEAR(glm::distance(t.Forward(), forward), 0.0f, 1e-3f) << t.GetGameObject().Name() << " after " << after;
    const Mat4 kept = t.LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::distance(kept[i], m[i]), 0.0f, 1e-3f) << t.GetGameObject().Name() << " after " << after;
    for (const Transform* child : t.Children()) ExpectPoseOfChain(*child, after);
}

TEST_F(Objects, WorldPosesReadBeforeAChangeAreNotServedAfterIt) {
    GameObject& root = E().CreateObject("root");
    GameObject& mid = E().CreateObject("mid", &root.GetTransform());
    GameObject& leaf = E().CreateObject("leaf", &mid.GetTransform());
    GameObject& other = E().CreateObject("other");
    root.GetTransform().SetPosition({1, 2, 3});
    mid.GetTransform().SetLocalPosition({0, 0, 4});
    mid.GetTransform().SetLocalEulerAngles({0, 90, 0});
    leaf.GetTransform().SetLocalPosition({2, 0, 0});
    other.GetTransform().SetPositionAndRotation({-5, 0, 0}, Quaternions::Euler(0, 0, 45));
    // The lambdas capture this pointer by reference and one of them points it at the new
    // transform, so later changes reach the replacement and not the object it replaced.
    Transform* midT = &mid.GetTransform();

    // The entries run in order, and each starts from the state the last one left. The middle goes
    // from the root to the other object and back, and its transform is replaced before the entry
    // that moves the replacement.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the root moved", [&] { root.GetTransform().SetPosition({7, 0, 0}); }},
        {"the root turned", [&] { root.GetTransform().Rotate({0, 30, 0}); }},
        {"the middle scaled", [&] { midT->SetLocalScale({2, 2, 2}); }},
        {"the leaf moved in world space", [&] { leaf.GetTransform().SetPosition({0, 10, 0}); }},
        {"the middle reparented keeping its world pose", [&] { midT->SetParent(&other.GetTransform()); }},
        {"the middle reparented keeping its locals", [&] { midT->SetParent(&root.GetTransform(), false); }},
        {"the middle's transform replaced", [&] { midT = &mid.UseTransform<WideTransform>(); }},
        {"the middle moved after its replacement", [&] { midT->SetLocalPosition({3, 3, 3}); }},
        {"the leaf moved up under the root keeping its locals",
         [&] { leaf.GetTransform().SetParent(&root.GetTransform(), false); }},
    };
    for (const auto& [what, change] : changes) {
        // Both trees are read before every change, since the middle moves between them and a kept
        // pose could be stale in either one.
        ExpectPoseOfChain(root.GetTransform(), "the reads before");
        ExpectPoseOfChain(other.GetTransform(), "the reads before");
        change();
        ExpectPoseOfChain(root.GetTransform(), what);
        ExpectPoseOfChain(other.GetTransform(), what);
    }

    // A copy of a hierarchy read before the copy: the copy's poses are its own.
    GameObject& copy = E().Instantiate(root, Vec3(0, 0, 100), Quaternions::Identity);
    // The copy has a root pose of its own, so poses carried over from the source would fail
    // against its chain.
    ExpectPoseOfChain(copy.GetTransform(), "the copy");
    EXPECT_NEAR(copy.GetTransform().Position().z, 100.0f, 1e-4f);
}

// A racer's body is placed every step while nothing reads its model's objects: writes from
// above may pass over them, but whatever was looked at (a version, a kept pose, a watcher, a
// child hung there later) must see every change after the look.
TEST_F(Objects, WritesFromAboveNeverHideAChangeFromWhatWasLookedAt) {
    // Counts every notice whatever its kind, so a missed or doubled one shows in the number.
    struct Hearing : TransformWatcher {
        int heard = 0;
        void TransformChanged(Transform&, Change) override { ++heard; }
    };
    GameObject& body = E().CreateObject("body");
    GameObject& model = E().CreateObject("model", &body.GetTransform());
    GameObject& part = E().CreateObject("part", &model.GetTransform());
    GameObject& tip = E().CreateObject("tip", &part.GetTransform());
    model.GetTransform().SetLocalPosition({0, 1, 0});
    part.GetTransform().SetLocalEulerAngles({0, 90, 0});
    tip.GetTransform().SetLocalPosition({0, 0, 2});
    Transform& b = body.GetTransform();
    float x = 0;
    // Every call goes one unit further along x and turns 10 degrees more, so no write repeats the
    // pose before it: after three calls the body is at x = 3, turned 30 degrees. Nothing is read
    // here, which leaves the writes free to pass over the parts below.
    auto place = [&](int times) {  // as each step places the body, read by nobody
        for (int i = 0; i < times; ++i) {
            x += 1;
            b.SetPositionAndRotation({x, 0, 0}, Quaternions::Euler(0, 10 * x, 0));
        }
    };
    place(3);

    // Versions read once and then again after more writes.
    const std::uint32_t tipSeen = tip.GetTransform().Version();
    place(2);
    EXPECT_NE(tip.GetTransform().Version(), tipSeen) << "a version read before the writes";
    // Reading the part and the tip again makes both looked at after the last writes; the next
    // writes must therefore reach them anew, not just the first time.
    const std::uint32_t partSeen = part.GetTransform().Version();
    const std::uint32_t tipSeenAgain = tip.GetTransform().Version();
    place(2);
    EXPECT_NE(part.GetTransform().Version(), partSeen) << "a version read between writes";
    EXPECT_NE(tip.GetTransform().Version(), tipSeenAgain) << "a version read between writes";
    ExpectPoseOfChain(b, "writes between version reads");
    place(2);
    ExpectPoseOfChain(b, "writes after poses were read");

    // A watcher hung deep inside, a child made under a part nobody read, and a reparented part.
    Hearing hearing;
    // These two writes come before the watcher is hung and must not be counted, so exactly the
    // three that follow are heard.
    place(2);
    part.GetTransform().SetWatcher(&hearing);
    place(3);
    EXPECT_EQ(hearing.heard, 3) << "a watcher hears every write above it";
    // The watcher is a local of this test, while the objects belong to the engine, so it is taken
    // off before the body is placed again.
    part.GetTransform().SetWatcher(nullptr);
    place(2);
    // The tip was last looked at before the preceding writes. A child that joins now and is read
    // must still hear of the next ones, though its parents may have been passed over.
    GameObject& late = E().CreateObject("late", &tip.GetTransform());
    const std::uint32_t lateSeen = late.GetTransform().Version();
    place(2);
    EXPECT_NE(late.GetTransform().Version(), lateSeen) << "a child made under a part nobody read";
    GameObject& spare = E().CreateObject("spare");
    place(2);
    // Until now the spare part was a root of its own, which writes to the body do not concern;
    // from here on they must change its version.
    spare.GetTransform().SetParent(&model.GetTransform(), false);
    const std::uint32_t spareSeen = spare.GetTransform().Version();
    place(2);
    EXPECT_NE(spare.GetTransform().Version(), spareSeen) << "a part hung under one nobody read";
    ExpectPoseOfChain(b, "the late child and the hung part");
}

// Bit for bit, signs of zero included: a replay must give the same floats however its poses
// are worked out.
template <class T>
bool SameBits(const T& a, const T& b) {
    // An == on floats would not do: it takes -0 and 0 as equal and a NaN as unequal to itself, and
    // the infinite inputs can produce NaN. Comparing bytes needs a type without padding, such as
    // the float vectors and quaternions used here.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::string Show(Vec3 v) {
    // Six decimals show 1e-30 as 0.000000, so the text tells the failing case apart by place and
    // sign, not by exact value. The mark comes from signbit, which sees the sign of a zero too.
    return std::to_string(v.x) + (std::signbit(v.x) ? "(-) " : " ") + std::to_string(v.y) +
           (std::signbit(v.y) ? "(-) " : " ") + std::to_string(v.z) + (std::signbit(v.z) ? "(-)" : "");
}

// Under an unturned parent (a racer's root, a track container) a point is placed and read without
// turning it; the result must be what the full turn gives, where zeros meet zeros and where a
// component is not finite too.
TEST_F(Objects, UnturnedParentsPlaceAndReadPointsAsTheFullTurnDoes) {
    const float inf = std::numeric_limits<float>::infinity();
    // Signs of zero matter in the sum: 0 + -0 gives 0, while -0 + -0 gives -0. A shortcut that
    // returned the point itself for a zero offset would get the first case wrong.
    const Vec3 offsets[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {3, -0.0f, 0}, {1.5f, 2, -7}, {0, 1e-30f, 0}};
    // The first number is w, so all three are the identity turn and differ in the signs of their
    // zeros alone.
    const Quat turns[] = {{1, 0, 0, 0}, {1, -0.0f, 0, -0.0f}, {1, -0.0f, -0.0f, -0.0f}};
    // Besides plain points there are zeros of both signs, values near the smallest a float can
    // hold, and infinities, where a product of zero and infinity in the full turn yields NaN.
    const Vec3 points[] = {{0, 0, 0},       {-0.0f, -0.0f, -0.0f}, {-0.0f, 2, 0},   {1, -2, 3},
                           {-0.0f, 0, 5},   {1e-38f, -1e-38f, 1}, {inf, 1, 2},     {1, -inf, 0},
                           {4, 0, -0.0f}};
    const Quat rotations[] = {{0.5f, 0.5f, -0.5f, 0.5f}, {0.6f, 0, 0.8f, 0}, {1, -0.0f, 0, 0}, {0, 1, 0, 0}};
    GameObject& parent = E().CreateObject("root");
    GameObject& child = E().CreateObject("child", &parent.GetTransform());
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    for (const Vec3 offset : offsets)
        for (const Quat turn : turns) {
            p.SetPositionAndRotation(offset, turn);
            // The way back subtracts the offset first and then turns by the inverse, the reverse
            // order of placing a point.
            const Quat back = Quaternions::Inverse(turn);
            for (const Vec3 v : points) {
                const std::string where = Show(v) + " at " + Show(offset);
                c.SetLocalPosition(v);
                EXPECT_TRUE(SameBits(c.Position(), offset + Quaternions::Rotate(turn, v))) << where;
                EXPECT_TRUE(SameBits(p.TransformPoint(v), offset + Quaternions::Rotate(turn, v))) << where;
                EXPECT_TRUE(SameBits(p.InverseTransformPoint(v), Quaternions::Rotate(back, v - offset))) << where;
                // The same numbers now serve as a world position, so the local one must match what
                // InverseTransformPoint gave for them.
                c.SetPosition(v);
                EXPECT_TRUE(SameBits(c.LocalPosition(), Quaternions::Rotate(back, v - offset))) << where;
            }
            for (const Quat q : rotations) {
                // Rotations go through both directions as well: local to world multiplies by the
                // parent's turn on the left, world to local by its inverse on the left.
                c.SetLocalRotation(q);
                EXPECT_TRUE(SameBits(c.Rotation(), turn * q)) << q.w << " " << q.x << " " << q.y << " " << q.z;
                c.SetRotation(q);
                EXPECT_TRUE(SameBits(c.LocalRotation(), back * q)) << q.w << " " << q.x << " " << q.y << " " << q.z;
            }
        }
}

TEST_F(Objects, LookupsHonourActivityTagsAndTemplates) {
    GameObject& a = E().CreateObject("a");
    a.SetTag("tube");
    GameObject& b = E().CreateObject("b", &a.GetTransform());
    b.AddComponent<Other>();
    GameObject& tmpl = E().CreateTemplate("tmpl");
    // The template holds the sole Counter, so a lookup that finds none even with inactive objects
    // included proves that templates are left out altogether.
    tmpl.AddComponent<Counter>();

    EXPECT_EQ(E().FindWithTag("tube"), &a);
    EXPECT_NE(E().FindObjectOfType<Other>(), nullptr);
    EXPECT_EQ(E().FindObjectOfType<Counter>(true), nullptr) << "templates are not live objects";
    EXPECT_EQ(E().Find("a/b"), &b);
    EXPECT_NE(a.GetComponentInChildren<Other>(), nullptr);
    // The search upwards starts at the object itself, so it finds b's own transform before a's.
    EXPECT_EQ(b.GetComponentInParent<Transform>(), &b.GetTransform());

    // Only the parent is switched off. The child keeps its own flag but counts as inactive through
    // the hierarchy, so plain lookups skip it and those passed true still find it.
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
    // The reference points inside the template. Copied as it stands, it would leave the clone tied
    // to the template's Exit, which is what OnCloned prevents.
    c.partner = &exit.GetTransform();

    GameObject& copy = E().Instantiate(tmpl, Vec3(0, 0, 100), Quaternions::Identity);
    EXPECT_EQ(copy.Name(), "Piece(Clone)");
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(copy.GetTransform().GetChild(0)->GetGameObject().Name(), "Exit");
    auto* cc = copy.GetComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->value, 42);
    EXPECT_EQ(cc->partner.Get(), copy.GetTransform().GetChild(0));
    // The copy's root is at z = 100 and its Exit sits 7 further on. The template's own Exit would
    // not give 107.
    EXPECT_NEAR(cc->partner->Position().z, 107.0f, 1e-4f);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_FALSE(tmpl.ActiveInHierarchy());
}

}  // namespace

namespace {

// A count and not a flag, so that waking twice would show as well.
struct Waker : engine::Component {
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class Batches : public testing_support::EngineTest {};

TEST_F(Batches, ReplacingATransformInsideABatchLeavesNothingDangling) {
    Ref<Waker> w;
    E().Scenes().RegisterBuilder("UI", [&](Engine& e, Scene&) {
        GameObject& go = e.CreateObject("panel");
        // The object is still waiting for its Awake when its transform is swapped, so whatever the
        // batch has noted of the old transform must not be used when the batch ends.
        go.UseTransform<WideTransform>();
        w = &go.AddComponent<Waker>();
    });
    // The builder runs and the batch wakes its objects inside this call, so the handle can be
    // checked without a step.
    E().Scenes().LoadScene("UI", LoadSceneMode::Additive);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->awakes, 1);
    EXPECT_NE(dynamic_cast<WideTransform*>(&w->GetTransform()), nullptr);
}

}  // namespace
