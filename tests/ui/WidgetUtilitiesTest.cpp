// Grey-out of locked widgets, labels set together, and centring a scroll view on an item.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/ShineEffect.hpp"
#include "ui/Grayscale.hpp"
#include "ui/MultiText.hpp"
#include "ui/ScrollRectExtensions.hpp"

using namespace ui_test;
using Pelmar::Common::Utils::Grayscale;

namespace {

// Meant for objects made by CreateUiObject: the static_cast checks nothing, so the object handed
// in must really carry a RectTransform.
engine::RectTransform& RectOf(engine::GameObject& o) { return static_cast<engine::RectTransform&>(o.GetTransform()); }

// A locked card: a title, a button with a shine, a frame left alone, a hidden label, a lock
// icon shown while grey and a price hidden while grey.
class GrayscaleTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject& card = engine::CreateUiObject(E(), "Card", CanvasT());
        auto child = [&](const char* name, engine::GameObject& parent) -> engine::GameObject& {
            return engine::CreateUiObject(E(), name, &parent.GetTransform());
        };
        title = &child("Title", card).AddComponent<engine::Text>();
        title->SetColor(red);
        engine::GameObject& buttonObj = child("Upgrade", card);
        buttonImage = &buttonObj.AddComponent<engine::Image>();
        button = &buttonObj.AddComponent<engine::Button>();
        shine = &buttonObj.AddComponent<engine::ShineEffect>();
        frame = &child("Frame", card).AddComponent<engine::Image>();
        engine::GameObject& hiddenObj = child("Hint", card);
        hidden = &hiddenObj.AddComponent<engine::Text>();
        hidden->SetColor(red);
        hiddenObj.SetActive(false);
        lock = &child("Lock", card);
        lock->SetActive(false);
        price = &child("Price", card);

        // The component sits on the card and names the card as its only root, so the title, the
        // button image and the frame are all reached as descendants. The frame is under that root
        // too, which is why it needs its entry in exceptions to keep its material.
        grey = &card.AddComponent<Grayscale>();
        grey->material = engine::Material::Create("Grey");
        grey->roots = {&RectOf(card)};
        grey->exceptions = {frame};
        // Both objects start in the state opposite to the grey one, the lock off and the price on,
        // so Apply has to flip each and Revert has to flip each back. With equal starting states
        // the checks would pass without any work done.
        grey->objectsToEnable = {lock};
        grey->objectsToDisable = {price};
    }

    const engine::Color red{1, 0, 0, 1};
    engine::Text* title = nullptr;
    engine::Text* hidden = nullptr;
    engine::Image* buttonImage = nullptr;
    engine::Image* frame = nullptr;
    engine::Button* button = nullptr;
    engine::ShineEffect* shine = nullptr;
    engine::GameObject* lock = nullptr;
    engine::GameObject* price = nullptr;
    Grayscale* grey = nullptr;
};

// Runs the whole cycle with each call doubled. The second Apply is the risky one: if it stored
// colours again it would store the grey, and Revert would then give the title grey instead of red.
TEST_F(GrayscaleTest, ApplyTwiceThenRevertRestoresTextsAndFreesEverySelectable) {
    button->SetInteractable(false);  // locked for another reason before greying
    grey->Apply();
    grey->Apply();  // no-op: must not keep the grey as the text's own colour
    EXPECT_TRUE(grey->IsApplied());
    EXPECT_EQ(title->GetColor(), grey->TextColor);
    EXPECT_EQ(buttonImage->GetMaterial(), grey->material);
    EXPECT_EQ(frame->GetMaterial(), nullptr) << "exceptions are left alone";
    EXPECT_FALSE(shine->IsEnabled());
    EXPECT_TRUE(lock->ActiveSelf());
    EXPECT_FALSE(price->ActiveSelf());

    grey->Revert();
    EXPECT_FALSE(grey->IsApplied());
    EXPECT_EQ(title->GetColor(), red);
    EXPECT_EQ(buttonImage->GetMaterial(), nullptr);
    EXPECT_TRUE(button->Interactable()) << "revert does not remember earlier locks";
    EXPECT_TRUE(shine->IsEnabled());
    EXPECT_FALSE(lock->ActiveSelf());
    EXPECT_TRUE(price->ActiveSelf());
    grey->Revert();  // no-op
    EXPECT_TRUE(price->ActiveSelf());
}

// Greying covers what is active when Apply runs, and Revert gives back only the colours stored
// then. Both halves are tried: a text that appears after Apply, and one that is gone before
// Revert.
TEST_F(GrayscaleTest, OnlyGraphicsActiveAtApplyAreGreyedAndGivenBack) {
    grey->Apply();
    EXPECT_EQ(hidden->GetColor(), red) << "inactive during Apply";
    hidden->GetGameObject().SetActive(true);
    // Shown and recoloured while the card is still grey. Revert holds no colour for this text, so
    // green must survive; a Revert that wrote to each text it finds under the root would overwrite
    // it.
    hidden->SetColor({0, 1, 0, 1});
    grey->Revert();
    EXPECT_EQ(hidden->GetColor(), (engine::Color{0, 1, 0, 1})) << "no kept colour: unchanged";

    // A text destroyed between Apply and Revert is simply skipped.
    grey->Apply();
    // The frame after Destroy gives the destruction time to take effect, so Revert meets an entry
    // whose text is gone and still has to finish and clear IsApplied.
    E().Destroy(title->GetGameObject());
    Frames(1);
    grey->Revert();
    EXPECT_FALSE(grey->IsApplied());
}

