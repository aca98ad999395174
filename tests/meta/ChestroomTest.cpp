// The chest room in the game's own scenes: a key on a bot from race 7, won by knocking its
// carrier out over the rim, moved to the racer now second when the player takes the lead, the
// bank of three refusing a fourth; three keys open the chest room at race ready, whose chests are
// tapped through with the video offer for three more keys, paying coins and gems as they open and
// handing the card packs to the pack screen on leaving; a served prize list too short is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "characters/CharController.hpp"
#include "characters/ChestKey.hpp"
#include "characters/PlayerController.hpp"
#include "economy/CurrencyManager.hpp"
#include "engine/canvas/EventSystem.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "meta/ChestRoomPopup.hpp"
#include "meta/ChestroomController.hpp"
#include "meta/ChestroomKeysPanel.hpp"
#include "meta/ChestroomPanel.hpp"
#include "meta/ChestroomSlot.hpp"
#include "opponents/BotControllerV1.hpp"
#include "opponents/BotManager.hpp"
#include "platform/Platform.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/ChestroomManager.hpp"
#include "flow/GameManager.hpp"
#include "screens/ChestRoomKeysPopUp.hpp"
#include "screens/InGameScreen.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"
#include "ui/UIManager.hpp"

namespace {

class Chestroom : public testing_support::EngineTest {
protected:
    // The game started from a save at `raceNum` holding `keys`.
    // `hybridMeta` false: the served configuration switches the meta progression off, and the
    // older key rules and chest room take over.
    // `prizes`: a served prize list, when not empty.
    void Start(int raceNum, int keys, int firstKeyRace = 8, bool hybridMeta = true, const std::string& prizes = "") {
        platform::PlatformSettings served;
        served.gameServices.remoteConfig = {
            {"OptimizationS2Config", {{"FirstTimeAppearanceChestRoom", firstKeyRace}}}};
        if (!prizes.empty())
            served.gameServices.remoteConfig["ChestRoomRemoteConfig"] = {{"ChestsConfigurationJson", prizes}};
        if (!hybridMeta) served.gameServices.remoteConfig["HybridMetaRemoteConfiguration"] = {{"IsEnabled", false}};
        platform::PlatformSystem::Install(E(), platform::MakeRecordingPlatform(served));
        RaceSettings settings = DataManager::GetRaceSettings();
        settings.RaceNum = raceNum;
        DataManager::SetRaceSettings(settings);
        ChestroomController::KeysCount(keys);
        testing_support::LoadGameScenes(E());
        ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
        game = GameManager::Instance();
        ui = Pelmar::UISystem::UIManager::Instance();
    }
    std::vector<int> Carriers() {
        std::vector<int> carriers;
        const auto& bots = BotManager::Instance()->botControllers;
        for (std::size_t b = 0; b < bots.size(); ++b)
            if (const ChestKey* key = ChestroomManager::KeyOf(bots[b]->characterController.Get()); key && key->IsActive())
                carriers.push_back(static_cast<int>(b));
        return carriers;
    }
    void Race() {
        bool started = false;
        const engine::EventToken token = EventBus::OnRaceStart().Add([&] { started = true; });
        game->GameStartBtn();
        for (int i = 0; i < 600 && !started; ++i) Frames(1);
        EventBus::OnRaceStart().Remove(token);
        ASSERT_TRUE(started);
        Frames(60);
        ASSERT_EQ(game->State(), RaceFlowState::Racing);
    }
    // The player sweeps up the wall into `bot`, held level with the player on the upper wall;
    // a sweep that misses (the bot came to rest beside the player) is tried again from the bottom.
    bool Sweep(int botIndex) {
        CharController* player = PlayerController::Instance()->characterController.Get();
        auto* bot = static_cast<BotControllerV1*>(BotManager::Instance()->botControllers.at(botIndex));
        CharController& racer = *bot->characterController;
        bot->StopControl();
        racer.SetFollowOffset(player->pathFollower->FollowerDistancePassed);
        bool killed = false;
        const engine::EventToken token =
            EventBus::OnPlayerKill().Add([&](int, CharController* dead) { killed |= dead == &racer; });
        engine::Input& input = E().GetInput();
        engine::Vec2 at{input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.3f};
        input.TouchDown(0, at);
        Frames(1);
        for (int f = 0; f < 240 && !killed && player->characterStatus() == CharacterStatus::OnTube &&
                        player->GetCurrentRot() < 100;
             ++f) {
            if (racer.characterIteractionStatus() == CharIteractionStatus::Normal) {
                racer.ControlCharacter(100, 0, false, 0);
                racer.CopySpeed(*player);
            }
            at.x += 12;
            input.TouchMove(0, at);
            Frames(1);
        }
        input.TouchUp(0, at);
        EventBus::OnPlayerKill().Remove(token);
        return killed;
    }
    void KnockOut(int botIndex) {
        bool killed = false;
        for (int attempt = 0; attempt < 4 && !killed; ++attempt) {
            if (attempt) Frames(60 * 2);  // back down the wall
            killed = Sweep(botIndex);
        }
        ASSERT_TRUE(killed) << "bot " << botIndex;
    }
    bool Tap(const std::string& name) { return E().GetSystem<engine::EventSystem>().ClickObject(name); }
    int Balance(CurrencyType type) { return CurrencyManager::Instance()->GetBalance(type); }
    bool Shown(const engine::Ref<engine::Button>& b) { return b && b->GetGameObject().ActiveInHierarchy(); }

