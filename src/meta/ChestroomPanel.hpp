#pragma once
// The chest room: a grid of closed chests and the keys the player holds. Each tap on a chest
// spends a key and opens the chest with the next prize of this visit's shuffled list, whichever
// chest is tapped. Out of keys with three or more chests still closed, the player may watch a
// video ("RV_Chestroom_MoreKeys", or spend a skip-it) for three more keys, or leave (no thanks,
// shown 3 s after the offer); with fewer than three chests left and no key, a claim button closes
// the room. Coins and gems are paid as each chest opens; card packs are handed out on leaving,
// through the card-pack screen, one after the other.
//
// Rules kept here:
// - A card pack due before the first video of a visit is pushed one place on at each opening, so
//   the first openings pay coins and gems and the pack comes after the video.
// - Taps during an opening or the video's key animation, and taps without keys, do nothing; the
//   prize index never reads past the list (a list shorter than the chests is refused at import,
//   and a visit that runs out of prizes opens nothing more).
// - The shuffle takes the engine's random generator, so a seeded run shuffles alike.
// - With the meta progression served off (the older chest room): nine coin prizes in four tiers
//   (three small, three medium, two big, one grand) and the grand tier shown as the top prize
//   over the grid; no card pack; the key flies straight in and the coins show without their
//   plate; a video for more keys only when one is loaded (no skip-its); the coins are paid as each
//   chest opens, as in the newer room, and leaving hands nothing out but puts the room away and
//   tells whoever showed it.
#include <functional>
#include <utility>
#include <vector>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Random.hpp"
#include "meta/ChestroomConfig.hpp"

class ChestroomSlot;

class ChestroomPanel : public engine::Component {
public:
    static constexpr const char* RVTag = "RV_Chestroom_MoreKeys";

    ChestroomPanel() = default;
    ChestroomPanel(const ChestroomPanel&) = default;

    std::vector<engine::Ref<ChestroomSlot>> _chestroomSlots;
    std::vector<engine::Ref<engine::Image>> _keyImages;  // one per key, the last key last
    engine::Ref<engine::GameObject> keysParent;
    engine::Ref<engine::Button> _backButton, _noThanksButton, _rvButton, claimButton;
    engine::Ref<engine::Transform> _gridBody;
    engine::Ref<engine::GameObject> _keysRewardedParticles, _content;
    engine::Ref<engine::Text> cardPackBestRewardQuantityText;
    // The older room's top prize: a box with rays that rises into view and bobs.
    engine::Ref<engine::Transform> _topPrizeBox, _prizeRays, _topPrizeOutSocket, _topPrizeInSocket;
    engine::Ref<engine::Text> topPriceText;

    ChestroomConfig Config;
    std::vector<ChestroomPrize> _orderedPrizes;
    int _prizeIndex = 0;
    std::vector<std::pair<engine::Ref<engine::Transform>, ChestroomPrize>> redeemedPrizes;  // opening order
    bool chestOpening = false;
    bool wasRvWatched = false;

    void Show(std::function<void()> callback);
    void Hide();
    void OnExitPressed();
    void OnRVPressed();
    void OnUserRewarded(bool rewarded);
    void OnChestClicked(ChestroomSlot& chest);
    void RedeemPrize(const ChestroomPrize& prize, engine::Transform& origin);
    void RefreshButtons();
    int CurrentChests() const;

    template <class T>
    static void Shuffle(std::vector<T>& list, engine::Random& random) {
        std::size_t n = list.size();
        while (n > 1) {
            const auto k = static_cast<std::size_t>(random.Range(0, static_cast<int>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }
    template <class T>
    static void Swap(std::vector<T>& list, std::size_t a, std::size_t b) {
        if (a < list.size() && b < list.size()) std::swap(list[a], list[b]);
    }

protected:
    void Awake() override;

private:
    void InitializeChests();
    void InitializePrizes();
    void ShowTopPrize(bool on);
    void GiveRewards();
    void ShowButtonAnimation(engine::Button* button, float delay);
    engine::Routine RandomShake();
    std::function<void()> closeCallback;
    engine::RoutineHandle m_Shake;
    bool m_VideoAsked = false;
    int m_Refreshes = 0;  // delayed button pops of an earlier refresh are called off
};
