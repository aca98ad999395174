// The board's motion: the normal climb frame by frame, the final approach to first place, the
// stop sequences and the switch to first place.
#include <algorithm>
#include <cmath>

#include "engine/canvas/UiTweens.hpp"
#include "engine/core/Engine.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/services/Haptics.hpp"
#include "screens/LeaderboardBoard.hpp"

namespace {

constexpr int SwitchClip = static_cast<int>(SFXAudioType_Sprint1::leaderboardPositionSwitch);
constexpr int StopClip = static_cast<int>(SFXAudioType_Sprint1::leaderboardOne);
constexpr int WrapHaptic = static_cast<int>(Haptic::HapticEvent::BoosterPickUp);
constexpr int StopHaptic = static_cast<int>(Haptic::HapticEvent::GameOver);

}  // namespace

// The overshoot past the bottom is kept, so the spacing of the ring survives a long step: with the
// points at -1,040 and 1,040, a row at -1,050 comes back at 1,030, not at 1,040. firstRank is the
// rank of the topmost row, so each wrap makes it one better and gives it to the row that has just
// arrived on top.
void LeaderboardBoard::Wrap(LeaderboardRow& row) {
    PlayHaptic(WrapHaptic);
    PlaySound(SwitchClip);
    row.SetY(row.Y() - downPoint + upPoint);
    firstRank -= 1;
    row.SetRank(firstRank);
    DrawNicknameAndFlag(row);
}

void LeaderboardBoard::TweenRowY(LeaderboardRow& row, float y, float seconds) {
    engine::UiTweens::AnchorPosY(row.Rect(), y, seconds);
}

// Every row gets the same shift from where it stands now, which keeps the spacing. Nothing wraps
// during this tween, so a row may rest below downPoint until a climb step moves it again.
void LeaderboardBoard::MoveAllRowsBy(float dy, float seconds) {
    for (const auto& ref : bots)
        if (LeaderboardRow* row = ref.Get()) TweenRowY(*row, row->Y() + dy, seconds);
}

