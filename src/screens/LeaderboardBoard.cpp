// The board's model: the points of the rows, the rank model and row layout of a show, the
// count-up of the player's points and the start of the motion; what is stored and how.
#include "screens/LeaderboardBoard.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/canvas/UiTweens.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/services/Haptics.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/save/SaveKeys.hpp"
#include "foundation/save/SavedNumbers.hpp"
#include "opponents/BotManager.hpp"
#include "flow/GameManager.hpp"
#include "screens/LeaderboardColorPicker.hpp"
#include "screens/LeaderboardLink.hpp"

namespace {

// Returns a reference, so an empty list needs a string that outlives the call.
const std::string& Pick(engine::Random& random, const std::vector<std::string>& list) {
    static const std::string none;
    if (list.empty()) return none;
    return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// ---- what is stored ----

int LeaderboardBoard::StoredRank() {
    // A rank drawn for a new player is not stored here, so until StoreRank runs a second call can
    // give a different one. With maxPlayerCount at 10000 the draw lies between 9500 and 9900.
    engine::Preferences& prefs = foundation::PrefsStore();
    // A rank below 1 (an older save) is first place.
    const SaveKeys::Key& rank = SaveKeys::Sprint1PlayerRank;
    if (prefs.HasKey(rank.name)) return SavedNumbers::ReadInt(rank.name, 1, rank.range);
    // A player with no rank yet starts among the last few hundred.
    return Host().GetEngine().GetRandom().Range(maxPlayerCount - 500, maxPlayerCount - 100);
}

void LeaderboardBoard::StoreRank(int rank) {
    foundation::PrefsStore().SetInt(SaveKeys::Sprint1PlayerRank.name, std::max(1, rank));
}

// Converting a double beyond int's range is undefined in C++, so NaN becomes 0 and large values
// are pinned to the limits first. Fractions are cut towards zero: 12.9 is stored as 12.
int LeaderboardBoard::StoredPointsValue(double points) {
    if (std::isnan(points)) return 0;
    if (points >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (points <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(points);
}

void LeaderboardBoard::StorePoints(double points) {
    foundation::PrefsStore().SetInt(SaveKeys::Sprint1Coins.name, StoredPointsValue(points));
}

// ---- small pieces ----

bool LeaderboardBoard::HasRows() const {
    // AnimateAll uses the rows and the player's row without further null checks, so this has to
    // hold before it lays anything out.
    if (static_cast<int>(bots.size()) >= MinRows && player) {
        for (const auto& row : bots)
            if (!row) return false;
        return true;
    }
    return false;
}

float LeaderboardBoard::RankShare(int rank) const {
    // The floor of 1 prevents a division by zero. Rank 2500 of 10000 gives 0.25.
    const float count = static_cast<float>(std::max(1, maxPlayerCount));
    return static_cast<float>(rank) * 100.0f / count / 100.0f;
}

void LeaderboardBoard::TintRow(LeaderboardRow& row, int rank) const {
    const LeaderboardColorPicker* colors = Colors();
    engine::Image* image = row.tint.Get();
    if (colors && image) image->SetColor(colors->Evaluate(RankShare(rank)));
}

// Every row takes the colour of the one rank passed in, not of the rank written on it.
void LeaderboardBoard::TintAll(int rank) const {
    for (const auto& ref : bots)
        if (LeaderboardRow* row = ref.Get()) TintRow(*row, rank);
}

// Name and flag are drawn independently of each other. Without a BotManager both lists are empty
// and the row gets an empty name and sprite name.
void LeaderboardBoard::DrawNicknameAndFlag(LeaderboardRow& row) {
    engine::Random& random = Host().GetEngine().GetRandom();
    const BotManager* botManager = BotManager::Instance();
    static const std::vector<std::string> noNames;
    const std::vector<std::string>& names = botManager ? botManager->GetNicknames() : noNames;
    const std::vector<std::string>& flags = botManager ? botManager->GetFlags() : noNames;
    if (engine::Text* text = row.nameText.Get()) text->SetText(Pick(random, names));
    if (engine::Image* image = row.flag.Get()) image->SetSprite(Pick(random, flags));
}

void LeaderboardBoard::PlaySound(int sprint1Clip) const {
    if (AudioLibrary* audio = AudioLibrary::Instance())
        audio->PlaySFXSprint1(static_cast<SFXAudioType_Sprint1>(sprint1Clip));
}

void LeaderboardBoard::PlayHaptic(int event) const {
    const GameManager* game = GameManager::Instance();
    if (Haptic::HapticManager* haptics = game ? game->HapticManager() : nullptr)
        haptics->ApplyHaptic(static_cast<Haptic::HapticEvent>(event));
}

void LeaderboardBoard::ShowParticles(bool on) const {
    if (engine::GameObject* p = particles.Get()) p->SetActive(on);
}

// IsClimbing looks at the handle kept here. The count-up is started directly on the host, so it
// does not count as the climb's sequence.
void LeaderboardBoard::RunOnHost(engine::Routine routine) {
    m_Sequence = Host().StartRoutine(std::move(routine));
}

void LeaderboardBoard::PutRowsHome() {
    for (std::size_t i = 0; i < bots.size(); ++i) {
        LeaderboardRow* row = bots[i].Get();
        if (!row) continue;
        row->Rect().SetAnchoredPosition(row->home);
        // The player's slot shows only while a climb runs; a row that made way comes back.
        if (i + 1 < bots.size()) row->GetGameObject().SetActive(true);
    }
    if (LeaderboardRow* p = player.Get()) p->Rect().SetAnchoredPosition(p->home);
}

bool LeaderboardBoard::IsClimbing() const {
    // In first place StartMotionState raises isBotsMovingDown as well, though no climb follows, so
    // the flag is ignored there.
    if ((isBotsMovingDown && !isFirstOne) || m_Sequence.IsRunning() || m_Approach.IsRunning()) return true;
    // The last moves of the switch to first place end after the sequence itself.
    const LeaderboardRow* p = player.Get();
    return p && engine::Tweens::IsTweening(p->GetTransform());
}

// Ends the routines and tweens but leaves the rows where they are; PutRowsHome is what moves them
// back. Note that every routine on the host stops, the count-up included.
void LeaderboardBoard::StopClimb() {
    isBotsMovingDown = false;
    engine::Component& host = Host();
    host.StopAllRoutines();
    ++m_ApproachGeneration;  // an approach on another host ends at its next step
    if (m_Approach.IsRunning()) ApproachHost().StopRoutine(m_Approach);
    // AnimAddPoints ties its tweens to the host, so killing by host reaches them.
    engine::Tweens::Kill(host);  // the count-up
    for (const auto& ref : bots)
        if (LeaderboardRow* row = ref.Get()) engine::Tweens::Kill(row->GetTransform());
    if (LeaderboardRow* p = player.Get()) engine::Tweens::Kill(p->GetTransform());
}

// ---- the points ----

void LeaderboardBoard::SetPlayerCoins(double currentCoins, double addedCoins, bool isMultiplied) {
    if (isMultiplied) addedCoins *= 2;
    // The total passed in already includes the added points. With 100 in total and 20 added,
    // doubled to 40, the count-up starts from 60.
    currentCoinsBeforeAnim = currentCoins - addedCoins;
    addedCoinsBeforeAnim = addedCoins;
    if (LeaderboardRow* p = player.Get()) {
        p->SetPoints(currentCoins);
        if (engine::Text* added = p->addedPointsText.Get())
            added->SetText(LeaderboardRow::PointsText(addedCoins));
    }
    playerCoins = currentCoins;
    if (bots.empty()) return;
    engine::Random& random = Host().GetEngine().GetRandom();
    // The last row is the player's slot, so it stays out of the descending points and gets the
    // player's own total below.
    const int n = static_cast<int>(bots.size()) - 1;
    const int half = n / 2;
    double previous = 0;
    for (int i = 0; i < n; ++i) {
        // Spreads the rows around the points held before the addition, with a small random step.
        // With 8 rows, 100 points and 20 added, a draw of 3 gives the top row 84. The next row
        // with a draw of 0 would get 86 and is cut to 84, so points never rise going down.
        double p = currentCoins + half - i - random.Range(0, 4) + 3 - addedCoins;
        if (i < half) {
            if (i == 0)
                firstPoints = p;
            else
                p = std::min(p, previous);
        } else {
            if (i > 0) p = std::min(p, previous);
            // The lower half is also capped at the player's new total.
            p = std::min(p, currentCoins);
        }
        previous = p;
        if (LeaderboardRow* row = Row(static_cast<std::size_t>(i))) row->SetPoints(p);
    }
    if (LeaderboardRow* slot = PlayerSlot()) slot->SetPoints(currentCoins);
}

// ---- the rank model ----

void LeaderboardBoard::FinalApproachOffset(int rank, int& mod, int& replacement, int& buffer) {
    // Rank 100 leaves 9, so replacement is 23 and buffer 2. Rank 27 leaves 1, so replacement is 15
    // and buffer 1, turned to -1 because 15 is not above 19. Replacement always lies between 2 and
    // 26.
    mod = rank % 13;  // the remainder keeps the dividend's sign
    replacement = mod + 14;
    buffer = replacement % 7;
    if (replacement <= 19) buffer = -buffer;
}

void LeaderboardBoard::AnimateAll() {
    ShowParticles(false);
    if (!HasRows()) {
        // Logged once per board; later shows return quietly.
        if (!m_ReportedFewRows)
            engine::Log::Error("Leaderboard: the board needs {} rows and its player row; it has {}", MinRows,
                               bots.size());
        m_ReportedFewRows = true;
        return;
    }
    engine::Engine& e = Host().GetEngine();
    BeforeRankModel();
    currentRank = StoredRank();
    LeaderboardLink& link = LeaderboardLink::Of(e);
    // The link's callback may be unset, so it is tested before the call. It is called whatever the
    // rank, and only then is the rank compared.
    if (link.TakeFirstShowOfRun && link.TakeFirstShowOfRun() && currentRank <= 1) {
        currentRank = e.GetRandom().Range(minRankAfter1, maxRankAfter1);
        // A player in first place is moved down for the first show of a run, and the new rank is
        // saved at once so that the next reading agrees with what is shown.
        StoreRank(currentRank);
    }

    if (currentRank < 2) {
        // First place: the board keeps its rows and only counts the points up.
        isFirstOne = true;
        GrowPlayerRow(true);
        Host().StartRoutine(AnimAddPoints());
        RunOnHost(ActivateAnimation());
        const int stored = SavedNumbers::ReadInt(SaveKeys::Sprint1Coins.name, 0, SaveKeys::Sprint1Coins.range);
        // The other rows get half the stored points, in whole numbers: 501 gives 250. This
        // replaces what SetPlayerCoins wrote on them, and the stored value is still the one from
        // before ActivateAnimation saves the new total.
        for (std::size_t i = 0; i + 1 < bots.size(); ++i) bots[i]->SetPoints(stored / 2);
        TintAll(currentRank);
        return;
    }
    // Changes the rank for this show; nothing is stored here.
    if (currentRank <= rankWhichWillAnchorTo100) currentRank = 100;
    PutRowsHome();
    TintAll(currentRank);
    const int n = static_cast<int>(bots.size()) - 1;
    const int half = n / 2;
    for (int j = 0; j < n; ++j) {
        LeaderboardRow& row = *bots[static_cast<std::size_t>(j)];
        // The player's own rank is left out of the rows. For rank 100 and 8 rows, the first four
        // get 96 to 99 and the others 101 to 104.
        row.SetRank(j < half ? currentRank - half + j : currentRank + 1 + (j - half));
        DrawNicknameAndFlag(row);
        if (engine::GameObject* marker = row.marker.Get()) marker->SetActive(false);
    }
    firstRank = currentRank - half;
    LeaderboardRow& slot = *PlayerSlot();
    slot.SetRank(currentRank);
    DrawNicknameAndFlag(slot);
    if (engine::GameObject* marker = slot.marker.Get()) marker->SetActive(false);
    // The slot and the player's moving row carry the same rank.
    player->SetRank(currentRank);
    AfterRowLayout();
    GrowPlayerRow(false);
    Host().StartRoutine(AnimAddPoints());
    RunOnHost(ActivateAnimation());
}

void LeaderboardBoard::GrowPlayerRow(bool firstPlace) {
    LeaderboardRow* p = player.Get();
    if (firstPlace || !p) return;
    engine::Transform& t = p->GetTransform();
    const engine::Vec3 d = t.LocalScale() - initialScale;
    // The squared distance is compared, so this means within 0.00001 of the resting scale. A row
    // already grown, or on its way, gets no second tween.
    if (engine::Vector3f::Dot(d, d) < 1e-10f)
        engine::Tweens::Scale(t, initialScale + engine::Vec3(0.2f), 0.25f);
}

void LeaderboardBoard::RestorePlayerScale() {
    if (LeaderboardRow* p = player.Get()) engine::Tweens::Scale(p->GetTransform(), initialScale, 0.45f);
}

// ---- count-up and the start of the motion ----

engine::Routine LeaderboardBoard::AnimAddPoints() {
    LeaderboardRow* p = player.Get();
    engine::Text* points = p ? p->pointsText.Get() : nullptr;
    engine::Text* added = p ? p->addedPointsText.Get() : nullptr;
    if (points) points->SetText(LeaderboardRow::PointsText(currentCoinsBeforeAnim));
    if (added) added->SetText(LeaderboardRow::PointsText(addedCoinsBeforeAnim));
    engine::Component& host = Host();
    // The two tweens run side by side for the same time: from 60 and 40, the total climbs to 100
    // while the added points fall to 0. They change only the fields; the loop below writes the
    // texts, cut to whole points.
    engine::Tweens::To(
        host, [this] { return currentCoinsBeforeAnim; }, [this](double v) { currentCoinsBeforeAnim = v; },
        currentCoinsBeforeAnim + addedCoinsBeforeAnim, CountUpSeconds);
    engine::Tweens::To(
        host, [this] { return addedCoinsBeforeAnim; }, [this](double v) { addedCoinsBeforeAnim = v; }, 0.0,
        CountUpSeconds);
    float elapsed = 0;
    while (elapsed <= CountUpSeconds) {
        co_await engine::NextFrame{};
        elapsed += host.GetEngine().GetTime().DeltaTime();
        if (points) points->SetText(LeaderboardRow::PointsText(std::trunc(currentCoinsBeforeAnim)));
        if (added) added->SetText(LeaderboardRow::PointsText(std::trunc(addedCoinsBeforeAnim)));
    }
}

// Puts the motion's fields back to their starting values so nothing of an earlier climb carries
// over.
void LeaderboardBoard::StartMotionState() {
    isCalculatedAfterThreshold = false;
    totalDiff = 0;
    isCurrentMoveAmountIncreasing = true;
    currentMoveAmount = 0;
    velAtThreshold = 0;
    t = 0;
    isBotsMovingDown = true;
    if (LeaderboardRow* slot = PlayerSlot()) slot->GetGameObject().SetActive(true);
}

engine::Routine LeaderboardBoard::ActivateAnimation() {
    co_await engine::WaitForSeconds{MotionDelaySeconds};
    StartMotionState();
    if (isFirstOne) {
        co_await engine::WaitForSeconds{0.25f};
        // In first place this routine saves the new total itself, 0.25 s after the motion state is
        // set; for other ranks it saves nothing.
        StorePoints(playerCoins);
    }
}
