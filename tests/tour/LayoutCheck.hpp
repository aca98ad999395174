#pragma once
// The layout check: reads a UI dump (engine::DumpUi, one line per element) and reports what a
// player would see as a fault on that screen:
//   - two visible texts whose lines overlap, or a text under a button it is not part of;
//   - two visible buttons that overlap;
//   - a text that does not fit its own rectangle;
//   - a visible element that runs off the screen (what a rect mask cuts off does not count);
//   - a text that is a name from the code (CamelCase words, snake_case or dotted keys);
//   - an image whose sprite name has no picture, or a small flat square where a picture belongs.
// Visible means at least 5 % opaque, on screen and not under a full-screen cover drawn after it
// (a popup's dimmed backdrop, a screen's background, the curtain). World-space canvases (labels over the 3D
// scene) are left out: their boxes are in world units.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tour {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float x1() const { return x + w; }
    float y1() const { return y + h; }
};

struct DumpedElement {
    std::string path;
    Box rect;
    float alpha = 1;
    bool interactable = false;
    std::string canvas;  // the root canvas's mode, on the lines that carry a canvas
    std::optional<Box> clip;
    std::string sprite;
    std::string picture;  // the picture's label; "none" when the name has none
    bool flat = false;    // an image without a sprite
    std::string graphic;  // other graphics: raw, mesh
    std::optional<std::string> text;
    int font = 0;
    bool fits = true;
    Box textbox;
    bool button = false;
};

std::vector<DumpedElement> ParseDump(std::string_view dump);

// One sentence per fault, naming the elements by path; empty when the screen is clean.
std::vector<std::string> CheckLayout(std::string_view dump, float screenWidth, float screenHeight);

// Whether a text reads as a name from the code rather than words for the player.
bool LooksLikeCode(std::string_view text);

}  // namespace tour
