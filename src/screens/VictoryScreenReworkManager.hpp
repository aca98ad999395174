#pragma once
// The race's gold by kind, as the results screen pays it: coins for the finishing place, for
// kicks, for air time and for perfect landings. The tally is live: it is cleared when a race's
// countdown starts (and again when the race itself starts, so a race that skipped its countdown
// does not carry the last race's gold), grows during the race and is read after the finish.
//
// The place coins are added when the player's finish jump starts, or as first place when the
// player lands in the pool without the jump; the kick, air-time and landing coins come from the
// race's score as it grants them. IsAvailable is the build switch of the reworked victory
// screen, always on in this game. The level end owes the tally's total from the finish and hears
// of every later change (the place coins of a landing straight in the pool come after it).
//
// The reworked victory overlay registers itself here when it is enabled (VSRCanvas); the manager
// forwards the overlay's show to it and asks it to gather its pieces (CreateCanvas).
#include "engine/core/Event.hpp"
#include "foundation/base/SingletonMB.hpp"

class VictoryScreenReworkCanvasSetup;

class VictoryScreenReworkManager : public SingletonMB<VictoryScreenReworkManager> {
public:
    int earnedKillGold = 0;
    int earnedGlideGold = 0;
    int earnedLandingGold = 0;
    int earnedPositionGold = 0;

    static bool IsAvailable();

    void OnCountDownStart();
    void OnFinishJumpStart();
    void OnLandedPoolDirectly();
    void AddKillGold(int amount) { Add(earnedKillGold, amount); }
    void AddGlideGold(int amount) { Add(earnedGlideGold, amount); }
    void AddLandingGold(int amount) { Add(earnedLandingGold, amount); }
    void AddPositionGold(int amount) { Add(earnedPositionGold, amount); }
    // The four kinds together (held to the int range).
    int Total() const;
    VictoryScreenReworkCanvasSetup* VSRCanvas() const;
    void SetCanvas(VictoryScreenReworkCanvasSetup* canvas);
    void OnVictoryScreenShow();
    void CreateCanvas();

    std::string DumpState() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Add(int& gold, int amount);
    void Subscribe();
    void Unsubscribe();
    engine::Ref<engine::Component> _VSRCanvas;
    bool m_Subscribed = false;
    engine::EventToken m_Kill = 0, m_Glide = 0, m_Landing = 0;
};
