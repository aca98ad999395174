/*
 * Loads the cup list, ties each cup to its saved progress and moves the player through the list.
 * Awake applies the remote override, creates the cups, repairs their saved states and takes an
 * owed step before it announces itself through OnInitialized. From then on a won race goes through
 * MarkRaceWon and later AddWonRaceProgress, which advances the current cup and, when that
 * completes it, opens the next cup or a new round. CreateCups destroys the old CupData objects, so
 * pointers from CurrentCup must not be held across a new round.
 */
#include "meta/CupManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"

// The save key is built from Settings, not from the parameter, whose name has been moved away by
// then. This relies on Settings being declared before progress.
CupData::CupData(CupSettings cupSettings, int iteration_)
    : Settings(std::move(cupSettings)),
      iteration(iteration_),
      progress(SaveKeys::CupProgressKey(Settings._name, iteration_), 0, true, SaveKeys::CupProgress.range) {}

std::string CupData::GetName() const {
    if (iteration < 2) return Settings._name;
    return Settings._name + " " + std::to_string(iteration);
}

// The import works on a copy, so a text that fails halfway or leaves no cup cannot damage the list
// in use. An empty text counts as no override and returns false without a log line.
bool CupConfiguration::ImportChecked(std::string_view json) {
    if (json.empty()) return false;
    CupConfiguration candidate = *this;
    if (!candidate.ImportFromJson(json)) return false;
    if (candidate._cupSettings.empty()) {
        engine::Log::Error("CupConfiguration: JSON override refused, it leaves no cup; kept as it was");
        return false;
    }
    *this = std::move(candidate);
    return true;
}

CupConfiguration CupConfiguration::Defaults() {
    CupConfiguration c;
    c._cupSettings = {{"Splash Cup", "beach", 4}, {"Jungle Cup", "jungle", 4}, {"Lagoon Cup", "lagoon", 5}};
    return c;
}

CupManager::CupManager()
    : iteration(std::string(SaveKeys::CupManagerIteration.name), 1, true, SaveKeys::CupManagerIteration.range),
      stepOwed(std::string(SaveKeys::CupStepOwed.name), 0, false, SaveKeys::CupStepOwed.range) {}

// The cups, the current index and the event handlers are not copied: the cups are uniquely owned,
// and the copy makes its own in Awake. The configuration is shared, so an override imported
// through one manager is seen by the other.
CupManager::CupManager(const CupManager& other)
    : SingletonMB<CupManager>(other),
      cupConfiguration(other.cupConfiguration),
      iteration(other.iteration),
      stepOwed(other.stepOwed) {}

void CupManager::Awake() {
    SingletonMB<CupManager>::Awake();
    if (!IsTheInstance()) return;
    if (!cupConfiguration) {
        engine::Log::Error("No CupConfiguration assigned to CupManager.");
        return;
    }
    // Must come before CreateCups, because each CupData takes its own copy of the settings. The
    // result can be ignored: a refused override leaves the list as it was.
    if (ABTestLoader* loader = ABTestLoader::Instance())
        cupConfiguration->ImportChecked(loader->CupRemoteConfiguration.Json);
    CreateCups(iteration.Value());
    if (AllCupsCompleted()) {
        // The last race of the list was won and its step saved, but the game stopped before the
        // next round of cups was begun: begin it now, as that win would have.
        engine::Log::Info("CupManager: every cup of round {} is completed; the next round begins",
                          iteration.Value());
        BeginNextIteration();
    }
    // For two four-race cups and a five-race one saved as 5, 0, 2, the scan opens the second and
    // the loop locks the third, giving 5, 1, 0. Cups before the current one are already completed,
    // so Complete only brings a value beyond Levels + 1 back to it.
    currentCupIndex = GetCurrentCupIndex();
    for (std::size_t i = 0; i < _cups.size(); ++i) {
        const int index = static_cast<int>(i);
        if (index < currentCupIndex)
            _cups[i]->Complete();
        else if (index > currentCupIndex && _cups[i]->IsUnlocked())
            _cups[i]->ResetProgress(true);
    }
    // Taken after the repair, since it advances whichever cup is current, and before the closing
    // OnInitialized, so those listeners see the step included.
    if (IsStepOwed()) {
        engine::Log::Info(
            "CupManager: the last race won was left before its cup step; the step is taken now");
        AddWonRaceProgress();
    }
    GetEngine().GetSystem<AnalyticsContext>().currentCupIndex = [] {
        CupManager* cups = Instance();
        return cups ? cups->CurrentCupIndex() : 0;
    };
    OnInitialized.Invoke();
}

