#!/usr/bin/env bash
# A player's first races, one game start each, checked in the saved progress: races 0, 1 and 2
# (where the scripted player did not win its way to the next one, the save is moved on to it,
# as a player who won would have it), each finished or died, leave the
# race number, the coins, the cup progress and the chosen cards on disk as the race ended them;
# a game killed with SIGKILL after a race loses nothing that race settled; and a game killed on
# the results of a won and of a lost race, before any button was tapped, pays that race's coins
# (and takes a win's cup step) once, at its next start.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Reads or edits the saved store of a data folder.
store() {
    python3 - "$@" <<'PY'
import json, sqlite3, sys
cmd, d = sys.argv[1], sys.argv[2]
db = sqlite3.connect(f"{d}/prefs.sqlite3")
rows = dict(db.execute("SELECT key, value FROM prefs"))
if cmd == "state":
    race = json.loads(rows["RaceSettings"])["RaceNum"]
    cups = sum(int(v) for k, v in rows.items() if k.startswith("CupData_") and k.endswith("_Progress"))
    cards = ",".join(f"{k}={v}" for k, v in sorted(rows.items()) if k.startswith("Card_"))
    print(json.dumps({"race": race, "coins": int(rows.get("Currency_Balance_Coins", 0)), "cups": cups,
                      "cards": cards, "owed": int(rows.get("LevelEndManager_CoinsOwed", 0))}))
elif cmd == "set-race":
    record = json.loads(rows["RaceSettings"])
    record["RaceNum"] = int(sys.argv[3])
    db.execute("UPDATE prefs SET value = ? WHERE key = 'RaceSettings'", (json.dumps(record),))
    db.commit()
PY
}

# What a settled race must have left on disk, from the state before it and its report line.
check_race() {  # before-state, report line, after-state, expected race number
    python3 - "$@" <<'PY'
import json, sys
before, report, after, race = (json.loads(a) for a in sys.argv[1:5])
assert report["race"] == race == before["race"], (report, before)
won = report["finish_position"] is not None and report["finish_position"] <= 2
assert report["died"] == (report["finish_position"] is None), report
if report["died"]:
    assert report["coins_paid"] == 0, report
assert after["race"] == race + (1 if won else 0), (report, after)
assert after["coins"] == before["coins"] + report["coins_paid"] == report["wallet_after"], (before, report, after)
# A win moves the current cup on; one that completes opens the next with its first step.
assert after["cups"] - before["cups"] in ((1, 2) if won else (0,)), (before, report, after)
# Only a card pack (a cup's last race on the podium) may change the chosen cards: a new card is
# chosen as it is revealed.
assert after["cards"].count("_Selected=") == 3, (before, after)
if report.get("cards_credited", 0) == 0:
    assert after["cards"] == before["cards"], (before, report, after)
PY
}

play() {  # data folder, seed, races, report file
    "$bin" --headless --autoplay --races "$3" --seed "$2" --data-dir "$1" --report "$4" 2>/dev/null
}

# A start-up alone: it saves what the game puts right when it starts (a cup before the current
# one is completed), so that what a race changes can be told from it.
start_up() {
    "$bin" --headless --frames 300 --data-dir "$1" >/dev/null 2>&1
}

# The first start-up saves the fresh progress: race 0, no coins, the first cup open, one card
# of each kind chosen.
mkdir "$dir/p"
for race in 0 1 2; do
    [ "$race" -eq 0 ] || store set-race "$dir/p" "$race"
    start_up "$dir/p"
    before="$(store state "$dir/p")"
    play "$dir/p" "$((race + 3))" 1 "$dir/r$race.jsonl"
    check_race "$before" "$(cat "$dir/r$race.jsonl")" "$(store state "$dir/p")" "$race"
done
grep -q '"coins": [1-9]' <(store state "$dir/p")

# Killed as soon as its first race has paid out, on that race's results screen (a win's cup step
# is taken on leaving it, about 90 frames later): the next start holds what the race settled,
# with the cup step of a win taken once, and goes on from it.
start_up "$dir/p"
before="$(store state "$dir/p")"
# The game itself in the background (not a subshell around it), so the kill reaches it.
"$bin" --headless --autoplay --races 3 --seed 9 --data-dir "$dir/p" --report "$dir/k.jsonl" 2>/dev/null &
game=$!
for _ in $(seq 30000); do  # a slow build's race takes longer than 30 s
    [ -s "$dir/k.jsonl" ] && break
    sleep 0.01
