#!/usr/bin/env bash
# Scripted races with the worldwide leaderboard served on from the first race: after each race's
# results the runner taps through the board (the doubling video once its climb stops, then
# Continue). Each report line says where the board opened, where its climbs took the player and
# what was stored as the player left; one seed gives the same lines but for the wall time.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cat >"$dir/board.json" <<'JSON'
{"HybridMetaRemoteConfiguration": {"WorldwideLeaderboardEnabled": true, "WorldwideLeaderboardFirstTimeAppearance": 1}}
JSON
for run in a b; do
    mkdir "$dir/$run"
    "$bin" --headless --autoplay --races 2 --seed 7 --remote-config "$dir/board.json" --data-dir "$dir/$run" \
        --report "$dir/$run.jsonl" 2>"$dir/$run.log"
done
test "$(wc -l <"$dir/a.jsonl")" -eq 2
python3 - "$dir/a.jsonl" <<'PY'
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
for r in rows:
    b = r["leaderboard"]
    assert b is not None, r
    assert "WorldwideLeaderboardScreen" in r["screens"], r
    assert b["doubled"], b
    # Each show climbs from where the last one left the player; above rank 100 leaving takes a
    # further 300 to 499 places off.
    assert b["rank_reached"] < b["rank_before"], b
    assert 300 <= b["rank_reached"] - b["rank_after"] < 500, b
    assert b["points"] > 0, b
assert rows[1]["leaderboard"]["rank_before"] == rows[0]["leaderboard"]["rank_after"], rows
assert rows[1]["leaderboard"]["points"] > rows[0]["leaderboard"]["points"], rows
PY
grep -q 'leaderboard #[0-9]* to #[0-9]*' "$dir/a.log"
strip() { sed 's/"wall_ms":[0-9]*//' "$1"; }
diff <(strip "$dir/a.jsonl") <(strip "$dir/b.jsonl")
echo "leaderboard run ok"
