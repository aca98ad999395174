/*
 * Photographs character models one by one and saves each as a PNG icon. MountWhenReady leaves a
 * request with an engine system, whose Tick adds the component to the main camera when the
 * condition holds. Awake then gathers the models, Start stops the animators, and Update waits for
 * the key that starts Capture. That routine shows one model at a time across several frames and
 * calls OnPostRender itself to read the screen; nameOfTarget tells it which file to write.
 */
#include "characters/Screenshotter.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "characters/HumanoidController.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ScreenCapture.hpp"
#include "engine/render/Texture.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "platform/Image.hpp"

namespace {

// Puts the tool on the main camera once a race is ready, then stays idle.
class PendingScreenshotter final : public engine::EngineSystem {
public:
    explicit PendingScreenshotter(engine::Engine& engine) : m_Engine(engine) {}
    int width = 0, height = 0;
    std::function<bool()> ready;

    void Tick(float, float) override {
        if (!ready || !ready()) return;
        engine::Camera* camera = engine::Camera::Main(m_Engine);
        if (!camera) return;
        // Dropping the condition makes this happen once per request. It is cleared only after a
        // camera was found, so until then each tick tries again.
        ready = nullptr;
        auto& tool = camera->GetGameObject().AddComponent<Screenshotter>();
        tool.width = width;
        tool.height = height;
        engine::Log::Info("Character icons: {} x {}, press S in the window", width, height);
    }

private:
    engine::Engine& m_Engine;
};

}  // namespace

std::string Screenshotter::IconPath(const std::string& name) {
    // Without a running application the path is relative to the working directory.
    platform::IApplication* app = foundation::CurrentApplication();
    const std::string folder = app ? app->PersistentDataPath() : std::string(".");
    return folder + "/Img/CharacterIcons/" + name + "_icon.png";
}

void Screenshotter::MountWhenReady(engine::Engine& engine, int w, int h, std::function<bool()> ready) {
    auto& pending = engine.GetSystem<PendingScreenshotter>();
    // There is a single pending request: a call made before the tool is mounted replaces the size
    // and condition of the earlier one.
    pending.width = w;
    pending.height = h;
    pending.ready = std::move(ready);
}

void Screenshotter::VisitRefs(engine::RefVisitor& visit) {
    visit("getComponent", getComponent);
    visit("left", left);
    visit("right", right);
    visit("up", up);
    visit("down", down);
    visit("canvas", canvas);
    visit("targets", targets);
}

void Screenshotter::Awake() {
    getComponent = GetComponent<engine::Camera>();
    // The list is filled once, so a model built after this gets no icon.
    targets.clear();
    for (HumanoidController* model : GetEngine().FindObjectsOfType<HumanoidController>())
        targets.emplace_back(&model->GetGameObject());
}

void Screenshotter::Start() {
    for (engine::Animator* animator : GetEngine().FindObjectsOfType<engine::Animator>()) animator->SetEnabled(false);
}

void Screenshotter::Update() {
    // The guide shows the icon's frame while laying a scene out; in play it stays hidden.
    if (canvas) canvas->SetActive(false);
    const float halfW = static_cast<float>(width) / 2, halfH = static_cast<float>(height) / 2;
    if (left) left->SetAnchoredPosition({-halfW, 0});
    if (right) right->SetAnchoredPosition({halfW, 0});
    if (up) up->SetAnchoredPosition({0, halfH});
    if (down) down->SetAnchoredPosition({0, -halfH});
    if (GetEngine().GetInput().GetKeyDown(GrabKey)) {
        engine::Log::Info("<color=cyan>[Screenshotter:Update] GRAB INPUT</color>");
        grab = true;
        StartRoutine(Capture());
    }
}

void Screenshotter::Clear() {
    // The icon's background: transparent black, colour and depth.
    if (!getComponent) return;
    getComponent->SetClearFlags(engine::CameraClearFlags::SolidColor);
    getComponent->SetBackgroundColor({0, 0, 0, 0});
}

engine::Routine Screenshotter::Capture() {
    // Everything is hidden first, because the loop below shows one model and hides only that one
    // again.
    for (auto& target : targets)
        if (target) target->SetActive(false);
    co_await engine::EndOfFrame{};
    Clear();
    co_await engine::EndOfFrame{};
    for (currentIndex = 0; currentIndex < static_cast<int>(targets.size()); ++currentIndex) {
        // A local copy of the reference is held across the waits; it is tested again before
        // hiding, since the model may be gone by then.
        engine::Ref<engine::GameObject> target = targets[static_cast<std::size_t>(currentIndex)];
        if (!target) continue;
        target->SetActive(true);
        nameOfTarget = target->Name();
        engine::Log::Info("<color=magenta>[Screenshotter:Grabbing] {}</color>", nameOfTarget);
        Clear();
        // The first wait lets a frame finish with the model shown and the background cleared;
        // grab2 is raised only then, and the second wait lets another full frame be drawn before
        // the screen is read.
        co_await engine::EndOfFrame{};
        grab2 = true;
        co_await engine::EndOfFrame{};
        // The frame drawn with grab2 set is the one just presented.
        if (grab2) OnPostRender();
        if (target) target->SetActive(false);
    }
    grab = false;
}

void Screenshotter::OnPostRender() {
    engine::Log::Info("<color=cyan>[Screenshotter:OnPostRender] </color>");
    grab2 = false;
    auto shot = GetEngine().GetSystem<engine::ScreenCapture>().CaptureScreenshotAsTexture();
    // Without a picture or with a size of 0 or less this icon is skipped, and Capture goes on to
    // the next model.
    if (!shot || width <= 0 || height <= 0) return;
    const int sw = shot->Width(), sh = shot->Height();
    // Centres the icon on the screen: 1920 x 1080 with a 256 icon starts at column 832 and row
    // 412. A screen 200 wide gives -28, so icon columns 0 to 27 and 228 to 255 have no source and
    // are skipped.
    const int x0 = (sw - width) / 2, y0 = (sh - height) / 2;
    // The icon, top row first; what lies beyond a screen smaller than the icon stays transparent.
    platform::Image icon(width, height);
    const std::vector<std::uint8_t>& pixels = shot->Pixels();
    for (int y = 0; y < height; ++y) {
        const int sy = y0 + y;  // screen rows from the bottom up
        if (sy < 0 || sy >= sh) continue;
        for (int x = 0; x < width; ++x) {
            const int sx = x0 + x;
            if (sx < 0 || sx >= sw) continue;
            // Four bytes per pixel, rows packed one after another. The casts come before the
            // multiplication so that the index is not computed in int.
            const std::size_t at = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(sx)) * 4;
            // The rows are flipped: y = 0, the lowest screen row taken, lands in the icon's last
            // row.
            icon.Set(x, height - 1 - y, {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]});
        }
    }
    const std::string path = IconPath(nameOfTarget);
    engine::Log::Info("<color=red>[Screenshotter:OnPostRender] {}</color>", path);
    std::error_code ec;
    // The error_code form reports failure without throwing, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec || !platform::WritePngFile(path, icon))
        engine::Log::Error("Character icons: cannot write {}", path);
}
