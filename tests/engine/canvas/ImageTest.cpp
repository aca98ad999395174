/*
 * Checks how an image turns its fill settings into vertices, how it takes its size from a
 * registered sprite, and how the sprite library answers a lookup by name. Meshes are read straight
 * from GenerateMesh. Lookups try an exact name first, then the family with the longest matching
 * prefix.
 */
#include <gtest/gtest.h>

#include "CanvasFixture.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/SpriteLibrary.hpp"
#include "engine/core/Engine.hpp"

using namespace engine;
using canvas_test::CanvasTest;

TEST_F(CanvasTest, FilledImagesCutTheirQuadFromTheFillOrigin) {
    RectTransform& bar = Element("Bar", root, {0, 0}, {100, 20});
    auto& img = bar.GetGameObject().AddComponent<Image>();
    img.SetType(Image::Type::Filled);
    img.SetFillMethod(Image::FillMethod::Horizontal);
    img.SetFillAmount(0.25f);
    img.SetColor({1, 0, 0, 0.5f});

    // The bar is 100 wide and centred on its pivot, so x runs from -50 to 50. A quarter fill ends
    // at -50 + 0.25 x 100 = -25, and the uv is cut by the same share, so the picture is cropped
    // and not squeezed.
    VertexBuffer vb = img.GenerateMesh();
    ASSERT_EQ(vb.CurrentVertCount(), 4);
    EXPECT_EQ(vb.CurrentIndexCount(), 6);
    EXPECT_FLOAT_EQ(vb.Vertices()[0].position.x, -50);
    EXPECT_FLOAT_EQ(vb.Vertices()[2].position.x, -25);
    EXPECT_FLOAT_EQ(vb.Vertices()[2].uv0.x, 0.25f);
    EXPECT_EQ(vb.Vertices()[0].color, (Color32{255, 0, 0, 128}));  // 127.5 rounds to even

    img.SetFillOrigin(1);  // from the right
    vb = img.GenerateMesh();
    EXPECT_FLOAT_EQ(vb.Vertices()[0].position.x, 25);
    EXPECT_FLOAT_EQ(vb.Vertices()[0].uv0.x, 0.75f);
    img.SetFillAmount(0);
    EXPECT_EQ(img.GenerateMesh().CurrentVertCount(), 0);
}

TEST_F(CanvasTest, NativeSizeComesFromTheSpriteLibrary) {
    E().GetSystem<SpriteLibrary>().Register(SpriteInfo{"gem", {64, 48}, {0, 0, 0, 0}, 100, {}, 0});
    // With these stretched anchors the size depends on the parent, so taking the sprite's 64 x 48
    // also has to bring the two anchors together.
    RectTransform& rt = Element("Gem", root, {0, 0}, {10, 10}, {0, 0}, {1, 1});
    auto& img = rt.GetGameObject().AddComponent<Image>();
    img.SetSprite("gem");
    img.SetNativeSize();
    EXPECT_EQ(rt.Size(), Vec2(64, 48));
    EXPECT_EQ(rt.AnchorMax(), rt.AnchorMin());

    // An unregistered name leaves the last size in place and logs a warning that names the sprite.
    img.SetSprite("missing");
    img.SetNativeSize();
    EXPECT_EQ(rt.Size(), Vec2(64, 48));
    EXPECT_TRUE(LogLines().Contains(LogLevel::Warning, "missing"));
}

TEST_F(CanvasTest, FamiliesDescribeNamesMadeFromData) {
    auto& sprites = E().GetSystem<SpriteLibrary>();
    int asked = 0;
    auto named = [&](std::string label) {
        // rest is the name after the prefix: flag_FR arrives as FR. label is captured by value
        // because the outer parameter is gone once named returns.
        return [&asked, label](std::string_view rest) -> std::optional<Picture> {
            ++asked;
            if (rest.empty()) return std::nullopt;
            Picture p;
            p.label = label + std::string(rest);
            p.layers.emplace_back();
            return p;
        };
    };
    sprites.RegisterFamily("flag_", named("emoji:flag "));
    sprites.RegisterFamily("flag_big_", named("drawn:big "));
    sprites.RegisterPicture("flag_vacant", Picture{"drawn:vacant", {100, 100}, {}, {PictureLayer{}}, nullptr});

    ASSERT_NE(sprites.Find("flag_FR"), nullptr);
    EXPECT_EQ(sprites.Find("flag_FR")->picture.label, "emoji:flag FR");
    // flag_ matches as well and would have answered "emoji:flag big_FR".
    EXPECT_EQ(sprites.Find("flag_big_FR")->picture.label, "drawn:big FR") << "the longest prefix wins";
    EXPECT_EQ(sprites.Find("flag_vacant")->picture.label, "drawn:vacant") << "a name of its own comes first";
    EXPECT_EQ(sprites.Find("flag_"), nullptr) << "the family answered nothing";
    EXPECT_EQ(sprites.Find("coin"), nullptr);
    const int before = asked;
    const std::uint64_t version = sprites.Find("flag_FR")->version;
    EXPECT_EQ(sprites.Find("flag_FR")->version, version);
    EXPECT_EQ(asked, before) << "a family is asked once per name";
}