done
kill -9 "$game"
wait "$game" 2>/dev/null || true
test "$(wc -l <"$dir/k.jsonl")" -eq 1
first="$(head -1 "$dir/k.jsonl")"
start_up "$dir/p"
after="$(store state "$dir/p")"
check_race "$before" "$first" "$after" "$(python3 -c "import json; print(json.loads('$before')['race'])")"
start_up "$dir/p"
test "$(store state "$dir/p")" = "$after"
play "$dir/p" 9 1 "$dir/n.jsonl"
check_race "$after" "$(cat "$dir/n.jsonl")" "$(store state "$dir/p")" \
    "$(python3 -c "import json; print(json.loads('$after')['race'])")"

# Killed on the results screen of a won and of a lost race, before any button was tapped. One seed
# gives one race, so a run of the same seed from a copy of the save says what the results would
# have paid. The game is held (SIGSTOP) while the store is looked at, and killed once the finish
# has saved what it owes.
store set-race "$dir/p" 2
start_up "$dir/p"
kill_on_results() {  # data folder, seed: prints the coins owed when it was killed
    python3 - "$bin" "$1" "$2" <<'PY'
import os, signal, sqlite3, subprocess, sys, time
bin_, d, seed = sys.argv[1:4]
report = d.rstrip("/") + ".killed.jsonl"  # beside the data folder: never inside it
game = subprocess.Popen([bin_, "--headless", "--autoplay", "--races", "1", "--seed", seed, "--data-dir", d,
                         "--report", report], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
def owed():
    try:
        db = sqlite3.connect(f"file:{d}/prefs.sqlite3?mode=ro", uri=True, timeout=0.01)
        row = db.execute("SELECT value FROM prefs WHERE key = 'LevelEndManager_CoinsOwed'").fetchone()
        db.close()
        return int(row[0]) if row else 0
    except sqlite3.OperationalError:  # held in the middle of its own write
        return 0
while game.poll() is None:
    os.kill(game.pid, signal.SIGSTOP)
    if os.path.exists(report) and os.path.getsize(report) > 0:
        game.kill()
        sys.exit("the results were paid before the game could be held on them")
    coins = owed()
    if coins > 0:
        game.kill()
        game.wait()
        print(coins)
        sys.exit(0)
    os.kill(game.pid, signal.SIGCONT)
    time.sleep(0.002)
sys.exit(f"floatrace ended ({game.returncode}) before its results were up")
PY
}
wanted="won lost"
for seed in $(seq 1 12); do
    [ -n "$wanted" ] || break
    rm -rf "$dir/ref" "$dir/kill" && cp -r "$dir/p" "$dir/ref" && cp -r "$dir/p" "$dir/kill"
    play "$dir/ref" "$seed" 1 "$dir/ref.jsonl"
    outcome="$(python3 -c "import json; r = json.load(open('$dir/ref.jsonl')); p = r['finish_position']
print('died' if p is None else 'won' if p <= 2 else 'lost')")"
    case " $wanted " in *" $outcome "*) ;; *) continue ;; esac
    wanted="$(echo " $wanted " | sed "s/ $outcome / /; s/^ *//; s/ *$//")"
    before="$(store state "$dir/kill")"
    owed="$(kill_on_results "$dir/kill" "$seed")"
    killed="$(store state "$dir/kill")"
    start_up "$dir/kill"
    after="$(store state "$dir/kill")"
    start_up "$dir/kill"
    test "$(store state "$dir/kill")" = "$after"  # paid once
    start_up "$dir/ref"  # what the reference run left owed (a cup's step after its pack) is taken too
    python3 - "$before" "$(cat "$dir/ref.jsonl")" "$owed" "$killed" "$after" "$(store state "$dir/ref")" <<'PY'
import json, sys
before, report, owed, killed, after, ref = (json.loads(a) for a in sys.argv[1:7])
won = report["finish_position"] <= 2  # places count from 1
# At the kill: the race is counted, and its coins, as the results would have paid them, are owed.
assert owed == killed["owed"] == report["coins_paid"] > 0, (owed, killed, report)
assert killed["race"] == before["race"] + won and killed["coins"] == before["coins"], (before, killed)
# The next start pays them once, and takes a win's cup step: the race, the coins and the cups are
# what Continue leaves (a cup's pack the player never claimed is not opened).
progress = ("race", "coins", "cups", "owed")
assert {k: after[k] for k in progress} == {k: ref[k] for k in progress}, (after, ref)
assert after["coins"] == before["coins"] + report["coins_paid"], (before, after, report)
PY
done
test -z "$wanted" || { echo "no seed gave a race that was $wanted"; exit 1; }
echo "race save run ok"
