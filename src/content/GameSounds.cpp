/*
 * Holds every clip of the game as a table row and turns those rows into entries of the engine's
 * clip library, each backed by a small object that runs the row's recipe when samples are asked
 * for. Lookups by name register the table first, so the scene builders need no registering step of
 * their own. Two ways of placing follow: the start-up sounds go into managers that must already
 * exist, while the effects' and the loading bar's managers are created here with their own
 * sources. Clips are tied to their users by name strings, so a renamed row must be renamed at each
 * lookup too.
 */
#include "content/GameSounds.hpp"

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/GameSoundRecipes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/AudioClipLibrary.hpp"
#include "engine/render/AudioSource.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/audio/LoadingSound.hpp"
#include "foundation/audio/SoundEffect.hpp"

namespace content {

namespace {

namespace r = recipes;

// Every clip: its name, length, whether it loops, its loudest sample and its recipe. Effects
// peak a little below full scale so the mixer has room when several meet; the music sits lower
// still, under the effects.
constexpr SoundRecipe Recipes[] = {
    // The audio library's effects by type.
    {"button_click", 0.06f, false, 0.6f, r::ButtonClick},
    {"bump_bot_side", 0.35f, false, 0.85f, r::BumpBotSide},
    {"jump_off_tube", 0.45f, false, 0.7f, r::JumpOffTube},
    {"land_on_tube", 0.5f, false, 0.75f, r::LandOnTube},
    {"booster_pick", 0.5f, false, 0.75f, r::BoosterPick},
    {"bump_bot_back", 0.35f, false, 0.85f, r::BumpBotBack},
    {"bump_box", 0.3f, false, 0.85f, r::BumpBox},
    {"water_jet", 0.8f, false, 0.7f, r::WaterJet},
    {"bump_player_back", 0.35f, false, 0.85f, r::BumpPlayerBack},
    {"finish_splash", 1.6f, false, 0.9f, r::FinishSplash},
    {"die", 1.2f, false, 0.8f, r::Die},
    {"glider_pickup", 0.7f, false, 0.75f, r::GliderPickup},
    {"offer_buy", 0.9f, false, 0.75f, r::OfferBuy},
    {"offer_pop_up", 0.5f, false, 0.7f, r::OfferPopUp},
    {"revive", 1.3f, false, 0.8f, r::Revive},
    {"fall_on_ground", 0.9f, false, 0.9f, r::FallOnGround},
    {"pack_reveal", 1.2f, false, 0.85f, r::PackReveal},
    {"movement_swoosh", 0.4f, false, 0.6f, r::MovementSwoosh},
    {"card_reveal", 0.8f, false, 0.7f, r::CardReveal},
    {"card_place", 0.25f, false, 0.7f, r::CardPlace},
    {"pop", 0.12f, false, 0.7f, r::Pop},
    {"glider_jump", 0.5f, false, 0.65f, r::GliderJump},
    {"floatie_land", 0.35f, false, 0.7f, r::FloatieLand},
    {"upgrade", 1.0f, false, 0.8f, r::UpgradeSparkle},
    // The leaderboards'.
    {"leaderboard_one", 0.9f, false, 0.75f, r::LeaderboardOne},
    {"leaderboard_switch", 0.15f, false, 0.55f, r::LeaderboardSwitch},
    {"leaderboard_empty", 0.3f, false, 0.5f, r::LeaderboardEmpty},
    // The named effects.
    {"freeze", 1.3f, false, 0.8f, r::Freeze},
    {"rubber_duck", 0.5f, false, 0.75f, r::RubberDuck},
    {"shield", 1.1f, false, 0.8f, r::Shield},
    {"roulette_click", 0.05f, false, 0.5f, r::RouletteClick},
    {"touch_from_behind_1", 0.35f, false, 0.8f, r::TouchFromBehind1},
    {"touch_from_behind_2", 0.45f, false, 0.8f, r::TouchFromBehind2},
    {"touch_from_behind_3", 0.32f, false, 0.8f, r::TouchFromBehind3},
    {"environment_unlock", 1.6f, false, 0.8f, r::EnvironmentUnlock},
    {"cheers", 2.6f, false, 0.8f, r::Cheers},
    {"claps", 1.8f, false, 0.75f, r::Claps},
    {"win", 1.8f, false, 0.85f, r::Win},
    {"lose", 2.0f, false, 0.8f, r::Lose},
    {"countdown", 0.3f, false, 0.5f, r::Countdown},
    {"countdown_go", 0.7f, false, 0.6f, r::CountdownGo},
    {"hit_behind_1", 0.3f, false, 0.8f, r::HitBehind1},
    {"hit_behind_2", 0.35f, false, 0.8f, r::HitBehind2},
    {"speed_boost_pickup", 0.5f, false, 0.75f, r::SpeedBoostPickup},
    {"speed_boost_active", 1.8f, false, 0.6f, r::SpeedBoostActive},
    {"scream_1", 1.05f, false, 0.85f, r::Scream1},
    {"scream_2", 0.95f, false, 0.85f, r::Scream2},
    {"scream_3", 1.15f, false, 0.85f, r::Scream3},
    {"ice_break_1", 0.9f, false, 0.85f, r::IceBreak1},
    {"ice_break_2", 0.9f, false, 0.85f, r::IceBreak2},
    {"mission_complete", 1.1f, false, 0.8f, r::MissionComplete},
    {"chest_open", 1.6f, false, 0.85f, r::ChestOpen},
    {"passive_claim", 1.0f, false, 0.75f, r::PassiveClaim},
    {"key_spawn", 0.75f, false, 0.75f, r::KeySpawn},
    {"upgrade_done", 0.9f, false, 0.8f, r::UpgradeDone},
    {"duck_hit", 0.6f, false, 0.85f, r::DuckHit},
    {"banner_first", 2.0f, false, 0.85f, r::BannerFirst},
    {"banner_second", 1.6f, false, 0.85f, r::BannerSecond},
    {"banner_third", 1.4f, false, 0.85f, r::BannerThird},
    {"banner_lose", 1.5f, false, 0.75f, r::BannerLose},
    {"coin_add", 0.45f, false, 0.65f, r::CoinAdd},
    {"environment_reach", 1.2f, false, 0.75f, r::EnvironmentReach},
    {"others_finish", 0.8f, false, 0.7f, r::OthersFinish},
    {"electric_on", 1.1f, false, 0.75f, r::ElectricOn},
    {"electrocuted", 0.5f, false, 0.85f, r::Electrocuted},
    // Loops.
    {"loading_bar", 2.0f, true, 0.6f, r::LoadingBar},
    {"music", 16.0f, true, 0.7f, r::Music},
};

// The library's effect of each type, in the order of the types.
constexpr std::array<std::string_view, 24> EffectsByType = {
    "button_click", "bump_bot_side", "jump_off_tube", "land_on_tube", "booster_pick", "bump_bot_back",
    "bump_box", "water_jet", "bump_player_back", "finish_splash", "die", "glider_pickup",
    "offer_buy", "offer_pop_up", "revive", "fall_on_ground", "pack_reveal", "movement_swoosh",
    "card_reveal", "card_place", "pop", "glider_jump", "floatie_land", "upgrade"};

// Comes on top of the 0.7 peak that the music's row gives its samples; the two together set how
// loud the music is against the effects, so change one with the other in mind.
constexpr float MusicVolume = 0.6f;

// Adapts one table row to the engine's sample source. It keeps no samples itself: each Render call
// builds the clip afresh from the recipe, so calling it again repeats the whole synthesis.
class RecipeSamples final : public engine::AudioClipSamples {
public:
    // Keeps a reference, not a copy, so the row must outlive this object. The rows of Recipes have
    // static storage and qualify; a row built on the stack would be left dangling.
    explicit RecipeSamples(const SoundRecipe& recipe) : m_Recipe(recipe) {}
    // Must be the rate the synth renders at, or the clip would play at the wrong pitch and length.
    int SampleRate() const override { return synth::SampleRate; }
    std::vector<float> Render() const override {
        // The seed comes from the name alone, so a recipe's random draws do not depend on the
        // row's place in the table or on which clip is rendered first. Renaming a clip can
        // therefore change its random details.
        synth::SynthClip clip(m_Recipe.length, synth::SeedOf(m_Recipe.name), m_Recipe.loop);
        m_Recipe.make(clip);
        // The peak is applied last, once every layer is in. The gains inside a recipe thus set the
        // balance between its layers, while the row's peak sets the loudness of the whole.
        return clip.Finish(m_Recipe.peak);
    }

private:
    const SoundRecipe& m_Recipe;
};

// Keeps the order of the names and adds one entry per name, even when a lookup finds nothing, so
// the list is always as long as the names given.
std::vector<engine::AudioClipRef> Clips(engine::Engine& e, std::initializer_list<std::string_view> names) {
    std::vector<engine::AudioClipRef> out;
    for (std::string_view n : names) out.push_back(GameSound(e, n));
    return out;
}

}  // namespace

// A view of the static table, valid for the whole run; nothing is copied.
std::span<const SoundRecipe> GameSoundRecipes() {
    return Recipes;
}

void RegisterGameSounds(engine::Engine& e) {
    auto& library = e.GetSystem<engine::AudioClipLibrary>();
    // The check is made per name, so a name that the library already holds keeps its present clip
    // and the row here is passed over. This is what lets every lookup call this function again.
    for (const SoundRecipe& recipe : Recipes)
        if (!library.Has(recipe.name))
            library.Register(std::string(recipe.name), recipe.length, std::make_shared<RecipeSamples>(recipe));
}

// Walks the whole table before each search, which is cheap enough while a scene is built but
// wasteful in per-frame code; keep the returned reference instead.
engine::AudioClipRef GameSound(engine::Engine& e, std::string_view name) {
    RegisterGameSounds(e);
    return e.GetSystem<engine::AudioClipLibrary>().Find(name);
}

// The two halves are independent: a manager that is not found is passed over without a message,
// and its clips simply stay unset.
void PlaceStartupSounds(engine::Engine& e) {
    if (AudioManager* audio = e.FindObjectOfType<AudioManager>()) {
        if (engine::AudioSource* music = audio->MusicAudioSource()) {
            music->SetClip(GameSound(e, "music"));
            music->SetLoop(true);
            music->SetVolume(MusicVolume);
            // Nothing here calls Play; this flag is what starts the music, so it has to be set
            // before the source wakes.
            music->SetPlayOnAwake(true);
        }
        if (engine::AudioSource* sfx = audio->SFXAudioSource()) sfx->SetPlayOnAwake(false);
    }
    if (AudioLibrary* library = e.FindObjectOfType<AudioLibrary>()) {
        // Emptied first, so entries already in the list, or a second call, cannot leave two clips
        // for one type.
        library->sfxAudioClips.clear();
        // The position in EffectsByType is cast straight to the enum: index 3, "land_on_tube",
        // becomes the type whose value is 3. Inserting or moving a name on one side only would
        // shift every later effect to the wrong type.
        for (std::size_t type = 0; type < EffectsByType.size(); ++type)
            library->sfxAudioClips.push_back({GameSound(e, EffectsByType[type]), static_cast<SFXAudioType>(type)});
        // Assigned whole, so no clearing is needed, and each clip names its type outright, so the
        // order of these rows carries no meaning.
        library->sfxAudioClips_Sprint1 = {
            {GameSound(e, "leaderboard_one"), SFXAudioType_Sprint1::leaderboardOne},
            {GameSound(e, "leaderboard_switch"), SFXAudioType_Sprint1::leaderboardPositionSwitch},
            {GameSound(e, "leaderboard_empty"), SFXAudioType_Sprint1::leaderboardEmpty}};
    }
}

// The source is added before the manager, so it is already on the object when the manager arrives.
// The clips are filled in only after that; the "Game" scene calls this inside its batch.
void BuildSoundEffect(engine::Engine& e) {
    engine::GameObject& go = e.CreateObject("SoundEffect");
    go.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    SoundEffect& s = go.AddComponent<SoundEffect>();
    s.freeze = GameSound(e, "freeze");
    s.rubberDuck = GameSound(e, "rubber_duck");
    s.shield = GameSound(e, "shield");
    s.rouletteClick = GameSound(e, "roulette_click");
    // A list of variants for one event; a further variant needs a recipe, a table row and its name
    // here.
    s.playerReactionsFromBehindTouch = Clips(e, {"touch_from_behind_1", "touch_from_behind_2", "touch_from_behind_3"});
    s.environmentUnlock = GameSound(e, "environment_unlock");
    s.cheers = GameSound(e, "cheers");
    s.claps = GameSound(e, "claps");
    s.win = GameSound(e, "win");
    s.lose = GameSound(e, "lose");
    s.countdown = GameSound(e, "countdown");
    s.countdownGo = GameSound(e, "countdown_go");
    s.aiHitBehinds = Clips(e, {"hit_behind_1", "hit_behind_2"});
    s.speedBoostPickup = GameSound(e, "speed_boost_pickup");
    s.speedBoostActive = GameSound(e, "speed_boost_active");
    s.opponentScream = Clips(e, {"scream_1", "scream_2", "scream_3"});
    s.opponentIceBreak = Clips(e, {"ice_break_1", "ice_break_2"});
    s.MissionComplete = GameSound(e, "mission_complete");
    s.ChestOpen = GameSound(e, "chest_open");
    s.PassiveClaim = GameSound(e, "passive_claim");
    s.KeySpawn = GameSound(e, "key_spawn");
    // This is "upgrade_done", not the "upgrade" clip, which belongs to the audio library's list by
    // type.
    s.Upgrade = GameSound(e, "upgrade_done");
    s.DuckHitSFX = GameSound(e, "duck_hit");
    s.victoryBannerFirst = GameSound(e, "banner_first");
    s.victoryBannerSecond = GameSound(e, "banner_second");
    s.victoryBannerThird = GameSound(e, "banner_third");
    s.victoryBannerLose = GameSound(e, "banner_lose");
    s.victoryScreenCoinAdd = GameSound(e, "coin_add");
    s.environmentReach = GameSound(e, "environment_reach");
    s.otherPlayersReachedFinishline = GameSound(e, "others_finish");
    s.ElectricPowerupActivated = GameSound(e, "electric_on");
    s.ElectrocutedEnemy = GameSound(e, "electrocuted");
}

// The source is set to loop but gets no clip here. The clip goes to the manager's field instead,
// so starting the loop is left to the manager.
void BuildLoadingSound(engine::Engine& e) {
    engine::GameObject& go = e.CreateObject("LoadingSound");
    engine::AudioSource& loop = go.AddComponent<engine::AudioSource>();
    loop.SetPlayOnAwake(false);
    loop.SetLoop(true);
    go.AddComponent<LoadingSound>()._environmentBarLoading = GameSound(e, "loading_bar");
}

}  // namespace content
