/*
 * Turns the loaded scenes into text by walking each root object depth first, a parent's line and
 * components before its children. Each component line joins the type name, the enabled flag, the
 * component's own state and the references collected by a visitor. The small formatting functions
 * keep numbers and text in one form.
 */
#include "engine/core/SceneDump.hpp"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/core/Engine.hpp"

namespace engine {

std::string ComponentTypeName(const Component& c) {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as deleter. If it fails, the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : typeid(c).name();
    if (auto colon = full.rfind("::"); colon != std::string::npos) return full.substr(colon + 2);
    return full;
}

std::string DumpNumber(float v) {
    if (!std::isfinite(v)) return v != v ? "nan" : v > 0 ? "inf" : "-inf";
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
    // There are always three decimals, so stripping zeros stops at the point at the latest: 1000
    // goes from "1000.000" to "1000." and then "1000".
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    // Small negatives round to this: -0.0004 prints as "-0.000" and is stripped to "-0".
    if (out == "-0") out = "0";
    return out;
}

std::string DumpVector(Vec3 v) {
    return "(" + DumpNumber(v.x) + ", " + DumpNumber(v.y) + ", " + DumpNumber(v.z) + ")";
}

std::string DumpColor(Color c) {
    return "(" + DumpNumber(c.r) + ", " + DumpNumber(c.g) + ", " + DumpNumber(c.b) + ", " + DumpNumber(c.a) +
           ")";
}

std::string DumpText(std::string_view text) {
    // The limit counts input characters, so escapes can make the output longer than 80.
    constexpr std::size_t kMax = 80;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kMax; ++i) {
        const char ch = text[i];
        if (ch == '\n')
            out += "\\n";
        else if (ch == '"')
            out += "\\\"";
        else
            out += ch;
    }
    out += '"';
    if (text.size() > kMax) out += "...";
    return out;
}

namespace {

// Names what each listed reference points at: ", refs name=Object, name=Object:Type, name=none".
class RefDump final : public RefVisitor {
public:
    std::string text;

protected:
    Object* Visit(const char* name, Object* target) override {
        // The first reference brings the heading; a component that lists none leaves text empty
        // and adds nothing to its line.
        text += text.empty() ? ", refs " : ", ";
        text += name;
        text += '=';
        if (!target)
            text += "none";
        else if (auto* go = dynamic_cast<GameObject*>(target))
            text += go->Name();
        else if (auto* c = dynamic_cast<Component*>(target))
            text += c->Name() + ":" + ComponentTypeName(*c);
        else
            text += "?";
        return target;
    }
};

void DumpObject(std::ostringstream& out, const std::string& scene, const GameObject& go,
                const std::string& parentPath) {
    // Paths grow from the root, as in "Track/Gate/Light" for a light two levels down.
    std::string path = parentPath.empty() ? go.Name() : parentPath + "/" + go.Name();
    out << scene << " | " << path << " | " << (go.ActiveInHierarchy() ? "active" : "inactive") << " | "
        << DumpVector(go.GetTransform().Position()) << " | " << go.Tag() << "\n";
    for (const auto& c : go.Components()) {
        if (!c->IsAlive() || c.get() == &go.GetTransform()) continue;
        out << "    " << ComponentTypeName(*c) << ": " << (c->IsEnabled() ? "enabled" : "disabled");
        if (std::string state = c->DumpState(); !state.empty()) out << ", " << state;
        RefDump refs;
        c->VisitRefs(refs);
        out << refs.text << "\n";
    }
    for (const Transform* child : go.GetTransform().Children())
        if (child->IsAlive()) DumpObject(out, scene, child->GetGameObject(), path);
}

}  // namespace

std::string DumpScene(const Engine& engine) {
    std::ostringstream out;
    // The cast is needed to call Scenes() on a const engine; the scenes are only read here.
    auto& scenes = const_cast<Engine&>(engine).Scenes();
    std::vector<Scene*> all = scenes.LoadedScenes();
    // LoadedScenes does not include the survivors' scene, so it is added by hand and listed last.
    all.push_back(&scenes.DontDestroyOnLoadScene());
    for (Scene* s : all)
        for (GameObject* root : s->RootObjects()) DumpObject(out, s->Name(), *root, "");
    return out.str();
}

}  // namespace engine
