#pragma once
// Where text (or content) sits in its box: rows top to bottom, columns left to right, as the
// editor listed them. Shared by 3D labels and the canvas.
namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace engine