    GameManager* game = nullptr;
    Pelmar::UISystem::UIManager* ui = nullptr;
};

TEST_F(Chestroom, NoKeyBeforeTheEighthRace) {
    Start(6, 0);
    EXPECT_TRUE(Carriers().empty());
    Race();
    EXPECT_FALSE(ui->GetScreen<InGameScreen>()->chestRoomKeysPopUp->GetGameObject().ActiveSelf())
        << "the key counter comes with the keys";
}

TEST_F(Chestroom, AKeyRidesOnTheSecondOrThirdBotAndIsWonByKnockingItsCarrierOut) {
    Start(7, 0);
    const std::vector<int> carriers = Carriers();
    ASSERT_EQ(carriers.size(), 1u);
    EXPECT_TRUE(carriers[0] == 1 || carriers[0] == 2) << carriers[0];
    Race();
    ChestRoomKeysPopUp& counter = *ui->GetScreen<InGameScreen>()->chestRoomKeysPopUp;
    EXPECT_TRUE(counter.GetGameObject().ActiveSelf());
    EXPECT_FALSE(counter.keyImages[0]->ActiveSelf());
    std::vector<int> collected;
    ChestroomController::Instance()->OnKeyCollected.Add([&](int keys) { collected.push_back(keys); });

    // A bot without the key gives nothing.
    KnockOut(carriers[0] == 1 ? 2 : 1);
    EXPECT_EQ(ChestroomController::KeysCount(), 0);
    ASSERT_EQ(Carriers(), carriers);

    Frames(60 * 2);  // back down the wall
    KnockOut(carriers[0]);
    EXPECT_EQ(ChestroomController::KeysCount(), 1);
    EXPECT_EQ(collected, std::vector<int>{1});
    EXPECT_EQ(ChestroomController::LastCollectedLevel(), 7);
    EXPECT_TRUE(Carriers().empty());
    EXPECT_TRUE(platform::PlatformSystem::Of(E()).calls->Contains("chestroom_key_collected"));
    Frames(20);
    EXPECT_TRUE(counter.keyImages[0]->ActiveSelf());
    EXPECT_FALSE(counter.keyImages[1]->ActiveSelf());
}

TEST_F(Chestroom, TheKeyMovesToTheNewSecondWhenThePlayerTakesTheLeadAndTheBankHoldsThree) {
    Start(7, 0);
    ChestroomController& bank = *ChestroomController::Instance();
    const std::vector<int> carriers = Carriers();
    ASSERT_EQ(carriers.size(), 1u);
    Race();
    const auto& standings = RaceManager::Instance()->CharactersPositions;
    // At no chance the key stays; at certainty it follows the racer now second.
    bank.Config.KeyProbabilityOvertake = 0;
    EventBus::OnRacePositionChange().Invoke(1, 0);
    EXPECT_EQ(Carriers(), carriers);
    bank.Config.KeyProbabilityOvertake = 1;
    EventBus::OnRacePositionChange().Invoke(2, 1);
    EXPECT_EQ(Carriers(), carriers) << "only taking the lead moves it";
    EventBus::OnRacePositionChange().Invoke(1, 0);
    ASSERT_GE(standings[1], 0);
    EXPECT_EQ(Carriers(), std::vector<int>{standings[1]});

    // The bank: at most three keys; a refused key changes nothing and reports nothing.
    struct Case {
        int held, qty;
        bool added;
        int after;
    };
    for (const Case& c : {Case{2, 1, true, 3}, Case{3, 1, false, 3}, Case{0, 3, true, 3}, Case{1, 3, false, 1}}) {
        ChestroomController::KeysCount(c.held);
        EXPECT_EQ(bank.CollectKey(true, c.qty), c.added) << c.held << "+" << c.qty;
        EXPECT_EQ(ChestroomController::KeysCount(), c.after) << c.held << "+" << c.qty;
    }
    // A key won while the bank is full (the developer key filled it) is not celebrated.
    ChestroomController::KeysCount(3);
    ChestroomController::LastCollectedLevel(0);
    KnockOut(Carriers().at(0));
    EXPECT_EQ(ChestroomController::KeysCount(), 3);
    EXPECT_EQ(ChestroomController::LastCollectedLevel(), 0) << "the race's key was not taken";
    EXPECT_TRUE(Carriers().empty());
}

TEST_F(Chestroom, ThreeKeysOpenTheRoomWhoseChestsPayAndWhosePacksGoToThePackScreen) {
    Start(8, 3);
    auto* popup = dynamic_cast<ChestRoomPopup*>(ui->CurrentPopup());
    ASSERT_NE(popup, nullptr) << "three keys at race ready open the chest room";
    EXPECT_TRUE(Carriers().empty()) << "no key is placed before this race";
    ChestroomPanel& panel = *popup->ChestRoomPanelHybrid();
    EXPECT_EQ(panel.cardPackBestRewardQuantityText->GetText(), "6");
    const auto& prizes = ChestroomController::Instance()->Prizes().ChestPrizes;
    ASSERT_EQ(panel._chestroomSlots.size(), prizes.size());
    const int coins = Balance(CurrencyType::Coins), gems = Balance(CurrencyType::Gems);
    Frames(90);  // the chests pop in
    // The room lies between the currency bar and the menu's news band, covering neither.
    const engine::UiRect room = static_cast<engine::RectTransform&>(panel.GetTransform()).ScreenRect();
    for (const char* above : {"CurrencyBar", "NewsTicker"}) {
        const engine::GameObject* band = E().Find(above);
        ASSERT_NE(band, nullptr) << above;
        const engine::UiRect r = static_cast<const engine::RectTransform&>(band->GetTransform()).ScreenRect();
        EXPECT_TRUE(r.YMin() >= room.YMax() || r.YMax() <= room.YMin())
            << above << " " << r.YMin() << ".." << r.YMax() << ", the room " << room.YMin() << ".." << room.YMax();
    }

    // Three taps on any chests open them with the next prizes of the shuffled list.
    auto openChest = [&](int index) {
        ASSERT_TRUE(Tap("Chest" + std::to_string(index)));
        Tap("Chest" + std::to_string((index + 1) % 9));  // a tap while it opens does nothing
        for (int f = 0; f < 60 * 4 && panel.chestOpening; ++f) Frames(1);
        ASSERT_FALSE(panel.chestOpening);
    };
    for (int i : {4, 0, 8}) openChest(i);
    ASSERT_EQ(panel.redeemedPrizes.size(), 3u);
    EXPECT_EQ(ChestroomController::KeysCount(), 0);
    for (const auto& [origin, prize] : panel.redeemedPrizes)
        EXPECT_NE(prize.rewardType, ChestRoomChestRewardType::CardPack) << "the pack waits for the video";
    // Out of keys with six chests closed: the video at once, no thanks 3 s later.
    EXPECT_TRUE(Shown(panel._rvButton));
    EXPECT_FALSE(Shown(panel._noThanksButton));
    Frames(60 * 3 + 30);
    EXPECT_TRUE(Shown(panel._noThanksButton));
    EXPECT_TRUE(platform::PlatformSystem::Of(E()).calls->Contains("RV_Chestroom_MoreKeys"));

    ASSERT_TRUE(Tap("ChestRoomMoreKeysButton"));
    Frames(90);
    EXPECT_EQ(ChestroomController::KeysCount(), 3);
    EXPECT_TRUE(panel.wasRvWatched);
    for (int i : {1, 2, 3}) openChest(i);
    // The pack came with the first opening after the video, unless the shuffle put it last.
    EXPECT_TRUE(Shown(panel._rvButton)) << "three chests left: the video again";
    Frames(30);  // it pops in
    const bool tapped = Tap("ChestRoomMoreKeysButton");
    ASSERT_TRUE(tapped);
    Frames(90);
    for (int i : {5, 6, 7}) openChest(i);
    EXPECT_TRUE(Shown(panel.claimButton));
    EXPECT_FALSE(Shown(panel._rvButton));

    // Every prize once; coins and gems are already in the wallet.
    int coinPrizes = 0, gemPrizes = 0, packs = 0;
    std::multiset<int> won, listed;
    for (const auto& [origin, prize] : panel.redeemedPrizes) {
        won.insert(prize.currencyValue * 10 + static_cast<int>(prize.rewardType));
        if (prize.rewardType == ChestRoomChestRewardType::Coins) coinPrizes += prize.currencyValue;
        if (prize.rewardType == ChestRoomChestRewardType::Gems) gemPrizes += prize.currencyValue;
        if (prize.rewardType == ChestRoomChestRewardType::CardPack) ++packs;
    }
    for (const ChestroomPrize& prize : prizes) listed.insert(prize.currencyValue * 10 + static_cast<int>(prize.rewardType));
    EXPECT_EQ(won, listed);
    Frames(30);
    EXPECT_EQ(Balance(CurrencyType::Coins), coins + coinPrizes);
    EXPECT_EQ(Balance(CurrencyType::Gems), gems + gemPrizes);

    // Claim closes the room and opens the pack on the pack screen.
    Frames(30);
    ASSERT_TRUE(Tap("ChestRoomClaimButton"));
    Frames(30);
    EXPECT_EQ(ui->CurrentPopup(), nullptr);
    auto* packScreen = ui->GetScreen<CardPackOpeningScreen>();
    ASSERT_EQ(packs, 1);
    EXPECT_EQ(ui->CurrentScreen(), packScreen);
    EXPECT_TRUE(packScreen->IsOpening());
}

// The older rules, with the meta progression served off: keys from the second race (a count of
// races still to run holds them back), won into the race's side panel, which slides in when the
// race starts.
TEST_F(Chestroom, WithTheMetaProgressionOffKeysComeFromTheSecondRaceIntoTheSidePanel) {
    foundation::PrefsStore().SetInt(SaveKeys::ChestroomMissingLevelsForKey.name, 1);
    Start(1, 0, 8, false);
    ASSERT_FALSE(ChestroomController::HybridMetaOn());
    EXPECT_TRUE(Carriers().empty()) << "one race still to run before a key";
    EXPECT_EQ(ChestroomController::MissingLevelsForKey(), 0);
    const ChestroomController& bank = *ChestroomController::Instance();
    struct Case {
        int level;
        bool key;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{8, true}})
        EXPECT_EQ(bank.IsChestroomKeyLevel(c.level), c.key) << "level " << c.level;
    // Left mid-race by the back button, the next try of the race carries the key.
    Race();
    ASSERT_TRUE(Tap("BackButton"));
    for (int i = 0; i < 600 && game->State() == RaceFlowState::Racing; ++i) Frames(1);
    ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
    const std::vector<int> carriers = Carriers();
    ASSERT_EQ(carriers.size(), 1u);
    EXPECT_TRUE(carriers[0] == 1 || carriers[0] == 2) << carriers[0];

