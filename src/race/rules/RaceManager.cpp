// The race manager's settings, hardness, last-ten results and routines' lifecycle.
#include "race/rules/RaceManager.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "race/rules/DifficultyManager.hpp"
#include "race/track/LevelManager.hpp"

// Gives null both for an index outside the race's bots and for a bot whose object is gone, so
// callers test the result rather than the index.
IRaceRacer* RaceManager::Bot(int index) const {
    if (index < 0 || index >= BotCount()) return nullptr;
    return m_Bots[static_cast<std::size_t>(index)].Get();
}

IRaceRacer* RaceManager::RacerOf(int entry) const {
    return entry == -1 ? Player() : Bot(entry);
}

// The new number is stored before the event goes out, so a listener that reads m_RaceNum() already
// gets it. Setting the same number again raises nothing, so Init can repeat what GetRaceSettings
// did.
void RaceManager::m_RaceNum(int value) {
    if (value == raceNum) return;
    raceNum = value;
    EventBus::OnLevelNumberChanged().Invoke(value);
}

RaceSettings& RaceManager::Settings() const {
    return DataManager::GetRaceSettings();
}

std::vector<bool>& RaceManager::Last10Games() const {
    return Settings().last10Plays;
}

// The interface is cast across to its component because the weak handle holds a component. A null
// generator, or one that is not a component, leaves the handle empty, and LevelGenerator then
// falls back to the LevelManager's.
void RaceManager::SetLevelGenerator(ILevelGenerator* generator) {
    m_LevelGenerator = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(generator));
}

ILevelGenerator* RaceManager::LevelGenerator() const {
    if (auto* own = dynamic_cast<ILevelGenerator*>(m_LevelGenerator.Get())) return own;
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->LevelGenerator() : nullptr;
}

float RaceManager::TrackLength() const {
    ILevelGenerator* generator = LevelGenerator();
    return generator ? generator->SpawnedSceneLength() : 0.0f;
}

// Writing the test as !(length > 0) also turns away a NaN length. 300 of 1200 metres gives 25; the
// result is not clamped, so a distance beyond the length reads above 100.
float RaceManager::ProgressPercent(float distance, float length) {
    if (!(length > 0)) return 0;
    float percent = distance / length * 100.0f;
    return std::isfinite(percent) ? percent : 0.0f;
}

void RaceManager::StopRaceManager() {
    StopRoutine(m_RaceManagerRoutineC);
    StopRoutine(m_CheckCharsPositionsRoutineC);
    m_RaceManagerRoutineC = {};
    m_CheckCharsPositionsRoutineC = {};
}

bool RaceManager::RoutinesRunning() const {
    return m_RaceManagerRoutineC.IsRunning() || m_CheckCharsPositionsRoutineC.IsRunning();
}

void RaceManager::GetRaceSettings() {
    const RaceSettings& settings = Settings();
    m_RaceNum(settings.RaceNum);
    // SaveData stores the race number it saved for, so a repeat of the same race finds them equal
    // and asks for no new scene.
    m_GenerateNewScene = settings.LastGeneratedRaceNum != raceNum;
}

// The steps run in order and later ones win: the table by race number, the overwrite, the
// DifficultyManager's length, then the mode and feature changes. It reads raceNum, so
// GetRaceSettings has to load the number first.
void RaceManager::CalculateRaceHardness() {
    switch (raceNum) {
        case 0:
            SceneLength = 400, BotsAmount = 3, ObstaclesEnabled = BoostersEnabled = false;
            break;
        case 1:
            SceneLength = 1200, BotsAmount = 3, ObstaclesEnabled = BoostersEnabled = false;
            break;
        case 2:
            SceneLength = 1000, BotsAmount = 10, ObstaclesEnabled = BoostersEnabled = true;
            break;
        default:
            SceneLength = 2000, BotsAmount = 20, ObstaclesEnabled = BoostersEnabled = true;
            break;
    }
    if (m_OverwriteHardness) {
        SceneLength = m_SceneLengthOverwrite;
        BotsAmount = m_BotsAmountOverwrite;
    }
    // Comes after the overwrite, so an overwritten length is also passed through the
    // DifficultyManager.
    SceneLength = DifficultyManager::GetSceneLength(raceNum, SceneLength);
    if (GameABMode == 2) ObstaclesEnabled = false;

    auto* features = Pelmar::Features::FeatureManager::Instance()
                         ? Pelmar::Features::FeatureManager::Configuration()
                         : nullptr;
    // Replaces the bot count even when it was overwritten above. With a table of four entries,
    // races 0 to 3 read the table and race 4 onwards gets MaxBotsNumber.
    if (features && features->IncreasedBotsNumber()) {
        const auto& table = botsAmountV2.BotsNumberArray;
        BotsAmount = raceNum >= 0 && raceNum < static_cast<int>(table.size())
                         ? table[static_cast<std::size_t>(raceNum)]
                         : botsAmountV2.MaxBotsNumber;
    }
}

