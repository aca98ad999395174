/*
 * Builds the interface's basic pieces in code: each builder makes a UI object under the given
 * parent, sets its rectangle, adds its components and returns the main one for the caller to
 * adjust. IconButton is an Icon made tappable, while Button combines a picture with an optional
 * Icon and Label. Both hand their picture to the engine button as the graphic it tints. Icons and
 * labels let taps through, so a press on a caption reaches the button behind it.
 */
#include "ui/UiStyle.hpp"

#include <algorithm>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/render/Material.hpp"
#include "foundation/localization/Translator.hpp"

namespace Pelmar::UISystem::Style {

namespace {

engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

}  // namespace

const char* ButtonSprite(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Primary:
            return Sprites::ButtonGreen;
        case ButtonKind::Secondary:
            return Sprites::ButtonBlue;
        case ButtonKind::Offer:
            return Sprites::ButtonOrange;
        case ButtonKind::Danger:
            return Sprites::ButtonRed;
        case ButtonKind::Neutral:
            return Sprites::ButtonGrey;
        case ButtonKind::Light:
            return Sprites::ButtonWhite;
    }
    return Sprites::ButtonGreen;
}

std::shared_ptr<engine::Material> GreyMaterial() {
    return engine::Material::Create("Grayscale", "UI/Grayscale");
}

int FittingSize(std::string_view text, int fontSize, float width) {
    // Steps down one unit at a time, so the first size that fits is the largest. The floor is 12:
    // that size is returned even if the text is still too wide, and a starting size of 12 or less
    // comes back unmeasured.
    int size = fontSize;
    while (size > 12 && engine::Text::MeasureWidth(text, static_cast<float>(size), true) > width) --size;
    return size;
}

engine::Image& Panel(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                     engine::Vec2 position, const char* sprite) {
    engine::GameObject& obj = engine::CreateUiObject(e, name, parent);
    RectOf(obj).SetSizeDelta(size);
    RectOf(obj).SetAnchoredPosition(position);
    auto& image = obj.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    return image;
}

engine::Image& Icon(engine::Engine& e, const std::string& name, engine::Transform* parent,
                    const std::string& sprite, engine::Vec2 size, engine::Vec2 position) {
    engine::GameObject& obj = engine::CreateUiObject(e, name, parent);
    RectOf(obj).SetSizeDelta(size);
    RectOf(obj).SetAnchoredPosition(position);
    auto& image = obj.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& Label(engine::Engine& e, const std::string& name, engine::Transform* parent, std::string text,
                    int fontSize, engine::Color color, engine::Vec2 position, float width, bool bold,
                    std::string_view key) {
    engine::GameObject& obj = engine::CreateUiObject(e, name, parent);
    auto& label = obj.AddComponent<engine::Text>();
    // Text, size and style go in before the measuring below, because the preferred width and
    // height depend on them.
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    // At least one line high, so a label filled later (a count, a name) fits its text.
    const float height = std::max(label.PreferredHeight(), static_cast<float>(fontSize) * label.LineSpacing());
    // A zero or negative width takes the text's width as it is now; nothing here widens the
    // rectangle when the text changes later.
    RectOf(obj).SetSizeDelta({width > 0 ? width : label.PreferredWidth(), height});
    RectOf(obj).SetAnchoredPosition(position);
    // The key is copied into a string because the view may point at text that does not outlive
    // this call.
    if (!key.empty()) obj.AddComponent<Nimbari::Distribution::Translator>().key = std::string(key);
    return label;
}

void ApplyTints(engine::Selectable& control) {
    engine::Selectable::Tints tints;
    tints.pressed = {0.82f, 0.82f, 0.82f, 1};
    tints.disabled = {0.62f, 0.62f, 0.62f, 0.85f};
    control.SetTints(tints);
}

engine::Button& IconButton(engine::Engine& e, const std::string& name, engine::Transform* parent,
                           const std::string& sprite, engine::Vec2 size, engine::Vec2 position) {
    engine::Image& image = Icon(e, name, parent, sprite, size, position);
    // Icon turned taps off, but here the picture is the button's whole surface, so they go back
    // on.
    image.SetRaycastTarget(true);
    auto& button = image.GetGameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    ApplyTints(button);
    return button;
}

engine::Button& Button(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                       engine::Vec2 position, const std::string& caption, ButtonKind kind, std::string_view key,
                       const std::string& icon) {
    engine::GameObject& obj = engine::CreateUiObject(e, name, parent);
    RectOf(obj).SetSizeDelta(size);
    RectOf(obj).SetAnchoredPosition(position);
    auto& image = obj.AddComponent<engine::Image>();
    image.SetSprite(ButtonSprite(kind));
    auto& button = obj.AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    ApplyTints(button);
    // The layout follows the height: a 400 x 100 button has an icon side of 62 and a pad of 25.
    const float iconSide = icon.empty() ? 0.0f : size.y * 0.62f;
    const float pad = size.y * 0.25f;
    if (!icon.empty()) {
        // Beside a caption the icon sits one pad in from the left edge, at -200 + 25 + 31 = -144
        // in that example; alone it is centred.
        const float x = caption.empty() ? 0.0f : -size.x * 0.5f + pad + iconSide * 0.5f;
        Icon(e, "Icon", &obj.GetTransform(), icon, {iconSide, iconSide}, {x, size.y * 0.03f});
    }
    if (!caption.empty()) {
        // Width left for the text: 400 - 50 - (62 + 12.5) = 275.5. On a very narrow button this
        // can reach zero or less, and Label then takes the text's own width.
        const float room = size.x - 2 * pad - (iconSide > 0 ? iconSide + pad * 0.5f : 0.0f);
        const int fontSize = FittingSize(caption, std::min(Type::Button, static_cast<int>(size.y * 0.45f)), room);
        const engine::Color ink = kind == ButtonKind::Light ? Palette::Ink : Palette::White;
        // Moves the label right by half of what the icon takes, here 37.25. It then spans -100.5
        // to 175, clear of the icon's edge at -113 and one pad short of the button's edge at 200.
        const float x = iconSide > 0 ? (iconSide + pad * 0.5f) * 0.5f : 0.0f;
        Label(e, "Label", &obj.GetTransform(), caption, fontSize, ink, {x, size.y * 0.03f}, room, true, key);
    }
    return button;
}

}  // namespace Pelmar::UISystem::Style
