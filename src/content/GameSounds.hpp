#pragma once
// The game's sounds: every clip its managers play (the effects by type of AudioLibrary, the
// leaderboard clips, the named effects of SoundEffect, the loading bar's loop and the music),
// each made in code by a recipe of the SoundSynth instruments. Registering them puts their names
// and lengths in the engine's clip library; their samples are made only when the window's device
// first plays them, so a headless run makes none and starts no slower.
//
// The placing functions hand the clips to the managers the scenes build: the audio manager's
// music source (looping from the moment its scene wakes), the audio library's lists, and the
// SoundEffect and LoadingSound managers with their own sources.
#include <span>
#include <string_view>

#include "engine/render/AudioClip.hpp"

namespace engine {
class Engine;
}
namespace content::synth {
class SynthClip;
}

namespace content {

struct SoundRecipe {
    std::string_view name;
    float length;  // seconds
    bool loop;
    float peak;  // loudest sample
    void (*make)(synth::SynthClip& clip);
};

std::span<const SoundRecipe> GameSoundRecipes();

// Registers every clip once per engine (a later call does nothing).
void RegisterGameSounds(engine::Engine& e);
// A clip of the game by name, registering them all first when needed; null (logged) when unknown.
engine::AudioClipRef GameSound(engine::Engine& e, std::string_view name);

// In "Preload", after the audio manager and the audio library were made (inside the scene's
// batch, so the music source starts with its clip when it wakes).
void PlaceStartupSounds(engine::Engine& e);
// The named effects' manager with its own source ("Game"), and the loading bar's ("UI").
void BuildSoundEffect(engine::Engine& e);
void BuildLoadingSound(engine::Engine& e);

}  // namespace content