    Race();
    ChestroomKeysPanel& panel = *ChestroomKeysPanel::Instance();
    ASSERT_TRUE(panel._content->ActiveInHierarchy()) << "in at the race's start";
    EXPECT_NEAR(panel._content->GetTransform().Position().x, panel._inSocket->Position().x, 1);
    EXPECT_FALSE(ui->GetScreen<InGameScreen>()->chestRoomKeysPopUp->GetGameObject().ActiveSelf())
        << "the side panel counts the keys instead";
    EXPECT_FALSE(panel.keyImages[0]->IsEnabled());
    KnockOut(carriers[0]);
    EXPECT_EQ(ChestroomController::KeysCount(), 1);
    Frames(40);
    EXPECT_TRUE(panel.keyImages[0]->IsEnabled());
    EXPECT_FALSE(panel.keyImages[1]->IsEnabled());
    EXPECT_NEAR(panel.keyImages[0]->GetTransform().LocalScale().x, 1, 0.05) << "landed in its slot";
    Frames(60 * 3 + 30);
    EXPECT_FALSE(panel._content->ActiveSelf()) << "out again after the key";
    // A fourth key has no slot.
    LogLines().Clear();
    panel.AddKey(4);
    EXPECT_TRUE(LogLines().Contains(engine::LogLevel::Error, "Cannot add key"));
}