void RaceManager::SaveData() {
    LevelManager* levels = LevelManager::Instance();
    if (levels && levels->Mode != LevelMode::Normal) return;
    RaceSettings& settings = Settings();
    settings.LastSavedColor = ColorIndex ? ColorIndex() : -1;
    if (ILevelGenerator* generator = LevelGenerator()) settings.lastSavedScene = generator->CurrentScene();
    settings.LastGeneratedRaceNum = raceNum;
    DataManager::SetRaceSettings(settings);
}

// The standings and the snapshot are sized from BotCount, so SetBots must have run before this.
// The order inside matters too: the list of results is filled up and the standings are built
// before the routines that read them start.
void RaceManager::Init() {
    StopRaceManager();
    std::vector<bool>& last10 = Last10Games();
    // The newest result sits at the front, so the missing entries are added at the back as old
    // losses. RaceManagerRoutine divides the wins by ten and relies on a full list.
    if (last10.size() <= 9) {
        last10.resize(10, false);
        DataManager::SetRaceSettings(Settings());
    }
    m_RaceNum(Settings().RaceNum);

    CharactersPositions.clear();
    CharactersPositions.reserve(static_cast<std::size_t>(BotCount()) + 1);
    // The player starts in front and the bots follow by index: three bots give -1, 0, 1, 2.
    // UpdateStandings keeps this order for as long as the distances are equal.
    CharactersPositions.push_back(-1);
    for (int b = 0; b < BotCount(); ++b) CharactersPositions.push_back(b);
    // The rubber band's distances to the bots ahead: room for all of them from the start.
    m_BotDistances.reserve(static_cast<std::size_t>(BotCount()));

    StartRoutines();
    DoOnboarding();
    m_IsJumperBotJumped = false;
    // A revive before the player's first jump goes back to this race's start, not to the
    // previous race's last jump.
    RecordGameStatus();
}

void RaceManager::StartRoutines() {
    StopRaceManager();
    m_CheckCharsPositionsRoutineC = StartRoutine(CheckCharsPositionsRoutine());
    m_RaceManagerRoutineC = StartRoutine(RaceManagerRoutine());
}

void RaceManager::UpdateLast10Plays(bool isSuccess, bool isLoss) {
    std::vector<bool>& last10 = Last10Games();
    // A loss is stored as false whatever isSuccess says. In mode 3 everything that is not a loss
    // counts as a win.
    last10.insert(last10.begin(), !isLoss && (isSuccess || GameABMode == 3));
    // A stored list may be longer than ten (an older save): keep only the newest ten.
    if (last10.size() > 10) last10.resize(10);
    DataManager::SetRaceSettings(Settings());
}

void RaceManager::DoOnboarding() {
    LevelManager* levels = LevelManager::Instance();
    if ((levels && levels->Mode != LevelMode::Normal) || botV2IsEnabled) return;
    // The hardness table always gives three bots or more, but an overwritten count may not:
    // a missing bot is skipped. A race with no bots at all (no bot manager) has nothing to do.
    if (BotCount() == 0) return;
    IRaceRacer* bot0 = Bot(0);
    IRaceRacer* bot1 = Bot(1);
    IRaceRacer* bot2 = Bot(2);
    if (BotCount() < 3)
        engine::Log::Warning("RaceManager: {} bots in race {}, onboarding skips the missing ones", BotCount(),
                             raceNum);
    if (GameABMode == 0) {
        if (raceNum == 0) {
            if (bot1) bot1->SetDefaultControlAngle(40);
            if (bot0) bot0->SetDefaultControlAngle(0);
        } else if (raceNum == 2) {
            if (bot0) bot0->SetDefaultIteractionType(BotIteractionType::Avoider);
            if (bot1) bot1->SetDefaultIteractionType(BotIteractionType::Disabled);
            if (bot2) bot2->SetDefaultIteractionType(BotIteractionType::Disabled);
        }
    } else if (GameABMode == 3) {
        if (raceNum == 0 && bot0) bot0->SetDefaultIteractionType(BotIteractionType::Avoider);
    }
}

void RaceManager::Awake() {
    SingletonMB<RaceManager>::Awake();
}

void RaceManager::OnEnable() {
    EventBus::OnRaceStart().Add(this, &RaceManager::HandleRaceStart);
}

void RaceManager::OnDisable() {
    EventBus::OnRaceStart().Remove(this, &RaceManager::HandleRaceStart);
}

// Clears the counters of the previous race; GetPlayerPosInRace can return BotsInPool directly, so
// a leftover count would show up as a place.
void RaceManager::HandleRaceStart() {
    BotsInPool = 0;
    lastPlayerElementIndex = -1;
    winScreenShown = false;
}
