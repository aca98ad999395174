#pragma once
// A readable listing of what the canvases show, for headless runs (the app's --dump-ui) and
// for testers: every active canvas element in draw order, one per line:
//
//   <path> rect=(x,y,w,h) alpha=A interactable=yes|no [canvas=mode:order] [clip=(x,y,w,h)]
//          [sprite="name" picture="label"|none | image=flat | graphic=raw|mesh]
//          [text="..." font=N fits=yes|no textbox=(x,y,w,h)] [button]
//          [toggle=on|off] [slider=value] [input="..."]
//
// The path is the object's hierarchy path from its root object. The rect is in screen pixels
// from the bottom-left corner (for a world canvas: the world-space box of its corners). Alpha
// is what the player sees: canvas groups times the graphic's colour and renderer alpha.
// Interactable is what the canvas groups above allow, and for a control its own flag too.
// Clip is what the rect masks above the element leave visible of the screen.
// What the element draws: an image's sprite with the label of its picture (SpriteLibrary), or
// none when the name has no picture; an image with no sprite is a flat colour; other graphics
// are raw images or meshes of their own. A label shows its font size, whether its text, as
// measured, fits its own rectangle, and the screen box its lines take (its measured size placed
// by its alignment). Numbers show at most two decimals; text is escaped (\n, \t, \", \\).
#include <string>

namespace engine {

class Engine;

std::string DumpUi(Engine& engine);

}  // namespace engine
