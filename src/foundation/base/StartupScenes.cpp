/*
 * Creates the objects that the start-up scenes begin with. RegisterStartupScenes only hands the
 * engine's scene registry one builder per scene name; the objects are made when a builder runs.
 */
#include "foundation/base/StartupScenes.hpp"

#include "engine/render/AudioSource.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/remote/Features.hpp"

namespace foundation {

void BuildPreloadScene(engine::Engine& e, engine::Scene&) {
    auto& root = e.CreateObject("Preload");
    root.AddComponent<Pelmar::Features::FeatureManager>();
    root.AddComponent<ABTestLoader>();
    auto& sound = e.CreateObject("Sound");
    auto& audio = sound.AddComponent<AudioManager>();
    // Music and effects each get a source on its own child of "Sound", and this builder links both
    // to the manager.
    audio.musicAudioSource = &e.CreateObject("Music", &sound.GetTransform()).AddComponent<engine::AudioSource>();
    audio.sfxAudioSource = &e.CreateObject("SFX", &sound.GetTransform()).AddComponent<engine::AudioSource>();
    sound.AddComponent<AudioLibrary>();
    e.CreateObject("Data").AddComponent<DataManager>();
}

void RegisterStartupScenes(engine::Engine& engine) {
    auto& scenes = engine.Scenes();
    scenes.RegisterBuilder("Preload", BuildPreloadScene);
    scenes.RegisterBuilder("UI", [](engine::Engine& e, engine::Scene&) { e.CreateObject("UI"); });
    scenes.RegisterBuilder("Game", [](engine::Engine& e, engine::Scene&) { e.CreateObject("Game"); });
}

}  // namespace foundation
