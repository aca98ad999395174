#include "ui/UiBuilders.hpp"

#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/CanvasScaler.hpp"
#include "engine/canvas/Image.hpp"
#include "ui/CircularTransition.hpp"
#include "ui/LoadingView.hpp"
#include "ui/Transitions.hpp"
#include "ui/UIManager.hpp"

namespace Pelmar::UISystem::Builders {

namespace {
void Stretch(engine::RectTransform& rt) {
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
}
engine::RectTransform& RectOf(engine::GameObject& obj) { return static_cast<engine::RectTransform&>(obj.GetTransform()); }
}  // namespace

UiRoot BuildUiRoot(engine::Engine& engine) {
    UiRoot root;
    engine::GameObject& canvasObj = engine::CreateUiObject(engine, "UICanvas");
    root.canvas = &canvasObj.AddComponent<engine::Canvas>();
    engine::GameObject& managerObj = engine.CreateObject("UIManager");
    managerObj.GetTransform().SetPosition({0, 0, 0});
    root.manager = &managerObj.AddComponent<UIManager>();
    return root;
}

engine::GameObject& CreateViewObject(engine::Engine& engine, const std::string& name, engine::Transform* parent) {
    engine::GameObject& obj = engine::CreateUiObject(engine, name, parent);
    Stretch(RectOf(obj));
    obj.AddComponent<engine::Canvas>();
    obj.AddComponent<engine::CanvasGroup>();
    return obj;
}

Pelmar::Common::View::LoadingView& BuildLoadingCurtain(engine::Engine& engine, engine::Transform* parent,
                                                       float duration) {
    engine.BeginBatch();
    engine::GameObject& obj = CreateViewObject(engine, "LoadingView", parent);
    engine::GameObject& wipeObj = engine::CreateUiObject(engine, "Wipe", &obj.GetTransform());
    Stretch(RectOf(wipeObj));
    auto& image = wipeObj.AddComponent<engine::Image>();
    image.SetColor({0, 0, 0, 1});
    auto& wipe = wipeObj.AddComponent<CircularTransition>();
    auto& view = obj.AddComponent<Pelmar::Common::View::LoadingView>();
    auto transition = std::make_shared<Transitions::UILoadingTransition>();
    transition->Duration = duration;
    view.transition = transition;
    view._transition = &wipe;
    engine.EndBatch();
    return view;
}

}  // namespace Pelmar::UISystem::Builders
