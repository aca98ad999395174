#!/usr/bin/env bash
# How runs end and what they refuse to start with, as a user meets them: SIGTERM, SIGINT and SIGHUP
# quit the way closing the window does (the progress flushed, exit 0); a lost display flushes before
# the run exits non-zero; --window-size takes exactly WxH; window options are refused with
# --headless; --report and --analytics-out never write into the data folder or a folder that is not
# there, and a file that cannot be written ends the run with exit 1, one line naming it, and the
# save as the game left it.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
trap 'stop_xvfb; rm -rf "$work"' EXIT
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

fail() { echo "quit run: $*" >&2; exit 1; }

# The generated race's number saved in the race record: the game stores it when the menu's race is
# ready and leaves it for the next flush, so it is on disk only when the run was ended by the game.
generated() {
    python3 -c "import json, sqlite3, sys
rows = dict(sqlite3.connect(sys.argv[1] + '/prefs.sqlite3').execute('SELECT key, value FROM prefs'))
print(json.loads(rows['RaceSettings'])['LastGeneratedRaceNum'])" "$1"
}
# Waits until the run's log says the game is interactive (the menu's race built and stored),
# then a moment more.
until_ready() {
    for _ in $(seq 6000); do
        grep -q "Game interactive" "$1" && { sleep 0.5; return 0; }
        sleep 0.01
    done
    fail "the menu's race never came"
}

for sig in TERM INT HUP; do
    d="$work/$sig"
    mkdir "$d"
    "$bin" --headless --frames 100000000 --data-dir "$d" >/dev/null 2>"$d.err" &
    game=$!
    until_ready "$d.err"
    kill -"$sig" "$game"
    rc=0
    wait "$game" || rc=$?
    [ "$rc" -eq 0 ] || fail "SIG$sig: exit $rc"
    grep -q "SIG$sig: quit as asked, progress saved" "$d.err" || fail "SIG$sig: not said"
    [ "$(generated "$d")" = 0 ] || fail "SIG$sig: the progress was not flushed"
done

# The scripted races end the same way: exit 0, every report line written whole.
d="$work/races"
mkdir "$d"
"$bin" --headless --autoplay --races 50 --data-dir "$d" --report "$work/races.jsonl" >/dev/null 2>"$d.err" &
game=$!
for _ in $(seq 30000); do [ -s "$work/races.jsonl" ] && break; sleep 0.01; done
kill -TERM "$game"
rc=0
wait "$game" || rc=$?
[ "$rc" -eq 0 ] || fail "SIGTERM during races: exit $rc"
python3 -c "import json, sys; [json.loads(l) for l in open(sys.argv[1])]" "$work/races.jsonl"

# A display that goes away under a window run: the run exits non-zero after saving.
if command -v Xvfb >/dev/null; then
    start_xvfb 800x1000x24
    d="$work/display"
    mkdir "$d"
    "$bin" --window --data-dir "$d" >/dev/null 2>"$d.err" &
    game=$!
    until_ready "$d.err"
    stop_xvfb KILL
    rc=0
    wait "$game" || rc=$?
    [ "$rc" -ne 0 ] || fail "a lost display ended the run with exit 0"
    grep -q "saving progress before exiting" "$d.err" || fail "a lost display: not said"
    [ "$(generated "$d")" = 0 ] || fail "a lost display: the progress was not flushed"
fi

# refused EXIT FRAGMENT ARGS...: the run refuses to start, with one line saying why.
refused() {
    local want="$1" expect="$2"
    shift 2
    local rc=0
    "$bin" "$@" >/dev/null 2>"$work/err" || rc=$?
    [ "$rc" -eq "$want" ] || fail "$*: exit $rc, not $want"
    [ "$(grep -c '' "$work/err")" -eq 1 ] || fail "$*: $(cat "$work/err")"
    grep -qF -- "$expect" "$work/err" || fail "$*: '$expect' not in $(cat "$work/err")"
}
for size in 540x 540 x960 540X960 " 540x960" +540x960 540x960x 540x-960 0x960 16385x100 99999999999x1; do
    refused 2 "each from 1 to 16384 pixels" --window --window-size "$size"
done
for option in "--window-size 540x960" "--screenshot $work/shot.png" --fixed-clock; do
    # shellcheck disable=SC2086
    refused 2 "${option%% *} is for the window" --headless $option
done

# The player's save, and what the report and analytics files may not do to it.
data="$work/data"
"$bin" --headless --frames 300 --data-dir "$data" >/dev/null 2>&1
sum() { sha256sum "$data/prefs.sqlite3" | cut -d' ' -f1; }
saved="$(sum)"
for option in --report --analytics-out; do
    refused 1 "$option $data/prefs.sqlite3: that is inside the data folder" \
        --headless --autoplay --data-dir "$data" "$option" "$data/prefs.sqlite3"
    refused 1 "the folder $work/missing does not exist" \
        --headless --autoplay --data-dir "$data" "$option" "$work/missing/out.jsonl"
    [ ! -e "$work/missing" ] || fail "$option made a folder"
    ln -sf "$data/prefs.sqlite3" "$work/link.jsonl"
    refused 1 "that is inside the data folder" --headless --autoplay --data-dir "$data" "$option" "$work/link.jsonl"
    [ "$(sum)" = "$saved" ] || fail "$option changed the save"
done
# A file that stops taking lines: exit 1, one line naming it, the save still the game's own.
for option in --report --analytics-out; do
    rc=0
    "$bin" --headless --autoplay --races 1 --data-dir "$data" "$option" /dev/full >/dev/null 2>"$work/err" || rc=$?
    [ "$rc" -eq 1 ] || fail "$option /dev/full: exit $rc"
    [ "$(grep -v '^\[' "$work/err" | grep -c '')" -eq 1 ] || fail "$option /dev/full: $(cat "$work/err")"
    grep -q "cannot write the .* /dev/full" "$work/err" || fail "$option /dev/full: $(cat "$work/err")"
    python3 -c "import sqlite3, sys; assert sqlite3.connect(sys.argv[1]).execute('PRAGMA integrity_check').fetchone()[0] == 'ok'" \
        "$data/prefs.sqlite3"
done
echo "quit run ok"
