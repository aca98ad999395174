#pragma once
// The game's one look (docs/STYLE.md): its palette, its type sizes, the sprite names of its
// pictures, and builders for the pieces every screen is made of (rounded panels, buttons in
// their kinds, icons, labels, badges, the locked look). Screen builders call these instead of
// placing flat images, so every screen shares one style and a change of look is made here.
//
// Pictures: RegisterPictures gives every sprite name the game uses a picture (colour emoji,
// icon-font symbols or shapes drawn in code, engine/canvas/Picture.hpp); a screen asks for a
// picture by putting its sprite name on an image (the Sprites names below, or a name made from
// data: "flag_" + country code, "world_" + world id, "icon_" / "card_" + a card's view id,
// "rank_" + place). A new name gets its picture in UiPictures.cpp, one row of its table.
//
// Sizes are canvas units of the 1080 x 1920 phone layout.
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/Text.hpp"
#include "engine/core/Engine.hpp"
#include "engine/math/Math.hpp"

namespace engine {
class Button;
class Material;
class Selectable;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Pelmar::UISystem::Style {

constexpr engine::Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

namespace Palette {
inline constexpr engine::Color Ink = Hex(0x17324D);        // text on light panels
inline constexpr engine::Color InkSoft = Hex(0x51708C);    // secondary text on light panels
inline constexpr engine::Color White = Hex(0xFFFFFF);      // text on buttons and dark bands
inline constexpr engine::Color Night = Hex(0x0E2A45);      // dark bands over the 3D scene
inline constexpr engine::Color Shade = Hex(0x0B1E33, 0.6f);  // the dimmed scene behind a popup
inline constexpr engine::Color Sky = Hex(0x2F8FE0);        // secondary buttons, highlights
inline constexpr engine::Color Grass = Hex(0x37B24D);      // the main action: PLAY, claim
inline constexpr engine::Color Sun = Hex(0xFF9F1C);        // offers, boosts, videos
inline constexpr engine::Color Coral = Hex(0xE5484D);      // warnings, close, dots
inline constexpr engine::Color Gold = Hex(0xFFC933);       // coins, first place
inline constexpr engine::Color Gem = Hex(0xB44CF0);        // gems
inline constexpr engine::Color Mint = Hex(0x1FC7B0);       // skip-its
inline constexpr engine::Color Locked = Hex(0x9AA7B4);     // what is not unlocked yet
inline constexpr engine::Color PlayerRow = Hex(0xFFE8A3);  // the player's own row in a list
}  // namespace Palette

// Type sizes, largest first.
namespace Type {
inline constexpr int Display = 120;  // a place, a countdown
inline constexpr int Title = 72;     // a screen's or popup's title
inline constexpr int Heading = 56;   // a panel's heading, big buttons
inline constexpr int Button = 48;    // button captions
inline constexpr int Body = 40;      // list rows, counters
inline constexpr int Caption = 32;   // second lines, small buttons
inline constexpr int Small = 26;     // tags, fine print
}  // namespace Type

// Sprite names of the style's own pieces (the game's icons keep the names their screens use).
namespace Sprites {
inline constexpr const char* Panel = "ui_panel";            // light rounded panel, shaded
inline constexpr const char* PanelDark = "ui_panel_dark";   // dark translucent band or card
inline constexpr const char* PanelDarkSolid = "ui_panel_dark_solid";  // the same, opaque
inline constexpr const char* Pill = "ui_pill";              // dark translucent counter pill
inline constexpr const char* ButtonGreen = "ui_button_green";
inline constexpr const char* ButtonBlue = "ui_button_blue";
inline constexpr const char* ButtonOrange = "ui_button_orange";
inline constexpr const char* ButtonRed = "ui_button_red";
inline constexpr const char* ButtonGrey = "ui_button_grey";
inline constexpr const char* ButtonWhite = "ui_button_white";
inline constexpr const char* Dot = "ui_dot";                // red notification dot
inline constexpr const char* ToggleOn = "ui_toggle_on";
inline constexpr const char* ToggleOff = "ui_toggle_off";
inline constexpr const char* TabBar = "ui_tab_bar";         // the navigation bar's plate
inline constexpr const char* TabSelected = "ui_tab_selected";
inline constexpr const char* Bar = "ui_bar";                // a progress bar's track
inline constexpr const char* BarFill = "ui_bar_fill";       // its fill
inline constexpr const char* Close = "icon_close";
inline constexpr const char* Settings = "icon_settings";
inline constexpr const char* Lock = "icon_lock";
inline constexpr const char* Plus = "icon_plus";
inline constexpr const char* Back = "icon_back";
inline constexpr const char* Coins = "icon_Coins";
inline constexpr const char* Gems = "icon_Gems";
inline constexpr const char* SkipIts = "icon_SkipIts";
inline constexpr const char* Video = "icon_rv";
inline constexpr const char* Loading = "icon_loading";
inline constexpr const char* TabHome = "tab_home";
inline constexpr const char* TabShop = "tab_shop";
inline constexpr const char* TabPowerUps = "tab_powerups";
inline constexpr const char* TabCards = "tab_cards";
inline constexpr const char* TabCups = "tab_cups";
}  // namespace Sprites

enum class ButtonKind { Primary, Secondary, Offer, Danger, Neutral, Light };
const char* ButtonSprite(ButtonKind kind);

// Every sprite name's picture, registered with the engine's sprite library (UiPictures.cpp).
void RegisterPictures(engine::Engine& engine);

// A rounded panel of `sprite` (Sprites::Panel by default) under `parent`: `size` at `position`
// from the parent's centre. It takes no taps unless asked.
engine::Image& Panel(engine::Engine& engine, const std::string& name, engine::Transform* parent, engine::Vec2 size,
                     engine::Vec2 position = {0, 0}, const char* sprite = Sprites::Panel);

// A picture of `sprite` fitted into `size` at `position`; it takes no taps.
engine::Image& Icon(engine::Engine& engine, const std::string& name, engine::Transform* parent,
                    const std::string& sprite, engine::Vec2 size, engine::Vec2 position = {0, 0});

// A label in the style: `size` wide and as high as one line (a zero width sizes it to its text),
// centred, in `color`, bold when asked; a translation key makes it show the key's text.
engine::Text& Label(engine::Engine& engine, const std::string& name, engine::Transform* parent,
                    std::string text, int fontSize, engine::Color color = Palette::White,
                    engine::Vec2 position = {0, 0}, float width = 0, bool bold = true,
                    std::string_view key = {});

// A button of `kind`: its rounded picture, its pressed and disabled tints, and its caption
// (white, bold; shrunk to fit the button). `icon`, when given, sits at the caption's left.
engine::Button& Button(engine::Engine& engine, const std::string& name, engine::Transform* parent,
                       engine::Vec2 size, engine::Vec2 position, const std::string& caption, ButtonKind kind,
                       std::string_view key = {}, const std::string& icon = {});

// A round button that is only its picture (close, settings, add): pressed and disabled tints.
engine::Button& IconButton(engine::Engine& engine, const std::string& name, engine::Transform* parent,
                           const std::string& sprite, engine::Vec2 size, engine::Vec2 position);

// The style's pressed and disabled looks.
void ApplyTints(engine::Selectable& control);

// The material that greys what is locked (given to Grayscale; the window desaturates with it).
std::shared_ptr<engine::Material> GreyMaterial();

// The largest font size up to `fontSize` at which `text` fits `width` units on one line.
int FittingSize(std::string_view text, int fontSize, float width);

}  // namespace Pelmar::UISystem::Style
