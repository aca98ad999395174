#pragma once
// A fresh engine with a 1080 x 1920 screen and one overlay canvas, plus a helper that places a
// canvas element in one call.
#include "support/EngineFixture.hpp"

#include "engine/canvas/Canvas.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/GameObject.hpp"

namespace canvas_test {

class CanvasTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().GetInput().SetScreen(1080, 1920);
        engine::GameObject& go = engine::CreateUiObject(E(), "Canvas");
        canvas = &go.AddComponent<engine::Canvas>();
        root = &canvas->GetRectTransform();
    }

    // A child of `parent` with centre anchors and pivot unless told otherwise.
    engine::RectTransform& Element(const std::string& name, engine::Transform* parent, engine::Vec2 pos,
                                   engine::Vec2 size, engine::Vec2 anchorMin = {0.5f, 0.5f},
                                   engine::Vec2 anchorMax = {0.5f, 0.5f}, engine::Vec2 pivot = {0.5f, 0.5f}) {
        engine::GameObject& go = engine::CreateUiObject(E(), name, parent ? parent : root);
        auto& rt = static_cast<engine::RectTransform&>(go.GetTransform());
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return rt;
    }

    engine::CanvasSystem& Canvases() { return E().GetSystem<engine::CanvasSystem>(); }
    engine::EventSystem& Events() { return E().GetSystem<engine::EventSystem>(); }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;
};

}  // namespace canvas_test
