#pragma once
// Scenes are built by code: a builder registered by name creates the scene's objects, as the
// editor's saved scene did. Loading is additive and asynchronous, with held activation: the
// operation's progress climbs to 0.9 and waits there until AllowSceneActivation is set; the next
// frame the builder runs, every new object gets Awake and OnEnable before any Start, and the
// operation is done. Unloading destroys every object of the scene. Objects marked to survive
// scene loads live in the "DontDestroyOnLoad" scene. New root objects join the scene being built,
// else the active scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"

namespace engine {

class Engine;
class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };
enum class ThreadPriority { Low, BelowNormal, Normal, High };

using SceneBuilder = std::function<void(Engine&, Scene&)>;

class Scene {
public:
    const std::string& Name() const { return m_Name; }
    bool IsLoaded() const { return m_Loaded; }
    int BuildIndex() const { return m_BuildIndex; }
    // Live root objects, in creation order.
    std::vector<GameObject*> RootObjects() const;

private:
    friend class SceneManager;
    friend class Engine;
    friend class GameObject;
    Engine* m_Engine = nullptr;
    std::string m_Name;
    int m_BuildIndex = -1;
    bool m_Loaded = false;
};

class AsyncOperation {
public:
    float Progress() const { return m_Progress; }
    bool IsDone() const { return m_Done; }
    bool AllowSceneActivation() const { return m_AllowActivation; }
    void SetAllowSceneActivation(bool allow) { m_AllowActivation = allow; }
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    std::string m_Scene;
    bool m_Unload = false;
    float m_Progress = 0;
    bool m_Done = false;
    bool m_AllowActivation = true;
    int m_FramesLeft = 0;
    int m_FramesTotal = 1;
    LoadSceneMode m_Mode = LoadSceneMode::Additive;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void RegisterBuilder(const std::string& name, SceneBuilder builder);
    bool HasBuilder(const std::string& name) const;

    // Build a scene at once (single mode unloads the other scenes first, except survivors).
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    void UnloadScene(const std::string& name);

    Scene* GetActiveScene() const { return m_Active; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    std::vector<Scene*> LoadedScenes() const;
    Scene& DontDestroyOnLoadScene() { return *m_Survivors; }
    // Scene that owns new root objects: the one being built, else the active one.
    Scene* TargetScene() const { return m_Building ? m_Building : m_Active; }

    // Frames an async load takes to reach 0.9 (the background loading priority shortens it).
    void SetBackgroundLoadingPriority(ThreadPriority p) { m_Priority = p; }
    ThreadPriority BackgroundLoadingPriority() const { return m_Priority; }

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // Engine loop: advance pending operations (frame step 5, before routines).
    void Tick();

private:
    Scene* Build(const std::string& name);
    int LoadFrames() const;

    Engine& m_Engine;
    std::vector<std::pair<std::string, SceneBuilder>> m_Builders;
    std::vector<std::unique_ptr<Scene>> m_Scenes;
    std::vector<std::unique_ptr<Scene>>
        m_Unloaded;  // kept so objects being destroyed still point somewhere valid
    std::unique_ptr<Scene> m_Survivors;
    Scene* m_Active = nullptr;
    Scene* m_Building = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> m_Ops;
    ThreadPriority m_Priority = ThreadPriority::Normal;
};

}  // namespace engine
