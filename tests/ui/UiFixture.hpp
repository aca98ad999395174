#pragma once
// A fresh engine with the UI root (overlay canvas, UI manager) and a few plain views that note
// what happened to them, for the UI tests.
#include <string>
#include <vector>

#include "support/EngineFixture.hpp"
#include "ui/UIManager.hpp"
#include "ui/UiBuilders.hpp"

namespace ui_test {

// What happened, in order, across every view of a test.
using Journal = std::vector<std::string>;

template <class Base, class Self>
class NotedView : public Base {
public:
    Journal* journal = nullptr;
    std::string tag;
    std::type_index Type() const override { return typeid(Self); }
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + ":" + what);
    }

protected:
    void Awake() override {
        Base::Awake();
        this->Opened.Add([this] { Note("Opened"); });
        this->Closed.Add([this] { Note("Closed"); });
    }
};

class ScreenA : public NotedView<Pelmar::UISystem::UIScreen, ScreenA> {};
class ScreenB : public NotedView<Pelmar::UISystem::UIScreen, ScreenB> {};
class ScreenC : public NotedView<Pelmar::UISystem::UIScreen, ScreenC> {};
class PopupA : public NotedView<Pelmar::UISystem::UIPopup, PopupA> {};
class PopupB : public NotedView<Pelmar::UISystem::UIPopup, PopupB> {};

class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = Pelmar::UISystem::Builders::BuildUiRoot(E());
    }

    Pelmar::UISystem::UIManager& Manager() { return *root.manager; }
    engine::Transform* CanvasT() { return &root.canvas->GetTransform(); }

    template <class T>
    T& MakeView(const std::string& name) {
        engine::GameObject& obj = Pelmar::UISystem::Builders::CreateViewObject(E(), name, CanvasT());
        T& view = obj.AddComponent<T>();
        view.journal = &journal;
        view.tag = name;
        return view;
    }

    Pelmar::UISystem::Builders::UiRoot root;
    Journal journal;
};

}  // namespace ui_test
