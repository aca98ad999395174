#pragma once
// The bank of chest-room keys and the chest room's prize list. Keys are won in races (one per
// race number, see ChestroomManager) and spent in the chest room, one per chest; three keys held
// at race ready open the room. The bank and the race number of the last key won are saved.
//
// Rules kept here:
// - The bank holds at most three keys: CollectKey refuses a key beyond that (logged) and says
//   whether it added, so nothing celebrates a refused key.
// - The served prize list is checked at start-up against the room's chests (ChestRoomChestsConfig).
// - The developer key X adds a key.
#include <functional>
#include <memory>

#include "engine/core/Event.hpp"
#include "foundation/SingletonMB.hpp"
#include "meta/ChestroomConfig.hpp"

class ChestroomController : public SingletonMB<ChestroomController> {
public:
    static constexpr int MaxKeys = 3;

    ChestroomController() = default;
    ChestroomController(const ChestroomController&) = default;

    ChestroomConfig Config;
    std::shared_ptr<ChestRoomChestsConfig> chestRoomChestsConfig;  // set by the scene
    int chestCount = 9;                                           // the room's chests, set by the scene
    engine::Event<int> OnKeyCollected;                            // the keys now held

    static int KeysCount();
    static void KeysCount(int keys);
    static int LastCollectedLevel();
    static void LastCollectedLevel(int raceNum);
    const ChestRoomChestsConfig& Prizes() const;

    // Adds `qty` keys; false (and nothing changes) when the bank would hold more than three.
    bool CollectKey(bool showSideUI, int qty);
    void ConsumeKey();
    // The number of cards of the first card-pack prize (0 without one): the room's best reward.
    int GetChestroomChestCardPackCardQuantity() const;
    void ShowChestroomPanel(std::function<void()> closeCallback);
    void ShowChestroomKeysPanel() {}
    void HideChestroomKeysPanel() {}
    // An analytics event of the chest room, without properties.
    static void ReportEvent(const char* name);

protected:
    void Awake() override;
    void Update() override;
};
