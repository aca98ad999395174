#!/usr/bin/env bash
# Bad input against the runner: each run ends with exit 0, a single warning or error line, and the
# player's saved files intact (a damaged file is kept aside byte for byte, never overwritten).
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'chmod -R u+rwX "$work"; rm -rf "$work"' EXIT

fail() { echo "bad input run: $*" >&2; exit 1; }

# run NAME EXPECTED-LINE-FRAGMENT ARGS...: one run, exit 0, exactly one line that is not [info].
run() {
    local name="$1" expect="$2"
    shift 2
    local rc=0
    "$bin" --headless --frames 30 "$@" >"$work/out" 2>"$work/err" || rc=$?
    [ "$rc" -eq 0 ] || fail "$name: exit $rc"
    local lines
    lines="$(grep -v '^\[info\]' "$work/err" || true)"
    [ "$(printf '%s' "$lines" | grep -c '')" -eq 1 ] || fail "$name: expected one line, got: $lines"
    grep -q -- "$expect" <<<"$lines" || fail "$name: '$expect' not in: $lines"
}

# A player with saved progress.
data="$work/data"
"$bin" --headless --frames 30 --data-dir "$data" >/dev/null 2>&1
test -f "$data/prefs.sqlite3"

# Served configuration of the wrong shape.
deep="$work/deep.json"
{ printf '{"GeneralConfig":'; head -c 80000 /dev/zero | tr '\0' '['; head -c 80000 /dev/zero | tr '\0' ']'; printf '}'; } >"$deep"
run "deep remote config" "nested deeper than 64 levels" --data-dir "$data" --remote-config "$deep"
run "endless remote config" "larger than 1 MiB" --data-dir "$data" --remote-config /dev/zero
printf '{"StartBoostRVConfig":{"ActivateFromMinRaceNum":99999999999,"Shark_Enabled":false}}' >"$work/range.json"
run "out-of-range item" "ActivateFromMinRaceNum is out of range" --data-dir "$data" --remote-config "$work/range.json"
[ -z "$(ls "$data" | grep corrupt || true)" ] || fail "a good store was moved aside"

# Damaged and extreme counters.
printf '{"ApplicationLaunches": 2147483647' >"$data/game_services.json"
run "damaged counters" "Counters file .* is damaged" --data-dir "$data"
kept="$(ls "$data"/game_services.json.corrupt-* | head -1)"
[ "$(cat "$kept")" = '{"ApplicationLaunches": 2147483647' ] || fail "damaged counters not kept as they were"
rm "$kept"
printf '{"ApplicationLaunches": 99999999999, "GamesPlayed": 2147483647}' >"$data/game_services.json"
run "huge counters" "out of range" --data-dir "$data"
grep -q '"ApplicationLaunches": 2147483647' "$data/game_services.json" || fail "launches did not saturate"

# A data folder that is a file, and one that cannot be written.
printf 'not a folder' >"$work/file"
run "data dir is a file" "Cannot use the data folder" --data-dir "$work/file"
[ "$(cat "$work/file")" = "not a folder" ] || fail "the file given as data folder changed"
if [ "$(id -u)" -ne 0 ]; then  # root writes anywhere
    mkdir "$work/locked"
    chmod 500 "$work/locked"
    run "unwritable data dir" "Cannot use the data folder" --data-dir "$work/locked"
fi

# The store itself: a damaged one is kept aside as it was, and the game starts afresh.
printf 'this is not a database, but it is the only copy' >"$data/prefs.sqlite3"
run "damaged store" "cannot be read" --data-dir "$data"
kept="$(ls "$data"/prefs.sqlite3.corrupt-* | head -1)"
[ "$(cat "$kept")" = "this is not a database, but it is the only copy" ] || fail "damaged store not kept as it was"
head -c 15 "$data/prefs.sqlite3" | grep -q "SQLite format 3" || fail "no fresh store after a damaged one"
echo "bad input runs ok"
