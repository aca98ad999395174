#pragma once
// The chest-room key of a race. From the race whose number + 1 reaches the served first
// appearance (8 by default), one key rides on the second or third bot at race ready; the player
// wins it by knocking its carrier out, and when the player takes the lead the key may move to the
// racer now second (by the configured chance). One key per race number: a key won and a race lost
// (the number does not move on) places no key at the next try. Three keys held at race ready open
// the chest room over the menu instead of placing a key.
//
// Rules kept here:
// - Fewer than three bots: no key is placed (the carrier is drawn among the second and third).
// - A custom level mode has no key and never opens the chest room.
// - A kill celebrates (sound, haptic, the race number stored) only a key the bank took.
// - With the meta progression served off, the older rules: races whose level reaches the key's
//   first level carry a key (ChestroomController::IsChestroomKeyLevel); three keys held show the
//   chest room directly, and when it is left the race's key is placed after all; the race's
//   side panel of keys slides in at the start and after a revive, out at the finish jump, in the
//   pool and when the player falls.
#include "foundation/base/SingletonMB.hpp"

class CharController;
class ChestKey;

class ChestroomManager : public SingletonMB<ChestroomManager> {
public:
    ChestroomManager() = default;
    ChestroomManager(const ChestroomManager&) = default;

    bool active = false;        // the race's key can still be won
    bool keyCollected = false;  // the race's key was won
    engine::Ref<engine::Component> currentKey;

    // Whether races at the saved race number carry keys (race number + 1 >= the first appearance).
    static bool IsChestRoomOn();
    // The key shown on a racer, or null.
    static ChestKey* KeyOf(const CharController* racer);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnReadyToRace();
    void OnPlayerKill(int kills, CharController* dead);
    void OnRacePositionChange(int oldPos, int newPos);
    void OnChestPanelClose();
    void ShowKeysPanel();
    void HideKeysPanel();
    void DeactivateKeys();
    void Setup();
    void PlaceKey();
    bool m_Subscribed = false;
};