// The older chest room: shown directly at race ready with three keys, coins in four tiers with the
// grand tier on top, paid as the chests open; leaving hands nothing out and places the race's key.
TEST_F(Chestroom, WithTheMetaProgressionOffTheRoomPaysCoinTiersAndTheKeyComesAfterIt) {
    Start(3, 3, 8, false);
    EXPECT_EQ(ui->CurrentPopup(), nullptr) << "shown directly, not as the current popup";
    ChestRoomPopup& popup = *ui->GetPopup<ChestRoomPopup>();
    ASSERT_TRUE(popup.GetGameObject().ActiveSelf());
    ChestroomPanel& panel = *popup.ChestRoomPanelHybrid();
    ASSERT_TRUE(panel._content->ActiveSelf());
    EXPECT_TRUE(Carriers().empty()) << "the key waits for the room";
    EXPECT_TRUE(panel._topPrizeBox->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel.topPriceText->GetText(), "200");
    EXPECT_FALSE(panel.cardPackBestRewardQuantityText->GetGameObject().ActiveInHierarchy());
    std::multiset<int> tiers;
    for (const ChestroomPrize& prize : panel._orderedPrizes) {
        EXPECT_EQ(prize.rewardType, ChestRoomChestRewardType::Coins);
        tiers.insert(prize.currencyValue);
    }
    EXPECT_EQ(tiers, (std::multiset<int>{20, 20, 20, 50, 50, 50, 100, 100, 200}));
    const int coins = Balance(CurrencyType::Coins);
    Frames(90);

    auto openChest = [&](int index) {
        ASSERT_TRUE(Tap("Chest" + std::to_string(index)));
        for (int f = 0; f < 60 * 4 && panel.chestOpening; ++f) Frames(1);
        ASSERT_FALSE(panel.chestOpening);
    };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i) openChest(round * 3 + i);
        if (round == 2) break;
        Frames(30);
        ASSERT_TRUE(Tap("ChestRoomMoreKeysButton")) << "round " << round;
        Frames(90);
        ASSERT_EQ(ChestroomController::KeysCount(), 3);
    }
    const ChestroomSlot& first = *panel._chestroomSlots[0];
    EXPECT_FALSE(first._chestOpen->IsEnabled()) << "no open chest in the older room";
    EXPECT_FALSE(first._xpBackground->ActiveSelf()) << "the coins show without their plate";
    EXPECT_TRUE(first._prize->IsEnabled());
    Frames(30);
    EXPECT_EQ(Balance(CurrencyType::Coins), coins + 610) << "every tier paid as its chest opened";
    Frames(30);
    ASSERT_TRUE(Tap("ChestRoomClaimButton"));
    Frames(30);
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
    EXPECT_NE(ui->CurrentScreen(), ui->GetScreen<CardPackOpeningScreen>()) << "nothing handed out";
    EXPECT_EQ(Carriers().size(), 1u) << "the race's key is placed once the room is left";
}

