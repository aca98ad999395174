#!/usr/bin/env bash
# A cup's last race played by the scripted runner: on the podium it claims the cup's card pack,
# taps through the pack screen, and the race's line counts the five cards the pack credited;
# the saved copies grew by as many, and the next race is played (a third place leaves the cup at
# its last race, so that one may earn a pack too).
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
report="$(mktemp)"  # the report goes beside the data folder: the game refuses one inside it
trap 'rm -rf "$dir" "$report"' EXIT
"$bin" --headless --frames 300 --data-dir "$dir" >/dev/null 2>&1
# The save moved on to the first cup's last race.
python3 - "$dir" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(f"{sys.argv[1]}/prefs.sqlite3")
record = json.loads(db.execute("SELECT value FROM prefs WHERE key = 'RaceSettings'").fetchone()[0])
record["RaceNum"] = 1
db.execute("UPDATE prefs SET value = ? WHERE key = 'RaceSettings'", (json.dumps(record),))
db.execute("UPDATE prefs SET value = 4 WHERE key = 'CupData_Splash Cup_1_Progress'")
db.commit()
PY
copies() {
    python3 - "$dir" <<'PY'
import sqlite3, sys
db = sqlite3.connect(f"{sys.argv[1]}/prefs.sqlite3")
rows = dict(db.execute("SELECT key, value FROM prefs WHERE key LIKE 'CardData_%_CardCount'"))
# A card without a saved count still has its one starting copy (the first of each kind).
defaults = {"character_1": 1, "floatie_1": 1, "glider_1": 1}
ids = [f"{k}_{i}" for k, n in (("character", 5), ("floatie", 4), ("glider", 4)) for i in range(1, n + 1)]
print(sum(int(rows.get(f"CardData_{i}_CardCount", defaults.get(i, 0))) for i in ids))
PY
}
before="$(copies)"
"$bin" --headless --autoplay --races 2 --seed 4 --data-dir "$dir" --report "$report" 2>"$dir/log.txt"
test "$(wc -l <"$report")" -eq 2
python3 - "$report" "$before" "$(copies)" <<'PY'
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
first = rows[0]
assert first["finish_position"] is not None and first["finish_position"] <= 3, first
for row in rows:
    opened = "CardPackOpeningScreen" in row["screens"]
    assert row["cards_credited"] == (5 if opened else 0), row
assert "CardPackOpeningScreen" in first["screens"], first
assert int(sys.argv[3]) == int(sys.argv[2]) + sum(r["cards_credited"] for r in rows), sys.argv[2:]
PY
grep -q "5 cards credited" "$dir/log.txt"
echo "card pack run ok"
