#pragma once
// Builders of the leaderboards of the "UI" scene, made in code, piece by
// piece: the worldwide leaderboard screen (backgrounds, the board of 13 rows scrolling in a
// masked window behind the fixed player row, the doubling video and Continue), the older in-scene
// board with its three buttons, hidden until the power-up hub shows it, and the reworked victory
// overlay with its result rows, enabled so that it registers but with its canvas hidden.
//
// The board's geometry, in the rows' anchored coordinates: the player row at 0, rows 160 apart
// (150 high, the 10 between them being the board's slot gap), six rows above and six below, the
// player's slot behind the player row; a row falling below -1,040 wraps to the top, 2,080 higher,
// so the ring of thirteen never shows a gap.
#include "engine/core/Engine.hpp"

class LeaderboardColorPicker;
class VictoryScreenReworkCanvasSetup;
class LeaderboardController;
class WorldwideLeaderboardScreen;

namespace LeaderboardBuilders {

inline constexpr int kRows = 13;
inline constexpr float kRowHeight = 150;
inline constexpr float kRowSpacing = kRowHeight + 10;

// The colour bands of the rows: the top 100, 1,000 and 10,000 of the players, then the rest.
void FillColorBands(LeaderboardColorPicker& colors);

WorldwideLeaderboardScreen& BuildWorldwideLeaderboard(engine::Engine& engine, engine::Transform* parent);
LeaderboardController& BuildOlderLeaderboard(engine::Engine& engine, engine::Transform* parent);

VictoryScreenReworkCanvasSetup& BuildVictoryOverlay(engine::Engine& engine, engine::Transform* parent);

// Both boards, the screen first, then the victory overlay.
void BuildLeaderboards(engine::Engine& engine, engine::Transform* parent);

}  // namespace LeaderboardBuilders
