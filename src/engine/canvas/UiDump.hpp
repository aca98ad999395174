#pragma once
// A readable listing of what the canvases show, for headless runs (the app's --dump-ui) and
// for testers: every active canvas element in draw order, one per line:
//
//   <path> rect=(x,y,w,h) alpha=A interactable=yes|no [canvas=mode:order]
//          [sprite="name" picture="label"|none] [text="..." font=N fits=yes|no]
//          [toggle=on|off] [slider=value] [input="..."]
//
// The path is the object's hierarchy path from its root object. The rect is in screen pixels
// from the bottom-left corner (for a world canvas: the world-space box of its corners). Alpha
// is what the player sees: canvas groups times the graphic's colour and renderer alpha.
// Interactable is what the canvas groups above allow, and for a control its own flag too.
// Numbers show at most two decimals; text is escaped (\n, \t, \", \\). An image's picture is the
// label of what its sprite name is drawn as (SpriteLibrary), or none when the name has no picture.
// A label shows its font size and whether its text, as measured, fits its own rectangle.
#include <string>

namespace engine {

class Engine;

std::string DumpUi(Engine& engine);

}  // namespace engine
