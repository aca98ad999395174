/*
 * Builds, unloads and tracks scenes by name. A synchronous load runs the registered builder at
 * once; an asynchronous one queues an operation that Tick counts down frame by frame and then
 * passes to the same LoadScene or UnloadScene. The loaded flag ties it together: name lookups and
 * unloads see only scenes that carry it, so a scene still being built cannot be found or unloaded
 * by name.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    if (!m_Engine) return out;
    for (GameObject* o : m_Engine->AllObjects())
        if (o->GetScene() == this && !o->GetTransform().Parent()) out.push_back(o);
    return out;
}

// The survivors' scene stays out of m_Scenes, so a single-mode load, which unloads what that list
// holds, leaves it alone.
SceneManager::SceneManager(Engine& engine) : m_Engine(engine), m_Survivors(std::make_unique<Scene>()) {
    m_Survivors->m_Engine = &engine;
    m_Survivors->m_Name = "DontDestroyOnLoad";
    m_Survivors->m_Loaded = true;
    // An engine always has an active scene, so objects made before any
    // scene load have a home.
    auto untitled = std::make_unique<Scene>();
    untitled->m_Engine = &engine;
    untitled->m_Name = "Untitled";
    untitled->m_Loaded = true;
    m_Active = untitled.get();
    m_Scenes.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

// A known name has its builder replaced in place, so its position, which Build hands out as the
// build index, does not change.
void SceneManager::RegisterBuilder(const std::string& name, SceneBuilder builder) {
    for (auto& [n, b] : m_Builders)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    m_Builders.emplace_back(name, std::move(builder));
}

bool SceneManager::HasBuilder(const std::string& name) const {
    return std::any_of(m_Builders.begin(), m_Builders.end(), [&](auto& p) { return p.first == name; });
}

Scene* SceneManager::Build(const std::string& name) {
    auto it = std::find_if(m_Builders.begin(), m_Builders.end(), [&](auto& p) { return p.first == name; });
    if (it == m_Builders.end()) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings.",
                   name);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>();
    scene->m_Engine = &m_Engine;
    scene->m_Name = name;
    scene->m_BuildIndex = static_cast<int>(it - m_Builders.begin());
    Scene* s = scene.get();
    m_Scenes.push_back(std::move(scene));
    // Saved and restored so that a builder which loads another scene gets its own scene back as
    // the target for new root objects.
    Scene* previous = m_Building;
    m_Building = s;
    m_Engine.BeginBatch();
    SceneBuilder builder = it->second;  // copy: a builder may register more builders
    builder(m_Engine, *s);
    m_Building = previous;
    // Set before the batch ends, so whatever EndBatch runs already finds this scene by name.
    s->m_Loaded = true;
    m_Engine.EndBatch();
    return s;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasBuilder(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings.",
                   name);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // Names are copied first because UnloadScene erases from m_Scenes. Two loaded scenes of
        // one name give two entries, and each call unloads the first match left.
        std::vector<std::string> names;
        for (auto& s : m_Scenes)
            if (s->m_Loaded) names.push_back(s->m_Name);
        for (auto& n : names) UnloadScene(n);
    }
    Scene* s = Build(name);
    if (!s) return nullptr;
    // An additive load takes over as active scene only when there is none.
    if (mode == LoadSceneMode::Single || !m_Active) m_Active = s;
    sceneLoaded.Invoke(*s, mode);
    return s;
}

void SceneManager::UnloadScene(const std::string& name) {
    auto it = std::find_if(m_Scenes.begin(), m_Scenes.end(),
                           [&](auto& s) { return s->m_Name == name && s->m_Loaded; });
    if (it == m_Scenes.end()) return;
    Scene* s = it->get();
    // RootObjects returns its own list, so destroying objects cannot disturb this loop.
    for (GameObject* o : s->RootObjects()) m_Engine.Destroy(*o);
    s->m_Loaded = false;
    // Moving the owner leaves the Scene at its address, so s stays usable for the active check and
    // the event below.
    m_Unloaded.push_back(std::move(*it));
    m_Scenes.erase(it);
    // Falls back to the oldest scene left in the list, or to null when none is.
    if (m_Active == s) m_Active = m_Scenes.empty() ? nullptr : m_Scenes.front().get();
    sceneUnloaded.Invoke(*s);
}

int SceneManager::LoadFrames() const {
    switch (m_Priority) {
        case ThreadPriority::Low:
            return 8;
        case ThreadPriority::BelowNormal:
            return 6;
        case ThreadPriority::Normal:
            return 4;
        case ThreadPriority::High:
            return 2;
    }
    return 4;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->m_Scene = name;
    op->m_Mode = mode;
    // The frame count is fixed at the request; a later priority change affects only later loads.
    // LoadFrames never returns 0, which Tick relies on when it divides by the total.
    op->m_FramesTotal = op->m_FramesLeft = LoadFrames();
    if (!HasBuilder(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings.",
                   name);
        return nullptr;
    }
    m_Ops.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    // Checked only at the request. If the scene is gone by the time Tick runs, UnloadScene does
    // nothing and the operation still completes.
    if (!GetSceneByName(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->m_Scene = name;
    op->m_Unload = true;
    m_Ops.push_back(op);
    return op;
}

void SceneManager::Tick() {
    if (m_Ops.empty()) return;
    // Works on a copy because builders and event handlers may queue more operations, which would
    // invalidate iteration over m_Ops. Those wait for the next Tick.
    auto ops = m_Ops;
    for (auto& op : ops) {
        if (op->m_Done) continue;
        if (op->m_Unload) {
            UnloadScene(op->m_Scene);
        } else {
            if (op->m_FramesLeft > 0) {
                --op->m_FramesLeft;
                // With 4 frames in total, progress goes 0.225, 0.45, 0.675, 0.9; activation comes
                // on the fifth Tick at the earliest.
                op->m_Progress = 0.9f * (1.0f - static_cast<float>(op->m_FramesLeft) /
                                                    static_cast<float>(op->m_FramesTotal));
                continue;
            }
            if (!op->m_AllowActivation) continue;  // held at 0.9
            LoadScene(op->m_Scene, op->m_Mode);
        }
        op->m_Progress = 1.0f;
        op->m_Done = true;
        op->completed.Invoke(*op);
    }
    std::erase_if(m_Ops, [](auto& op) { return op->m_Done; });
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->m_Loaded || scene == m_Survivors.get()) return false;
    m_Active = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : m_Scenes)
        if (s->m_Name == name && s->m_Loaded) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : m_Scenes)
        if (s->m_Loaded) out.push_back(s.get());
    return out;
}

}  // namespace engine