// startDistance is the search radius: a row farther away is not considered, and index 0 comes back
// when no row lies within it.
int LeaderboardBoard::NearestRowToPlayer(float startDistance) const {
    const engine::Vec2 at = player ? player->Rect().AnchoredPosition() : engine::Vec2{0, 0};
    int nearest = 0;
    float best = startDistance;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        const LeaderboardRow* row = bots[i].Get();
        if (!row) continue;
        const engine::Vec2 d =
            static_cast<const engine::RectTransform&>(row->GetTransform()).AnchoredPosition() - at;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        if (distance <= best) {  // a later row wins a tie
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

// Raising the generation makes an approach that is still running end at its next check, so two
// never move the rows together. The board's host travels along as a reference because the routine
// may run on another component.
void LeaderboardBoard::StartApproach() {
    engine::Component& host = ApproachHost();
    m_Approach =
        host.StartRoutine(ManipulatePos(engine::Ref<engine::Component>(&Host()), ++m_ApproachGeneration));
}

// ---- the normal climb ----

int LeaderboardBoard::SubSteps(float dt) {
    // Rounds up so that no step exceeds the limit: a frame 2.5 times MaxStepSeconds gives 3 steps.
    return dt > MaxStepSeconds ? static_cast<int>(std::ceil(dt / MaxStepSeconds)) : 1;
}

void LeaderboardBoard::ClimbFrame(float dt) {
    const int steps = SubSteps(dt);
    // The flag is tested before each sub-step because a step can stop the climb or hand it to the
    // final approach, and the remaining ones must then not move the rows.
    for (int k = 0; k < steps && isBotsMovingDown; ++k) ClimbStep(dt / static_cast<float>(steps));
}

void LeaderboardBoard::ClimbStep(float dt) {
    if (!HasRows()) {
        isBotsMovingDown = false;
        return;
    }
    // A reference, so the changes below last into the next step. The speed is negative while the
    // rows fall, and reaching 0 means the climb is over.
    float& v = currentMoveAmount;
    const int halfIndex = (static_cast<int>(bots.size()) - 1) / 2;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        LeaderboardRow& row = *bots[i];
        TintRow(row, firstRank);
        // currentRank does not change inside the loop, so this is decided at the first row, before
        // any row has moved in this step. From here ManipulatePos alone moves the board.
        if (currentRank <= FinalApproachRank) {
            isBotsMovingDown = false;
            StartApproach();
            break;
        }
        row.SetY(row.Y() + v * dt);
        if (row.Y() >= downPoint) continue;
        Wrap(row);
        if (isCalculatedAfterThreshold) {
            // Rows that come in once the climb slows down are the ones left above the player.
            if (static_cast<int>(i) < halfIndex) {
                // firstPoints was set to the player's points when the slowdown began, so these
                // rows show one more, two more and so on, and the board stays in order above the
                // player.
                firstPoints += 1;
                row.SetPoints(firstPoints);
            }
        } else {
            const int c = Host().GetEngine().GetRandom().Range(0, 10);
            // The points creep up but stay below the player's: with 500 coins and 495 reached, a
            // draw of 4 gives 499, while a draw of 5 leaves 495 for this row too.
            if (firstPoints + c < playerCoins) firstPoints += c;
            row.SetPoints(firstPoints);
        }
    }

    // The speed has three phases: it grows to maxDownMoveAmount, falls back to threshold, then
    // fades to 0 over a measured distance.
    if (isCurrentMoveAmountIncreasing) {
        if (v > maxDownMoveAmount)
            v -= acceleration * dt;
        else
            isCurrentMoveAmountIncreasing = false;
        return;
    }
    LeaderboardRow& slot = *PlayerSlot();
    if (v >= 0) {
        // Level the player's slot with the player row, then stop.
        MoveAllRowsBy(-slot.Y(), 0.1f);
        RunOnHost(StopAnimation());
        return;
    }
    if (v >= threshold) {
        // Waits until the slot has passed below the player row, then plans one last round that
        // brings it back level. The distance is the way down to downPoint plus the way from
        // upPoint to 0: a slot at -40 has 1,000 + 1,040 = 2,040 to go.
        if (!isCalculatedAfterThreshold && slot.Y() < 0) {
            firstPoints = playerCoins;
            totalDiff = upPoint + slot.Y() - downPoint;
            slowdownAcc = v / (totalDiff / std::fabs(v));
            velAtThreshold = v;
            isCalculatedAfterThreshold = true;
        }
        if (isCalculatedAfterThreshold) {
            t += dt;
            // The half makes the distance come out right: speed falls evenly to 0 over twice the
            // time a constant speed would need. At -500 with 2,000 to go, slowdownAcc is -125, the
            // speed reaches 0 after 8 s, and the average of 250 covers exactly 2,000.
            v = velAtThreshold - 0.5f * slowdownAcc * t;
        }
        return;
    }
    v += acceleration * dt;
}

// Ends the normal climb. The slot's rank is read only now, as the wraps have changed it on the
// way, and the slot is then hidden because the player row stands in its place. The 0.1 s wait lets
// the levelling tween finish before the effects start.
engine::Routine LeaderboardBoard::StopAnimation() {
    LeaderboardRow& slot = *PlayerSlot();
    currentRank = slot.Rank();
    StoreRank(currentRank);
    StorePoints(playerCoins);
    player->SetRank(currentRank);
    isBotsMovingDown = false;
    velocity = {0, 0};
    slot.GetGameObject().SetActive(false);
    co_await engine::WaitForSeconds{0.1f};
    RestorePlayerScale();
    currentMoveAmount = 0;
    PlaySound(StopClip);
    PlayHaptic(StopHaptic);
    ShowParticles(true);
    PlayShine();
    if (isSwitchedToFirst)
        RunOnHost(SwitchPositionToFirst());
    else
        AfterStop();
}

// ---- the final approach ----

engine::Routine LeaderboardBoard::ManipulatePos(engine::Ref<engine::Component> host,
                                                std::uint64_t generation) {
    bool slowdown = false, accelerating = true;
    float v = 0;
    t = 0;
    // The host must be tested first: the other conditions read members of the board, which are
    // gone if the host is.
    for (;;) {
        // The board may be gone, laid out again, or left by the player since the last step.
        if (!host || generation != m_ApproachGeneration || ApproachLeft() || !HasRows()) co_return;
        const float frame = host->GetEngine().GetTime().DeltaTime();
        const int steps = SubSteps(frame);
        const float dt = frame / static_cast<float>(steps);
        LeaderboardRow& slot = *PlayerSlot();
        for (int k = 0; k < steps; ++k) {
            for (const auto& ref : bots) {
                LeaderboardRow& row = *ref;
                TintRow(row, firstRank);
                row.SetY(row.Y() + v * dt);
                if (row.Y() >= downPoint) continue;
                Wrap(row);
                if (firstRank <= AccelerationEndRank && accelerating) {
                    OnApproachAccelerationEnded();
                    accelerating = false;
                }
                if (!slowdown) {
                    // Both speeds are negative, so the minimum is the faster one: the board never
                    // coasts slower than threshold before the slowdown is planned.
                    if (!accelerating) v = std::min(v, threshold);
                    if (firstRank <= SlowdownRank) {
                        if (!modCalculated) {
                            FinalApproachOffset(currentRank, modNum, replacementRank, bufferRank);
                            modCalculated = true;
                        }
                        // The slot is to stop bufferRank rows below the player instead of level
                        // with it. For 2 rows of 150 with gaps of 10, extra is 320; a slot at -400
                        // then has 2,080 - 400 + 320 = 2,000 to travel, 640 down to the wrap and
                        // 1,360 from the top to -320.
                        const float h = slot.Height();
                        const float extra =
                            h * static_cast<float>(bufferRank) +
                            std::fabs(averageBufferBetweenSlots * static_cast<float>(bufferRank));
                        if (slot.Y() < -extra) {
                            slowdown = true;
                            totalDiff = upPoint + slot.Y() - downPoint + extra;
                            slowdownAcc = v / (totalDiff / std::fabs(v));
                            velAtThreshold = v;
                        }
                    }
                }
                const int c = host->GetEngine().GetRandom().Range(0, 10);
                if (firstPoints + c < playerCoins) firstPoints += c;
                row.SetPoints(firstPoints);
            }

            if (accelerating) {
                v -= acceleration * dt;
            } else if (v >= 0) {
                // The board can come to rest between two places, so the nearest row is pulled
                // level with the player, whose own Y is taken as 0. The huge radius lets any row
                // qualify.
                botIndex = NearestRowToPlayer(1000000.0f);
                MoveAllRowsBy(-bots[static_cast<std::size_t>(botIndex)]->Y(), 0.1f);
                RunOnHost(StopAnimationForFirst());
                co_return;
            } else if (slowdown) {
                t += dt;
                v = velAtThreshold - 0.5f * slowdownAcc * t;
            } else {
                v = std::min(v + acceleration * dt, threshold);
            }
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine LeaderboardBoard::StopAnimationForFirst() {
    const float h = Row(0)->Height();
    // With rows 150 high and gaps of 10 this is 450 + 20 = 470 units down, which puts another row
    // at the player. The 1 s wait outlasts the 0.75 s tween, so the search below sees resting
    // rows.
    MoveAllRowsBy(-(3 * h + std::fabs(2 * averageBufferBetweenSlots)), 0.75f);
    co_await engine::WaitForSeconds{1.0f};
    botIndex = NearestRowToPlayer(10000.0f);
    currentRank = PlayerSlot()->Rank();
    StoreRank(currentRank);
    StorePoints(playerCoins);
    // The player row shows 4 because SwitchPositionToFirst takes it up three places, one swap at a
    // time.
    player->SetRank(4);
    isBotsMovingDown = false;
    velocity = {0, 0};
    // The row under the player makes way: the player row takes the places above it in turn.
    if (LeaderboardRow* row = Row(static_cast<std::size_t>(botIndex))) row->GetGameObject().SetActive(false);
    co_await engine::WaitForSeconds{0.1f};
    RestorePlayerScale();
    currentMoveAmount = 0;
    if (botIndex == static_cast<int>(bots.size()) - 1) botIndex = 5;
    RunOnHost(SwitchPositionToFirst());
}

engine::Routine LeaderboardBoard::SwitchPositionToFirst() {
    const int rows = static_cast<int>(bots.size());
    auto e = [&](int k) -> LeaderboardRow& {
        const int index = botIndex - k;
        return *bots[static_cast<std::size_t>(index < 0 ? rows - k : index)];
    };
    LeaderboardRow& p = *player;
    OnSwitchBegins();
    p.SetRank(4);
    // Leaves time for the player row's return to its normal scale, which takes 0.45 s in
    // LeaderboardController, before the swaps begin.
    co_await engine::WaitForSeconds{0.45f};

    for (int k = 1; k <= 3; ++k) {
        LeaderboardRow& other = e(k);
        // Both positions are read before either tween starts, as each row's target is the other's
        // starting place. The ranks go 3 and 4, then 2 and 3, then 1 and 2 for the player and the
        // other row. The wait equals the tween, so the next swap reads settled positions; the last
        // has no wait, and the effects play while it is still moving.
        const float py = p.Y(), oy = other.Y();
        TweenRowY(p, oy, 0.5f);
        TweenRowY(other, py, 0.5f);
        p.SetRank(4 - k);
        other.SetRank(5 - k);
        if (k < 3) co_await engine::WaitForSeconds{0.5f};
    }
    StoreRank(1);
    PlayHaptic(StopHaptic);
    PlaySound(StopClip);
    ShowParticles(true);
    PlayShine();
    AfterSwitchToFirst();
}