// The third label is destroyed before any setter runs, so its entry in multi.texts is dead and
// each setter has to pass over it. From then on labels[2] is a dangling pointer, which is why the
// checks loop over 0 and 1 only.
TEST_F(UiTest, MultiTextSetsEveryLabelInTurn) {
    engine::GameObject& obj = engine::CreateUiObject(E(), "Values", CanvasT());
    auto& multi = obj.AddComponent<MultiText>();
    std::vector<engine::Text*> labels;
    for (const char* name : {"A", "B", "C"}) {
        labels.push_back(&engine::CreateUiObject(E(), name, &obj.GetTransform()).AddComponent<engine::Text>());
        multi.texts.emplace_back(labels.back());
    }
    labels[1]->SetFontStyle(engine::FontStyle::Italic);
    E().Destroy(labels[2]->GetGameObject());
    Frames(1);
    multi.SetText("12/20");
    multi.SetColor({0, 0, 1, 1});
    // Fractional sizes are rounded to the nearest whole size: 31.6 gives 32, where cutting off the
    // fraction would give 31.
    multi.SetFontSize(31.6f);
    // Weight is merged with the italic flag instead of replacing the style: Bold turns the plain
    // label to Bold and the italic one to BoldAndItalic, and Regular later takes away just the
    // bold part.
    multi.SetFontWeight(FontWeight::Bold);
    for (int i : {0, 1}) {
        EXPECT_EQ(labels[i]->GetText(), "12/20");
        EXPECT_EQ(labels[i]->GetColor(), (engine::Color{0, 0, 1, 1}));
        EXPECT_EQ(labels[i]->FontSize(), 32);
    }
    EXPECT_EQ(labels[0]->GetFontStyle(), engine::FontStyle::Bold);
    EXPECT_EQ(labels[1]->GetFontStyle(), engine::FontStyle::BoldAndItalic) << "italic kept";
    multi.SetFontWeight(FontWeight::Regular);
    EXPECT_EQ(labels[1]->GetFontStyle(), engine::FontStyle::Italic);
}

// A vertical list 400 x 2000 of ten 200-high rows in a 400 x 800 viewport, top row first.
class ScrollFocusTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject& viewObj = engine::CreateUiObject(E(), "Scroll", CanvasT());
        RectOf(viewObj).SetSizeDelta({400, 800});
        scroll = &viewObj.AddComponent<engine::ScrollRect>();
        engine::GameObject& contentObj = engine::CreateUiObject(E(), "Content", &viewObj.GetTransform());
        content = &RectOf(contentObj);
        // Anchored along the whole top edge of the viewport, so a width delta of 0 means the
        // viewport's own 400, while 2000 is the full height. With the pivot on the top edge,
        // anchored position 0 lines the content's top up with the viewport's top.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 2000});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        // Both axes are switched on although the content is exactly as wide as the view, so an
        // unmoved horizontal position comes from the fit and not from a disabled axis.
        scroll->SetHorizontal(true);
        scroll->SetVertical(true);
        for (int i = 0; i < 10; ++i) {
            auto& row = RectOf(engine::CreateUiObject(E(), "Row", &contentObj.GetTransform()));
            row.SetAnchors({0.5f, 1}, {0.5f, 1});
            row.SetSizeDelta({400, 200});
            // Row centres lie 100 + 200 * i below the content's top: row 0 at 100, row 4 at 900
            // and row 9 at 1900, whose lower edge meets the content's end at 2000.
            row.SetAnchoredPosition({0, -100.0f - 200.0f * static_cast<float>(i)});
            rows.push_back(&row);
        }
        Frames(1);
    }
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    std::vector<engine::RectTransform*> rows;
};

TEST_F(ScrollFocusTest, FocusOnItemCentresItClampedOnTheScrollingAxisOnly) {
    struct Case {
        int row;
        float y;
    };
    const float x = scroll->HorizontalNormalizedPosition();
    // The scroll range is 2000 - 800 = 1200, and 1 means the top. Row 4 has its centre 900 down,
    // so 900 - 400 = 500 is scrolled away and 1 - 500/1200 leaves 700/1200; row 2 gives 500 - 400
    // = 100 and so 1100/1200. Row 0 would need -300 and row 9 would need 1500, so they are clamped
    // to 1 and 0. Going from row 9 back to row 2 also shows that the result does not depend on
    // where the view stood before.
    for (const Case& c : {Case{0, 1.0f}, Case{4, 700.0f / 1200.0f}, Case{9, 0.0f}, Case{2, 1100.0f / 1200.0f}}) {
        ScrollRectExtensions::FocusOnItem(*scroll, *rows[static_cast<std::size_t>(c.row)]);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.y, 1e-3f) << "row " << c.row;
        EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), x) << "content fits across";
    }
}

// The focus on row 9 would run until 0.5 s, but at 0.1 s the one on row 4 replaces it and ends
// near 0.3 s. The check comes at about 0.7 s, when a first focus left running would already have
// dragged the view to 0.
TEST_F(ScrollFocusTest, ATimedFocusKillsTheOneBeforeIt) {
    ScrollRectExtensions::FocusOnItem(*scroll, *rows[0]);
    ScrollRectExtensions::FocusOnItem(*scroll, *rows[9], 0.5f);
    Seconds(0.1f);
    ScrollRectExtensions::FocusOnItem(*scroll, *rows[4], 0.2f);
    Seconds(0.6f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 700.0f / 1200.0f, 1e-3f);

    // No content: a log line, the position kept.
    scroll->SetContent(nullptr);
    EXPECT_EQ(ScrollRectExtensions::CalculateFocusedScrollPosition(*scroll, engine::Vec2{0, 0}),
              scroll->NormalizedPosition());
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Warning, "cannot focus"));
}

}  // namespace
