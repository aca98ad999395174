#pragma once
// Creates the race's bots, places them on the track ahead of the player, names them, starts
// them and deletes them again. botControllers is the game's registry of opponents: the race
// flow, the standings, contact resolution and the power-ups read it by index, and a bot's index
// there is its botIndex.
//
// The race flow calls, in order: InitBotManager() (or SpawnBots(count)) when the racers are
// prepared, InitBots(raceNum) after the player is initialised, StartBots() after the player is
// started, and DeleteBots() while clearing the race. SpawnForRace(raceNum) does the first two
// at once with the race manager's bot count for that race.
//
// Rules kept here:
// - The first bot starts 14 m ahead of the player and each next one a random gap of
//   BotsSpawnOffset further; names never repeat within a race.
// - Names come from the profile generator's draw (PlayerProfileGenerator::DrawBotNames: no
//   repeats while the pool lasts, then reused, logged once); flags are drawn with repetition and
//   an empty flag pool gives no flag.
// - AggressiveBotsPercentage is clamped to [0, 1].
// - With the hybrid meta and a profile generator in the scene, each bot takes one of the
//   generator's random profiles (name, country flag, picture); without a generator the name and
//   flag pools above are used.
// - The bots are handed to the race manager as its racers (SetBots) at every spawn and delete.
#include <string>
#include <vector>

#include "characters/RacerFactory.hpp"
#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "foundation/profiles/FakeNamesData.hpp"
#include "opponents/BotV2Settings.hpp"

class BotController;
class BotControllerV1;
class BotControllerV2;
class IPathFallowListener;
namespace Assets::PlayerProfiles::Source {
class PlayerProfileGenerator;
}

class BotManager : public SingletonMB<BotManager> {
public:
    static constexpr float FirstSpawnOffset = 14;

    // The racer template every bot is copied from; built on first use when left empty.
    characters::RacerTemplates racerTemplates;
    std::vector<BotController*> botControllers;
    engine::Vec2 BotsSpawnOffset{5, 12};
    float AggressiveBotsPercentage = 0.3f;
    engine::Vec2 MinMaxSpeed{0, 1.5f};
    std::vector<std::string> Nicknames;
    FakeNamesData FakeNicknames;     // the pool in use
    std::vector<std::string> Flags;  // sprite names of country flags
    // Whether names come from FakeNicknames (the victory-screen rework is on in this game).
    bool useFakeNicknames = true;
    // The second-generation bots' settings: slot i's pool for the i-th bot, else the common one.
    BotV2SettingsStruc BotV2SettingDefaultValue = DefaultBotV2Settings();
    std::vector<BotV2SettingsStruc> BotV2SettingsLevelArray;

    // Second-generation bots race when the realistic-AI switch is served on and the race number
    // has reached the served BotV2Feature's first race; read at every spawn.
    bool botV2IsEnabled() const;

    const std::vector<std::string>& GetNicknames() const { return Nicknames; }
    const std::vector<std::string>& GetFlags() const { return Flags; }
    void SetPathFallowListener(IPathFallowListener* listener) { m_PathFallowListener = listener; }

    void InitBotManager();
    void SpawnBots();
    void SpawnBots(int count);
    void InitBots(int raceNum);
    void SpawnForRace(int raceNum);
    void StartBots();
    void DeleteBots();

    // The bot driving `racer`, or null.
    BotController* BotOf(const CharController& racer) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BindRacerLink();
    void InitBotsWithProfiles(Assets::PlayerProfiles::Source::PlayerProfileGenerator& generator);
    void PublishToRace();
    BotControllerV2& SpawnBotV2(CharController& racer, int slot);
    IPathFallowListener* m_PathFallowListener = nullptr;
};
