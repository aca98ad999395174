// A camera that draws into a render texture under a display (the test script starts Xvfb with
// Mesa's software renderer): its picture is what a raw image on the canvas and a material on a
// mesh show, while the screen keeps its own camera's view around them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/WindowRunner.hpp"
#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/RawImage.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/mesh/MeshBuilder.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderTexture.hpp"

namespace {

constexpr int kWidth = 320, kHeight = 480;
constexpr int kPictureLayer = 17;

struct Rgb {
    int r, g, b;
};

int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class RenderTextureWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app::WindowRunOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.fixedClock = true;
        o.vsync = false;
        std::string error;
        window = app::WindowRunner::Open(o, error);
        ASSERT_NE(window, nullptr) << error;
        game = std::make_unique<engine::Engine>(engine::EngineOptions{});
        window->Attach(*game);

        // The screen: a grey background that sees everything but the picture's layer.
        auto& screen = game->CreateObject("ScreenCamera").AddComponent<engine::Camera>();
        screen.SetClearFlags(engine::CameraClearFlags::SolidColor);
        screen.SetBackgroundColor({0.5f, 0.5f, 0.5f, 1});
        screen.SetCullingMask(~(1 << kPictureLayer));

        // The picture: a red background with a green box in the middle, far from the screen's view.
        engine::GameObject& rig = game->CreateObject("PictureRig");
        rig.GetTransform().SetPosition({0, 500, 0});
        auto& picture =
            game->CreateObject("PictureCamera", &rig.GetTransform()).AddComponent<engine::Camera>();
        picture.SetClearFlags(engine::CameraClearFlags::SolidColor);
        picture.SetBackgroundColor({1, 0, 0, 1});
        picture.SetCullingMask(1 << kPictureLayer);
        texture = std::make_shared<engine::RenderTexture>("Picture", 128, 128);
        picture.SetTargetTexture(texture);
        engine::GameObject& box = game->CreateObject("Box", &rig.GetTransform());
        box.SetLayer(kPictureLayer);
        box.GetTransform().SetLocalPosition({0, 0, 5});
        auto& boxRenderer = box.AddComponent<engine::MeshRenderer>();
        boxRenderer.SetMesh(std::make_shared<engine::Mesh>(engine::MeshBuilder::Box({1.5f, 1.5f, 1.5f})));
        auto green = std::make_shared<engine::Material>("Green", "Unlit/Color");
        green->SetMainColor({0, 1, 0, 1});
        boxRenderer.SetSharedMaterial(green);
    }
    void TearDown() override {
        game.reset();
        window.reset();
    }

    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    void Draw() {
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(window->Frame(*game));
        int w = 0, h = 0;
        pixels = window->CaptureFrame(*game, w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }

    std::unique_ptr<app::WindowRunner> window;
    std::unique_ptr<engine::Engine> game;
    std::shared_ptr<engine::RenderTexture> texture;
    std::vector<std::uint8_t> pixels;
};

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kGrey{128, 128, 128};

TEST_F(RenderTextureWindow, ARawImageShowsThePictureItsCameraDraws) {
    // A 200 x 200 raw image 60 px right of the screen's centre.
    engine::GameObject& canvas = engine::CreateUiObject(*game, "Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& shown = engine::CreateUiObject(*game, "Shown", &canvas.GetTransform());
    auto& rect = static_cast<engine::RectTransform&>(shown.GetTransform());
    rect.SetSizeDelta({200, 200});
    rect.SetAnchoredPosition({60, 0});
    shown.AddComponent<engine::RawImage>().SetTexture(texture);
    ASSERT_NO_FATAL_FAILURE(Draw());

    const engine::UiRect r = rect.ScreenRect();
    ASSERT_NEAR(r.width, 200, 0.5f);
    const int cx = static_cast<int>(r.Center().x), cy = static_cast<int>(r.Center().y);
    // The box in the middle of the image, the picture's background near its edges.
    EXPECT_LT(Distance(At(cx, cy), kGreen), 40);
    EXPECT_LT(Distance(At(cx - 90, cy + 90), kRed), 40);
    EXPECT_LT(Distance(At(cx + 90, cy - 90), kRed), 40);
    // Outside it the screen's camera, which never drew the picture's box or background.
    EXPECT_LT(Distance(At(cx - 110, cy), kGrey), 20);
    EXPECT_LT(Distance(At(cx + 105, cy), kGrey), 20);
    EXPECT_LT(Distance(At(cx, cy + 110), kGrey), 20);

    // Only the part the uv rectangle names: the picture's left half, stretched over the image,
    // puts the box's left half at the image's right edge and background everywhere left of it.
    shown.GetComponent<engine::RawImage>()->SetUvRect({0, 0, 0.5f, 1});
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_LT(Distance(At(cx - 50, cy), kRed), 40);
    EXPECT_LT(Distance(At(cx + 80, cy), kGreen), 40);
}

TEST_F(RenderTextureWindow, AMaterialSamplesThePictureOnAMesh) {
    // A flat quad in front of the screen camera, textured by the picture.
    engine::GameObject& wall = game->CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 0, 4});
    wall.GetTransform().SetEulerAngles({-90, 0, 0});
    auto& renderer = wall.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::make_shared<engine::Mesh>(engine::MeshBuilder::Plane(2, 2)));
    auto material = std::make_shared<engine::Material>("Screen", "Unlit/Texture");
    material->SetMainTexture(texture);
    renderer.SetSharedMaterial(material);
    ASSERT_NO_FATAL_FAILURE(Draw());

    // Red or green where the quad is, grey well away from it.
    const Rgb centre = At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Distance(centre, kGreen) < 40 || Distance(centre, kRed) < 40)
        << centre.r << "," << centre.g << "," << centre.b;
    EXPECT_LT(Distance(At(4, 4), kGrey), 20);
}

}  // namespace
