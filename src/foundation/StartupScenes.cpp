/*
 * Registers builder functions under the names "Preload", "UI" and "Game", each of which makes its
 * scene's objects in code when it runs. The Preload builder sets up the root object first, with
 * the feature registry ahead of the loader, then the sound objects, then the data manager. The
 * other two create one bare object each.
 */
#include "foundation/StartupScenes.hpp"

#include "engine/render/AudioSource.hpp"
#include "foundation/ABTestLoader.hpp"
#include "foundation/AudioLibrary.hpp"
#include "foundation/AudioManager.hpp"
#include "foundation/DataManager.hpp"
#include "foundation/Features.hpp"

namespace foundation {

void BuildPreloadScene(engine::Engine& e, engine::Scene&) {
    auto& root = e.CreateObject("Preload");
    root.AddComponent<Pelmar::Features::FeatureManager>();
    root.AddComponent<ABTestLoader>();
    auto& sound = e.CreateObject("Sound");
    auto& audio = sound.AddComponent<AudioManager>();
    // Music and effects need separate sources because the manager sets mute and pitch per source.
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
