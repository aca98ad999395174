#!/usr/bin/env bash
# A headless run exits 0 and leaves a valid preferences store; bad options exit 2; it loads no
# window, audio, display or network library.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --frames 100 --seed 7 --data-dir "$dir" --dump-scene >"$dir/dump" 2>"$dir/log"
test -f "$dir/prefs.sqlite3"
# The dump is objects and their indented components, nothing else; the launch progress is logged.
grep -q '^[A-Za-z_]* | [^|]* | active | (' "$dir/dump"
grep -q '^    Text: enabled, "' "$dir/dump"
if grep -q 'loading' "$dir/dump"; then echo "launch progress in the dump" >&2; exit 1; fi
grep -q 'loading 100%' "$dir/log"
# The store is a readable SQLite file with the prefs table.
head -c 15 "$dir/prefs.sqlite3" | grep -q "SQLite format 3"
set +e
"$bin" --headless --frames nope >/dev/null 2>&1
rc=$?
set -e
test "$rc" -eq 2
"$bin" --help | grep -q -- "--frames"
# Translations: a Hebrew system selects "HE" and names each untranslated key once; without the
# sheet the game starts in English with one error line.
out="$("$bin" --headless --frames 300 --language he_IL.UTF-8 --data-dir "$dir" 2>&1)"
grep -q 'language HE (right to left)' <<<"$out"
grep -q '"settings_sound" has no HE text' <<<"$out"
test -z "$(grep 'has no HE text' <<<"$out" | sort | uniq -d)"
mkdir "$dir/empty"
out="$("$bin" --headless --frames 30 --language he --assets "$dir/empty" --data-dir "$dir" 2>&1)"
test "$(grep -ci 'translation\|locali' <<<"$out")" -eq 1
grep -q 'starting in English with the built-in texts' <<<"$out"
# The developer menu's entries from the command line: run once the race is ready, through the
# page (an input that is not a number does nothing); the coins are saved.
cheats="$dir/cheats"
mkdir "$cheats"
out="$("$bin" --headless --frames 300 --data-dir "$cheats" --debug-entry "Cheats/Add Coins=250" \
    --debug-entry "Cheats/Add Gems=lots" --debug-entry "Cheats/No Such Entry" 2>&1)"
grep -q 'Added 250 coins' <<<"$out"
grep -q 'ran "Cheats/Add Gems=lots"' <<<"$out"
if grep -q 'gems' <<<"$(grep Added <<<"$out")"; then echo "a word added gems" >&2; exit 1; fi
grep -q 'has no entry "No Such Entry"' <<<"$out"
python3 - "$cheats" <<'PY'
import sqlite3, sys
db = sqlite3.connect(f"{sys.argv[1]}/prefs.sqlite3")
assert db.execute("SELECT value FROM prefs WHERE key = 'Currency_Balance_Coins'").fetchone()[0] == 250
PY
"$bin" --help | grep -q -- "--debug-entry"
# A headless run loads no window, audio, display or network library: while it plays, its memory
# map holds none of them (the window program and libcurl are opened only when needed).
"$bin" --headless --frames 100000000 --data-dir "$dir/maps" >/dev/null 2>"$dir/maps.log" &
pid=$!
for _ in $(seq 1 200); do
    grep -q 'loaded at frame' "$dir/maps.log" && break
    sleep 0.05
done
maps="$(cat "/proc/$pid/maps")"
kill -TERM "$pid"
wait "$pid"
grep -q 'loaded at frame' "$dir/maps.log"
if grep -E 'lib(SDL2|X11|xcb|Xext|GL|GLX|EGL|epoxy|asound|pulse|wayland|curl)[-.]' <<<"$maps"; then
    echo "a headless run mapped the libraries above" >&2
    exit 1
fi
echo "headless run ok"