void CupManager::OnDestroy() {
    // Only the real instance clears the hook; a duplicate being destroyed must not cut analytics
    // off from the live manager.
    if (IsTheInstance()) GetEngine().GetSystem<AnalyticsContext>().currentCupIndex = nullptr;
}

CupData* CupManager::CurrentCup() const {
    if (currentCupIndex < 0 || currentCupIndex >= static_cast<int>(_cups.size())) return nullptr;
    return _cups[static_cast<std::size_t>(currentCupIndex)].get();
}

void CupManager::CreateCups(int iteration_) {
    _cups.clear();
    if (!cupConfiguration) return;
    for (const CupSettings& settings : cupConfiguration->_cupSettings)
        _cups.push_back(std::make_unique<CupData>(settings, iteration_));
    // The first cup is always open. Opening it follows from what is saved (a locked first cup),
    // so it is opened again by a run that ends before the next save, and on a first start it
    // waits for that save rather than writing the store before the menu is up.
    if (!_cups.empty() && !_cups.front()->IsUnlocked()) {
        CupData& first = *_cups.front();
        first.progress.SetValueWithNextSave(SavedNumbers::Add(first.GetProgress(), 1, first.progress.Range()));
    }
}

// Not a plain getter: it opens the cup it finds if that was locked. It also returns 0 when every
// cup is completed, so callers deal with a finished list first.
int CupManager::GetCurrentCupIndex() {
    for (std::size_t i = 0; i < _cups.size(); ++i) {
        if (_cups[i]->IsCompleted()) continue;
        if (!_cups[i]->IsUnlocked()) _cups[i]->AddProgress();
        return static_cast<int>(i);
    }
    return 0;
}

// On a four-race cup, going from 4 to 5 reaches Levels + 1 and completes it. UnlockNextCup then
// raises the event instead of OnCupChanged, and may destroy this cup, so the pointer is not used
// after that call.
void CupManager::AddCurrentCupProgress() {
    CupData* cup = CurrentCup();
    if (!cup) return;
    cup->AddProgress();
    if (cup->IsCompleted())
        UnlockNextCup();
    else
        OnCupChanged.Invoke(cup);
}

// The mark is a flag, not a count: marking twice before the step is taken still owes one step.
void CupManager::MarkRaceWon() {
    stepOwed.SetValue(1);
    foundation::PrefsStore().Flush();
}

void CupManager::AddWonRaceProgress() {
    // Cleared in memory first: the step's own flush writes both in one transaction.
    stepOwed.SetValue(0);
    // Without a current cup no step is written, so the cleared mark needs a flush of its own.
    if (CurrentCup())
        AddCurrentCupProgress();
    else
        foundation::PrefsStore().Flush();
}

// The current cup must be completed before this call, because the new index comes from a scan that
// stops at the first uncompleted cup.
void CupManager::UnlockNextCup() {
    if (_cups.empty()) return;
    const std::size_t next = static_cast<std::size_t>(currentCupIndex) + 1;
    if (next < _cups.size()) {
        _cups[next]->AddProgress();
        currentCupIndex = GetCurrentCupIndex();
        OnCupUnlocked.Invoke(CurrentCup());
        return;
    }
    BeginNextIteration();
    currentCupIndex = GetCurrentCupIndex();
    OnInitialized.Invoke();
}

bool CupManager::AllCupsCompleted() const {
    // An empty list does not count as completed; otherwise each start without cups would raise the
    // saved iteration.
    if (_cups.empty()) return false;
    for (const auto& cup : _cups)
        if (!cup->IsCompleted()) return false;
    return true;
}

void CupManager::BeginNextIteration() {
    // The iteration is part of each progress key, so it has to be raised before the cups are
    // created for them to start from fresh values.
    iteration.SetValue(SavedNumbers::Add(iteration.Value(), 1, iteration.Range()));
    CreateCups(iteration.Value());
}

void CupManager::ResetCurrentCupProgress() {
    CupData* cup = CurrentCup();
    if (!cup) return;
    // Passing false sets progress to 1, not 0, so the cup stays open with no race won.
    cup->ResetProgress(false);
    OnCupChanged.Invoke(cup);
}

void CupManager::CompleteCurrentCup() {
    CupData* cup = CurrentCup();
    if (!cup) return;
    while (!cup->IsCompleted()) cup->AddProgress();
    UnlockNextCup();
}
