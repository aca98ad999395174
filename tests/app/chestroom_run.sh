#!/usr/bin/env bash
# A scripted race from a save at race 7 holding three keys: the chest room opens over the menu
# before the race and the runner taps through it (three chests, the video for three more keys,
# three more, then no thanks; the card pack won goes through the pack screen). The race's line
# counts what the room paid; one seed gives the same room, so two runs give the same lines. A
# third run, with the meta progression served off, taps through the older room (coins in tiers).
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
python3 - "$dir/seed.sqlite3" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)")
db.execute("INSERT INTO prefs VALUES('RaceSettings', 'string', ?)", (json.dumps({"RaceNum": 7}),))
db.execute("INSERT INTO prefs VALUES('Nimbari.Optimisation.Chestroom.chestroomKeysKey', 'int', 3)")
db.commit()
PY
for run in a b; do
    mkdir "$dir/$run"
    cp "$dir/seed.sqlite3" "$dir/$run/prefs.sqlite3"
    "$bin" --headless --autoplay --races 1 --seed 5 --data-dir "$dir/$run" --report "$dir/$run.jsonl" 2>"$dir/$run.log"
done
python3 - "$dir/a.jsonl" <<'PY'
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
assert len(rows) == 1, rows
room = rows[0]["chest_room"]
assert room is not None, rows[0]
assert room["chests"] == 6, room
assert room["keys_after"] == 0, room
assert room["coins"] > 0 or room["gems"] > 0, room
# The race's pay comes on top of what the room paid.
assert rows[0]["wallet_after"] == room["coins"] + rows[0]["coins_paid"], rows[0]
PY
grep -q 'chest room before it: 6 chests' "$dir/a.log"
strip() { sed 's/"wall_ms":[0-9]*//' "$1"; }
diff <(strip "$dir/a.jsonl") <(strip "$dir/b.jsonl")

mkdir "$dir/older"
cp "$dir/seed.sqlite3" "$dir/older/prefs.sqlite3"
echo '{"HybridMetaRemoteConfiguration":{"IsEnabled":false}}' >"$dir/served.json"
"$bin" --headless --autoplay --races 1 --seed 5 --data-dir "$dir/older" --remote-config "$dir/served.json" \
    --report "$dir/older.jsonl" 2>"$dir/older.log"
python3 - "$dir/older.jsonl" <<'PY'
import json, sys
room = json.loads(open(sys.argv[1]).readline())["chest_room"]
assert room is not None, "the older room opens with three keys"
# Six chests of the tiers 20 x 3, 50 x 3, 100 x 2 and 200: coins only, no pack.
assert room["chests"] == 6 and room["gems"] == 0 and room["card_packs"] == 0, room
assert 20 * 3 + 50 * 3 <= room["coins"] <= 200 + 100 * 2 + 50 * 3 and room["coins"] % 10 == 0, room
PY
echo "chest room run ok"
