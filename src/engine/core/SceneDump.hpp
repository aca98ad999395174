#pragma once
// A readable listing of every live object of every loaded scene, one per line:
//   <scene> | <path> | active|inactive | (x, y, z) | <tag> | Component, Component
// It is how a developer or a tester sees what a headless run holds; keep it stable.
#include <string>

namespace engine {

class Engine;

std::string DumpScene(const Engine& engine);

// The readable type name of a component ("engine::Transform" -> "Transform").
std::string ComponentTypeName(const class Component& c);

}  // namespace engine
