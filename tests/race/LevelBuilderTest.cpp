// The level-building helper on the game's own piece templates (chaining the parts after an edit,
// the selection), and the target modes' landing score.
#include <gtest/gtest.h>

#include "content/TrackContent.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "obstacles/TargetModeProps.hpp"
#include "race/track/LevelBuilder.hpp"
#include "race/track/TubeSceneController.hpp"
#include "support/Near.hpp"
#include "support/TrackFixture.hpp"

namespace {

using Vec3 = engine::Vec3;

class LevelBuilderTest : public testing_support::TrackFixture<false> {
protected:
    TubeSceneController& Part(int templateIndex) {
        engine::GameObject& go = E().Instantiate(*templates.middle.at(static_cast<std::size_t>(templateIndex)));
        go.SetActive(true);
        auto* tube = go.GetComponent<TubeSceneController>();
        tube->Setup();
        return *tube;
    }
    static void ExpectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.y, b.y, 0.01f);
        EXPECT_NEAR(a.z, b.z, 0.01f);
    }
};

TEST_F(LevelBuilderTest, PartsAreChainedAgainAfterAnEditAndTheSelectionIsClamped) {
    engine::GameObject& go = E().CreateObject("Builder");
    go.GetTransform().SetPositionAndRotation({5, 20, -3}, engine::Quaternions::AngleAxis(30, engine::Vectors::Up));
    auto& builder = go.AddComponent<LevelBuilder>();
    using namespace content::Piece;
    for (int kind : {Left45, Down, Right90, Straight}) builder.parts.emplace_back(&Part(kind));

    // From the builder's own place, each part at the exit of the one before it: a slope's exit
    // turns the next part down with it.
    builder.UpdateTransformsAfterIndex(-1);
    ExpectNear(builder.parts[0]->GetTransform().Position(), {5, 20, -3});
    for (std::size_t i = 1; i < builder.parts.size(); ++i) {
        ExpectNear(builder.parts[i]->GetTransform().Position(), builder.parts[i - 1]->GetLastPointPos());
        const Vec3 entry = engine::Quaternions::Rotate(builder.parts[i]->GetTransform().Rotation(), engine::Vectors::Forward);
        const Vec3 exit = engine::Quaternions::Rotate(builder.parts[i - 1]->GetLastPointRotation(), engine::Vectors::Forward);
        ExpectNear(entry, exit);
    }
    // Only the parts after the edited one move.
    builder.GetTransform().SetPosition({100, 0, 0});
    const Vec3 first = builder.parts[0]->GetTransform().Position();
    builder.parts[1]->GetTransform().SetPosition({0, -50, 0});
    builder.UpdateTransformsAfterIndex(1);
    ExpectNear(builder.parts[0]->GetTransform().Position(), first);
    ExpectNear(builder.parts[2]->GetTransform().Position(), builder.parts[1]->GetLastPointPos());

    struct Case {
        int index, selected;
    };
    for (const Case c : {Case{-4, 0}, Case{2, 2}, Case{4, 3}, Case{40, 3}}) {
        builder.SetSelection(c.index);
        EXPECT_EQ(builder.selectedIndex, c.selected) << c.index;
        EXPECT_EQ(builder.selected.Get(), builder.parts[static_cast<std::size_t>(c.selected)].Get());
    }
    builder.SelectTube(builder.parts[1].Get());
    EXPECT_EQ(builder.selectedIndex, 1);

    engine::GameObject* removed = &builder.parts[0]->GetGameObject();
    builder.ClearAll();
    EXPECT_TRUE(builder.parts.empty());
    EXPECT_FALSE(engine::Ref<engine::GameObject>(removed));
    builder.SetSelection(0);
    EXPECT_EQ(builder.selectedIndex, -1);
    EXPECT_EQ(builder.selected.Get(), nullptr);
}

TEST_F(LevelBuilderTest, ALandingScoresTheFirstRingByPriorityAndAnythingElseOne) {
    engine::GameObject& ground = E().CreateObject("Ground");
    ground.AddComponent<engine::BoxCollider>().SetSize({200, 1, 200});
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    // The target, twice as wide as its rings say; its top is its mesh's upper face.
    engine::GameObject& go = E().CreateObject("Target");
    go.SetActive(false);
    go.GetTransform().SetPosition({10, 0, 0});
    go.GetTransform().SetLocalScale({2, 1, 1});
    engine::GameObject& top = E().CreateObject("Top", &go.GetTransform());
    top.GetTransform().SetLocalPosition({0, 0.5f, 0});
    top.AddComponent<engine::MeshCollider>().SetMesh(engine::MeshBuilder::Plane(6, 6));
    auto& target = go.AddComponent<ConcentricTarget>();
    target.scoreRings = {ScoreRing{1, {0, 0, 0}, 3, 10, {}}, ScoreRing{2, {0, 0, 0}, 1, 50, {}},
                         ScoreRing{3, {2, 0, 0}, 0.5f, 100, {}}};
    go.SetActive(true);
    EXPECT_NEAR(target.topPositionY, 0.5f, 1e-4f);

    engine::GameObject& racer = E().CreateObject("Racer");
    engine::GameObject& stone = E().CreateObject("Stone");
    racer.SetTag("character");
    struct Case {
        float x;
        bool racer;
        int score;
    };
    // The centre; the small ring 4 m out (its priority beats the wide ring's); the wide ring's
    // edge, 5.5 m out (inside only with the target's scale); beyond every ring; an object that is
    // not a racer over the centre.
    for (const Case c : {Case{10, true, 50}, Case{14, true, 100}, Case{15.5f, true, 10}, Case{17, true, 1},
                         Case{10, false, 1}}) {
        SCOPED_TRACE(c.x);
        engine::GameObject& who = c.racer ? racer : stone;
        who.GetTransform().SetPosition({c.x, 5, 0.5f});
        Vec3 hit;
        EXPECT_EQ(target.CalculateScore(who, hit), c.score);
        ExpectNear(hit, {c.x, 0.5f, 0.5f});
    }
}

}  // namespace