// Two card packs won in one visit: both reach the pack screen on leaving, opened one after the
// other, and every card of both is credited.
TEST_F(Chestroom, TwoPacksWonInOneVisitAreOpenedOneAfterTheOtherAndBothCredited) {
    std::string prizes = R"({"ChestPrizes":[)";
    for (int i = 0; i < 7; ++i) prizes += R"({"rewardType":0,"currencyValue":10},)";
    prizes += R"({"rewardType":2,"productId":"smallcardpacks","currencyValue":2},)"
              R"({"rewardType":2,"productId":"smallcardpacks","currencyValue":3}]})";
    Start(8, 3, 8, true, prizes);
    auto* popup = dynamic_cast<ChestRoomPopup*>(ui->CurrentPopup());
    ASSERT_NE(popup, nullptr);
    ChestroomPanel& panel = *popup->ChestRoomPanelHybrid();
    Frames(90);
    for (int chest = 0; chest < 9; ++chest) {
        if (ChestroomController::KeysCount() == 0) {
            Frames(30);
            ASSERT_TRUE(Tap("ChestRoomMoreKeysButton")) << "before chest " << chest;
            Frames(90);
        }
        ASSERT_TRUE(Tap("Chest" + std::to_string(chest)));
        for (int f = 0; f < 60 * 4 && panel.chestOpening; ++f) Frames(1);
    }
    Frames(30);
    ASSERT_TRUE(Tap("ChestRoomClaimButton"));
    Frames(10);
    auto* packScreen = ui->GetScreen<CardPackOpeningScreen>();
    ASSERT_TRUE(packScreen->IsOpening());
    EXPECT_EQ(packScreen->QueuedPacks(), 1u) << "the second pack waits its turn";
    const int before = packScreen->CardsCredited();
    int continues = 0;
    for (int f = 0; f < 60 * 60 && packScreen->IsOpening(); ++f) {
        Frames(1);
        if (packScreen->continueButton->ActiveInHierarchy() && Tap("ContinueButton")) ++continues;
    }
    EXPECT_FALSE(packScreen->IsOpening());
    EXPECT_EQ(continues, 2);
    EXPECT_EQ(packScreen->CardsCredited() - before, 2 + 3) << "every card of both packs";
}

TEST_F(Chestroom, AServedPrizeListShorterThanTheChestsIsRefused) {
    ChestRoomChestsConfig prizes = ChestRoomChestsConfig::Defaults();
    const std::string three =
        R"({"ChestPrizes":[{"rewardType":0,"currencyValue":10},{"rewardType":1,"currencyValue":2},)"
        R"({"rewardType":2,"productId":"smallcardpacks","currencyValue":3}]})";
    EXPECT_FALSE(prizes.ImportChecked(three, 3)) << "fewer than four";
    EXPECT_FALSE(prizes.ImportChecked(three, 9));
    EXPECT_EQ(prizes.ChestPrizes.size(), 9u);
    std::string nine = R"({"ChestPrizes":[)";
    for (int i = 0; i < 9; ++i) nine += std::string(i ? "," : "") + R"({"rewardType":1,"currencyValue":)" + std::to_string(i + 1) + "}";
    nine += "]}";
    ASSERT_TRUE(prizes.ImportChecked(nine, 9));
    EXPECT_EQ(prizes.ChestPrizes[8].rewardType, ChestRoomChestRewardType::Gems);
    EXPECT_EQ(prizes.ChestPrizes[8].currencyValue, 9);
}

}  // namespace
