/*
 * Checks who owns a material and what a write to it affects, then the values that materials,
 * property blocks, renderer bounds and fog settings give back. A renderer starts out sharing its
 * material; asking for its own makes a copy, which it draws with from then on. Tests write through
 * one holder and read through another to show which of them share. Faulty input is expected to log
 * a line and give a neutral result rather than fail.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSettings.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class MaterialTest : public testing_support::EngineTest {
protected:
    // Assigns the material as shared, so no copy exists until a test calls GetMaterial. Null is
    // allowed and leaves the renderer bare.
    MeshRenderer& MakeRenderer(const std::string& name, std::shared_ptr<Material> m) {
        auto& r = E().CreateObject(name).AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::move(m));
        return r;
    }
};

TEST_F(MaterialTest, GetMaterialCopiesOnceAndLeavesTheSharedOneAlone) {
    auto tube = Material::Create("Tube", "Slide/Water");
    tube->SetFloat("_Glow", 0.25f);
    MeshRenderer& a = MakeRenderer("A", tube);
    MeshRenderer& b = MakeRenderer("B", tube);

    // This call makes the copy. SharedMaterial then returns the same copy, so it is no longer a
    // way back to the original; keep the original pointer for that.
    std::shared_ptr<Material> own = a.GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, tube);
    EXPECT_EQ(own->Name(), "Tube (Instance)");
    EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 0.25f);
    EXPECT_EQ(a.GetMaterial(), own) << "the copy is made once";
    EXPECT_EQ(a.SharedMaterial(), own) << "the copy is what the renderer now draws with";

    own->SetFloat("_Glow", 1.0f);
    EXPECT_FLOAT_EQ(tube->GetFloat("_Glow"), 0.25f);
    EXPECT_EQ(b.SharedMaterial(), tube);

    // A write to the shared material shows on every renderer that still shares it.
    b.SharedMaterial()->SetMainTextureScale({1, 5});
    // Renderer B still shares the original, so the write lands there. A's copy was taken earlier
    // and keeps the default scale of (1, 1).
    EXPECT_EQ(tube->GetMainTextureScale(), Vec2(1, 5));
    EXPECT_EQ(own->GetMainTextureScale(), Vec2(1, 1));

    // Assigning a shared material again gives up the copy.
    a.SetSharedMaterial(tube);
    EXPECT_FALSE(a.IsMaterialInstanced());
    // With the old copy given up, asking again makes a new one rather than handing out the shared
    // material.
    EXPECT_NE(a.GetMaterial(), tube);
}

TEST_F(MaterialTest, AnInstantiatedRendererMakesItsOwnCopy) {
    auto gate = Material::Create("Gate");
    gate->SetColor("_Color", Color{1, 0, 0, 1});
    GameObject& templ = E().CreateTemplate("GateTemplate");
    auto& tr = templ.AddComponent<MeshRenderer>();
    tr.SetSharedMaterial(gate);
    // The template gets its copy before it is cloned, which is the case under test: the clone
    // takes over the pointer but must not take that copy for its own.
    std::shared_ptr<Material> templateCopy = tr.GetMaterial();

    auto& clone = *E().Instantiate(templ).GetComponent<MeshRenderer>();
    EXPECT_EQ(clone.SharedMaterial(), templateCopy);
    // Were the clone to count as already instanced, this would return the template's copy and the
    // green below would show on the template.
    std::shared_ptr<Material> cloneCopy = clone.GetMaterial();
    cloneCopy->SetColor("_Color", Color{0, 1, 0, 1});
    EXPECT_EQ(templateCopy->GetColor("_Color"), (Color{1, 0, 0, 1}));
}

TEST_F(MaterialTest, PropertiesByNameWithTextureTransformsAndKeywords) {
    Material m("Water", "Slide/Water");
    auto tex = std::make_shared<Texture>("ripples", 4, 4);
    m.SetTexture("_Detail", tex);
    // Offset and scale are kept per texture property; setting one leaves the other at its default,
    // (1, 1) for the scale.
    m.SetTextureOffset("_Detail", {0, 0.75f});
    m.SetInt("_Stripes", 3);
    m.SetVector("_Flow", {1, 2, 3, 4});
    m.EnableKeyword("FOAM_ON");
    m.SetRenderQueue(RenderQueue::Transparent);

    EXPECT_EQ(m.GetTexture("_Detail"), tex);
    EXPECT_EQ(m.GetTextureOffset("_Detail"), Vec2(0, 0.75f));
    EXPECT_EQ(m.GetTextureScale("_Detail"), Vec2(1, 1));
    EXPECT_EQ(m.GetInt("_Stripes"), 3);
    EXPECT_EQ(m.GetVector("_Flow"), Vec4(1, 2, 3, 4));
    EXPECT_TRUE(m.IsKeywordEnabled("FOAM_ON"));
    m.DisableKeyword("FOAM_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("FOAM_ON"));

    // The instance has its own property values, so moving its offset leaves the source at 0.75,
    // while settings such as the render queue come along.
    auto copy = m.MakeInstance();
    copy->SetTextureOffset("_Detail", {0, 0});
    EXPECT_EQ(m.GetTextureOffset("_Detail"), Vec2(0, 0.75f));
    EXPECT_EQ(copy->GetRenderQueue(), RenderQueue::Transparent);
}

TEST_F(MaterialTest, MissingValuesLogAndReadNeutral) {
    Material m("Plain");
    // A missing property reads as 0, transparent black or null, by type, and the read logs the
    // material and its shader. A material made without a shader name reports Standard.
    EXPECT_EQ(m.GetFloat("_Glow"), 0);
    EXPECT_EQ(m.GetColor("_Color"), (Color{0, 0, 0, 0}));
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning,
                                    "Material 'Plain' with shader 'Standard' has no float property '_Glow'"));
    // An out-of-range queue is refused and the default stays.
    m.SetRenderQueue(9000);
    EXPECT_EQ(m.GetRenderQueue(), RenderQueue::Geometry);

    MeshRenderer& empty = MakeRenderer("Bare", nullptr);
    EXPECT_EQ(empty.GetMaterial(), nullptr);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "no material to instance"));

    Texture t("tiny", 2, 2);
    // A 2 by 2 texture takes 4 bytes a pixel, 16 in all, so 3 bytes are turned down.
    EXPECT_FALSE(t.SetPixels(std::vector<std::uint8_t>(3)));
    // Column 5 lies outside the width of 2: reading there gives transparent black.
    EXPECT_EQ(t.GetPixel(5, 0), (Color{0, 0, 0, 0}));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Error, "expects 16 bytes"));
}

TEST_F(MaterialTest, PropertyBlockIsCopiedIntoTheRenderer) {
    auto shared = Material::Create("Racer");
    MeshRenderer& r = MakeRenderer("Racer", shared);
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color{0, 0, 1, 1});
    r.SetPropertyBlock(block);
    // Changed after it was handed over: the renderer must still report blue, since it took the
    // values and not a reference to the block.
    block.SetColor("_Color", Color{1, 1, 0, 1});

    MaterialPropertyBlock read;
    r.GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), (Color{0, 0, 1, 1}));
    EXPECT_EQ(r.SharedMaterial(), shared) << "a block never copies the material";
    // The block's colour stays with the renderer; it must not leak into the material that others
    // may share.
    EXPECT_FALSE(shared->HasProperty("_Color"));
}

TEST_F(MaterialTest, BoundsFollowTheMeshAndTheTransform) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}};
    mesh->indices = {0, 1, 2};
    mesh->RecalculateBounds();
    MeshRenderer& r = MakeRenderer("Box", nullptr);
    r.SetMesh(mesh);
    r.GetTransform().SetPosition({10, 0, 0});
    r.GetTransform().SetLocalScale({2, 1, 1});
    r.GetTransform().SetEulerAngles({0, 90, 0});

    // Scaling makes the box reach 2 either side in x, and the quarter turn about y swings that
    // onto z. So z runs from -2 to 2, and x from 9 to 11 around the position of 10. Bounds that
    // ignored the order of scale, turn and move would differ.
    const Bounds b = r.GetBounds();
    EXPECT_NEAR(b.min.x, 9, 1e-4f);
    EXPECT_NEAR(b.max.x, 11, 1e-4f);
    EXPECT_NEAR(b.min.z, -2, 1e-4f);
    EXPECT_NEAR(b.max.z, 2, 1e-4f);
}

TEST_F(MaterialTest, FogSettingsReadBackAndGiveTheFogAmount) {
    RenderSettings& rs = E().GetSystem<RenderSettings>();
    EXPECT_FALSE(rs.Fog());
    EXPECT_EQ(rs.FogAmount(1000), 0) << "no fog while it is off";

    rs.SetFog(true);
    rs.SetFogColor(Color{0.2f, 0.6f, 0.9f, 1});
    rs.SetFogMode(FogMode::Linear);
    rs.SetFogStartDistance(50);
    rs.SetFogEndDistance(150);
    EXPECT_EQ(rs.FogColor(), (Color{0.2f, 0.6f, 0.9f, 1}));
    EXPECT_EQ(&E().GetSystem<RenderSettings>(), &rs) << "one set of settings per engine";

    struct Case {
        FogMode mode;
        float density, distance, amount;
    };
    // Linear fog is (distance - 50) / (150 - 50) held to 0..1: 20 gives 0, 100 gives 0.5, 400
    // gives 1, and the density plays no part. The exponential modes use density times distance,
    // 0.01 * 100 = 1, and for the squared one 0.01 * 200 = 2, whose square is 4.
    const Case cases[] = {
        {FogMode::Linear, 0, 20, 0},
        {FogMode::Linear, 0, 100, 0.5f},
        {FogMode::Linear, 0, 400, 1},
        {FogMode::Exponential, 0.01f, 100, 1 - std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 0.01f, 200, 1 - std::exp(-4.0f)},
    };
    for (const Case& c : cases) {
        rs.SetFogMode(c.mode);
        rs.SetFogDensity(c.density);
        EXPECT_NEAR(rs.FogAmount(c.distance), c.amount, 1e-5f)
            << "mode " << int(c.mode) << " at " << c.distance;
    }

    // A negative density is raised to 0 and logged.
    rs.SetFogDensity(-3);
    EXPECT_EQ(rs.FogDensity(), 0);
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "Fog density -3"));

    auto sky = Material::Create("Sky", "Skybox/Cubemap");
    rs.SetSkybox(sky);
    EXPECT_EQ(rs.Skybox(), sky);
}

}  // namespace
