/*
 * Keeps a running tally of the gold a race earns, in four counters fed by race events and by the
 * score's grant signals. Enabling subscribes the handlers, a countdown or race start clears the
 * counters, and each grant goes through Add, which raises one counter and reports the new total to
 * the level end. The overlay canvas is held by reference, and calls are forwarded to it only while
 * it is there.
 */
#include "screens/VictoryScreenReworkManager.hpp"

#include <cmath>
#include <string>

#include "foundation/base/EventBus.hpp"
#include "foundation/remote/Features.hpp"
#include "flow/ScoreLink.hpp"
#include "flow/ScoreManager.hpp"
#include "screens/VictoryScreenReworkCanvasSetup.hpp"
#include "screens/LevelEndManager.hpp"
#include "foundation/save/SavedNumbers.hpp"

bool VictoryScreenReworkManager::IsAvailable() {
    using Pelmar::Features::FeatureManager;
    // A missing feature manager or a missing configuration counts as available, so the tally still
    // runs when there is nothing to ask.
    const auto* features = FeatureManager::Instance() ? FeatureManager::Configuration() : nullptr;
    return !features || features->VictoryScreenRework();
}

void VictoryScreenReworkManager::OnEnable() {
    if (IsAvailable()) Subscribe();
}

void VictoryScreenReworkManager::OnDisable() {
    Unsubscribe();
}

void VictoryScreenReworkManager::Subscribe() {
    if (m_Subscribed) return;
    m_Subscribed = true;
    EventBus::OnCountDownStart().Add(this, &VictoryScreenReworkManager::OnCountDownStart);
    EventBus::OnRaceStart().Add(this, &VictoryScreenReworkManager::OnCountDownStart);
    EventBus::OnFinishJumpStart().Add(this, &VictoryScreenReworkManager::OnFinishJumpStart);
    EventBus::OnLandedPoolDirectly().Add(this, &VictoryScreenReworkManager::OnLandedPoolDirectly);
    EventBus::OnVictoryScreenShow().Add(this, &VictoryScreenReworkManager::OnVictoryScreenShow);
    ScoreLink& score = ScoreLink::Of(GetEngine());
    // These handlers are lambdas and cannot be named again for removal, so the returned tokens are
    // kept for Unsubscribe.
    m_Kill = score.KillGoldEarned.Add(this, [this](int a) { AddKillGold(a); });
    m_Glide = score.GlideGoldEarned.Add(this, [this](int a) { AddGlideGold(a); });
    m_Landing = score.LandingGoldEarned.Add(this, [this](int a) { AddLandingGold(a); });
}

void VictoryScreenReworkManager::Unsubscribe() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    EventBus::OnCountDownStart().Remove(this, &VictoryScreenReworkManager::OnCountDownStart);
    EventBus::OnRaceStart().Remove(this, &VictoryScreenReworkManager::OnCountDownStart);
    EventBus::OnFinishJumpStart().Remove(this, &VictoryScreenReworkManager::OnFinishJumpStart);
    EventBus::OnLandedPoolDirectly().Remove(this, &VictoryScreenReworkManager::OnLandedPoolDirectly);
    EventBus::OnVictoryScreenShow().Remove(this, &VictoryScreenReworkManager::OnVictoryScreenShow);
    ScoreLink& score = ScoreLink::Of(GetEngine());
    score.KillGoldEarned.Remove(m_Kill);
    score.GlideGoldEarned.Remove(m_Glide);
    score.LandingGoldEarned.Remove(m_Landing);
}

void VictoryScreenReworkManager::OnCountDownStart() {
    // Written directly and not through Add, so the level end gets no OnTallyChanged call for the
    // reset.
    earnedKillGold = earnedGlideGold = earnedLandingGold = earnedPositionGold = 0;
}

int VictoryScreenReworkManager::Total() const {
    // The 0LL makes the sum run in 64 bits, so large counters cannot overflow int before the
    // result is held to its range. Counters of 50, 30, 20 and 0 give 100.
    return SavedNumbers::Add(0, 0LL + earnedPositionGold + earnedKillGold + earnedGlideGold + earnedLandingGold);
}

void VictoryScreenReworkManager::Add(int& gold, int amount) {
    gold = SavedNumbers::Add(gold, amount);
    // Called after the counter is updated, so Total already includes this amount.
    if (LevelEndManager* levelEnd = LevelEndManager::Instance()) levelEnd->OnTallyChanged(Total());
}

void VictoryScreenReworkManager::OnFinishJumpStart() {
    if (const ScoreManager* score = ScoreManager::Instance())
        AddPositionGold(static_cast<int>(std::trunc(score->GetRaceCoins())));
}

// Asks for the coins of place 0, the first place, and drops any fraction, so 12.9 becomes 12. The
// result is added to earnedPositionGold and does not replace it.
void VictoryScreenReworkManager::OnLandedPoolDirectly() {
    if (const ScoreManager* score = ScoreManager::Instance())
        AddPositionGold(static_cast<int>(std::trunc(score->GetRaceCoins(0))));
}

VictoryScreenReworkCanvasSetup* VictoryScreenReworkManager::VSRCanvas() const {
    // The downcast holds because SetCanvas, which accepts only this type, is what fills the field.
    return static_cast<VictoryScreenReworkCanvasSetup*>(_VSRCanvas.Get());
}

void VictoryScreenReworkManager::SetCanvas(VictoryScreenReworkCanvasSetup* canvas) {
    _VSRCanvas = canvas;
}

void VictoryScreenReworkManager::OnVictoryScreenShow() {
    if (VictoryScreenReworkCanvasSetup* canvas = VSRCanvas()) canvas->OnVictoryScreenShow();
}

void VictoryScreenReworkManager::CreateCanvas() {
    if (VictoryScreenReworkCanvasSetup* canvas = VSRCanvas()) canvas->FetchCanvasInformation();
}

std::string VictoryScreenReworkManager::DumpState() const {
    return "position=" + std::to_string(earnedPositionGold) + " kill=" + std::to_string(earnedKillGold) +
           " glide=" + std::to_string(earnedGlideGold) + " landing=" + std::to_string(earnedLandingGold);
}
