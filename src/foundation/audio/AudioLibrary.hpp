#pragma once
// AudioLibrary: sound effects by type, played through the audio manager (silent unless remote
// configuration turns sound effects on). A type with no clip plays nothing.
#include <vector>

#include "engine/render/AudioClip.hpp"
#include "foundation/base/SingletonMB.hpp"

enum class SFXAudioType {
    buttonClick = 0,
    bumpBotSide,
    jumpOffTube,
    jumpOnTube,
    boosterPick,
    bumpBotBack,
    bumpBox,
    waterJetTrigger,
    bumpPlayerBack,
    finishWaterSplash,
    die,
    gliderPickup,
    specialOfferBuy,
    specialOfferPopUp,
    revive,
    fallOnGround,
    packReveal,
    movementSwoosh,
    cardReveal,
    cardPlace,
    pop,
    gliderJump,
    floatieLand,
    upgrade
};
enum class SFXAudioType_Sprint1 { leaderboardOne = 0, leaderboardPositionSwitch = 1, leaderboardEmpty = 2 };

struct SFXAudioClip {
    engine::AudioClipRef AudioClip;
    SFXAudioType type = SFXAudioType::buttonClick;
};
struct SFXAudioClip_Sprint1 {
    engine::AudioClipRef AudioClip;
    SFXAudioType_Sprint1 type = SFXAudioType_Sprint1::leaderboardOne;
};

class AudioLibrary : public SingletonMB<AudioLibrary> {
public:
    std::vector<SFXAudioClip> sfxAudioClips;
    // The power-up hub's leaderboard clips; handed over by the hub when it exists.
    std::vector<SFXAudioClip_Sprint1> sfxAudioClips_Sprint1;

    engine::AudioClipRef GetSFXAudioClip(SFXAudioType type) const;
    engine::AudioClipRef GetSFXAudioClip_Sprint1(SFXAudioType_Sprint1 type) const;
    void PlaySFX(SFXAudioType type);
    void PlaySFXWithRandomPitch(SFXAudioType type);
    void PlaySFXSprint1(SFXAudioType_Sprint1 type);
};
