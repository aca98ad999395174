#include "engine/core/SceneDump.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/core/Engine.hpp"

namespace engine {

std::string ComponentTypeName(const Component& c) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : typeid(c).name();
    if (auto colon = full.rfind("::"); colon != std::string::npos) return full.substr(colon + 2);
    return full;
}

namespace {

void DumpObject(std::ostringstream& out, const std::string& scene, const GameObject& go,
                const std::string& parentPath) {
    std::string path = parentPath.empty() ? go.Name() : parentPath + "/" + go.Name();
    Vec3 p = go.GetTransform().Position();
    char pos[96];
    std::snprintf(pos, sizeof pos, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    out << scene << " | " << path << " | " << (go.ActiveInHierarchy() ? "active" : "inactive") << " | " << pos
        << " | " << go.Tag() << " |";
    bool first = true;
    for (const auto& c : go.Components()) {
        if (!c->IsAlive()) continue;
        out << (first ? " " : ", ") << ComponentTypeName(*c);
        first = false;
    }
    out << "\n";
    for (const Transform* child : go.GetTransform().Children())
        if (child->IsAlive()) DumpObject(out, scene, child->GetGameObject(), path);
}

}  // namespace

std::string DumpScene(const Engine& engine) {
    std::ostringstream out;
    auto& scenes = const_cast<Engine&>(engine).Scenes();
    std::vector<Scene*> all = scenes.LoadedScenes();
    all.push_back(&scenes.DontDestroyOnLoadScene());
    for (Scene* s : all)
        for (GameObject* root : s->RootObjects()) DumpObject(out, s->Name(), *root, "");
    return out.str();
}

}  // namespace engine
