#pragma once
// A readable listing of every live object of every loaded scene: one line per object,
//   <scene> | <path> | active|inactive | (x, y, z) | <tag>
// followed by one indented line per component (transforms are the object line's position):
//       Camera: enabled, fov 60, clip 0.3..1000, main camera
//       MeshRenderer: enabled, material "Water" colour (0.2, 0.4, 1, 1), mesh of 12 triangles
//       Text: disabled, "Play"
//       SplineFollower: enabled, refs m_Spline=Track:Spline
// A component adds what it shows through Component::DumpState, and the targets of the references
// it lists in Component::VisitRefs (an object's name, a component's object name and type). It is how a developer or a tester
// sees what a headless run holds; keep it stable.
#include <string>
#include <string_view>

#include "engine/math/Math.hpp"

namespace engine {

class Engine;

std::string DumpScene(const Engine& engine);

// The readable type name of a component ("engine::Transform" -> "Transform").
std::string ComponentTypeName(const class Component& c);

// The pieces components use in their DumpState, so every line reads alike: numbers with at most
// three decimals and no trailing zeros ("0.3", "1000"), vectors "(0, 1.5, -2)", colours
// "(r, g, b, a)", and text quoted, with line breaks shown as \n and cut at 80 characters.
std::string DumpNumber(float v);
std::string DumpVector(Vec3 v);
std::string DumpColor(Color c);
std::string DumpText(std::string_view text);

}  // namespace engine
