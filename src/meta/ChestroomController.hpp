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
// - With the meta progression served off ("IsEnabled": false in its served item), the older
//   key rules hold: keys from the race whose level reaches KeyFirstSpawn, once the count of races
//   still to run before a key ("missingLevelsForKey") is down to 0; a key won in the race clears
//   that count and lands in the race's side panel (ChestroomKeysPanel), which the race manager
//   slides in and out; the chest room is shown by the race manager directly, with coin prizes in
//   four tiers.
#include <functional>
#include <memory>

#include "engine/core/Event.hpp"
#include "foundation/base/SingletonMB.hpp"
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
    // The races still to run before a key may appear again (older key rules only).
    static int MissingLevelsForKey();
    // Whether the chest room follows the meta progression's rules: unless the served meta
    // progression item says "IsEnabled": false.
    static bool HybridMetaOn();
    const ChestRoomChestsConfig& Prizes() const;

    // Adds `qty` keys; false (and nothing changes) when the bank would hold more than three.
    bool CollectKey(bool showSideUI, int qty);
    void ConsumeKey();
    // The number of cards of the first card-pack prize (0 without one): the room's best reward.
    int GetChestroomChestCardPackCardQuantity() const;
    void ShowChestroomPanel(std::function<void()> closeCallback);
    // The race's side panel of keys; only with the meta progression served off.
    void ShowChestroomKeysPanel();
    void HideChestroomKeysPanel();

    // Older key rules: whether the race at `level` (race number + 1) may carry a key.
    bool IsChestroomKeyLevel(int level) const;
    // One race run towards the next key: the count of races still to run goes down by one.
    void DecreaseMissingLevelsForKey();
    // A key was won: the next race may carry one again.
    void ChestroomKeyCollected();
    // An analytics event of the chest room, without properties.
    static void ReportEvent(const char* name);

protected:
    void Awake() override;
    void Update() override;
};
