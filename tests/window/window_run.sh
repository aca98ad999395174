#!/usr/bin/env bash
# The desktop window, tested under its own Xvfb (tests/support/xvfb.sh): the window tests, then the
# runner as a person starts it.
# Usage: window_run.sh <floatrace> <window_tests> <screen_tour>
set -euo pipefail
bin="$1"
tests="$2"
tour="$3"
dir="$(mktemp -d)"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
trap 'stop_xvfb; rm -rf "$dir"' EXIT
# Under the sanitizers: SDL's D-Bus link and Mesa's compiled shaders keep memory to the end of the
# process, which the leak checker would report as ours; our own leaks are checked by every other
# test executable.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start_xvfb 1280x1024x24

"$tests"

# A screenshot of the start-up: a PNG of the window's size. The sound is one line of the log,
# whether the machine has an audio device or not.
"$bin" --window --frames 3 --data-dir "$dir/a" --screenshot "$dir/start.png" >/dev/null 2>"$dir/start.log"
test "$(grep -ci 'sound' "$dir/start.log")" -eq 1
head -c 8 "$dir/start.png" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'
size="$(od -An -tu1 -j16 -N8 "$dir/start.png" | tr -s ' ' | sed 's/^ //')"
test "$size" = "0 0 2 28 0 0 3 192"  # 540 x 960, big-endian

# The screen tour writes a stop's picture as scripts/screens does (the menu: the quickest stop).
"$tour" "$dir/screens" menu >/dev/null 2>&1
head -c 8 "$dir/screens/menu.png" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'

# The scripted races play in the window too; the given frames end the run as planned.
"$bin" --window --autoplay --fixed-clock --frames 120 --data-dir "$dir/r" \
    --screenshot "$dir/race.png" >/dev/null 2>&1
head -c 8 "$dir/race.png" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'

# A whole race in a small window through an audio device (SDL's disk driver writes what it plays
# into a file, in real time): no error on the way, and sound from start to end.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw" "$bin" --window --autoplay --fixed-clock \
    --races 1 --window-size 135x240 --data-dir "$dir/s" --report "$dir/s.jsonl" >/dev/null 2>"$dir/sound.log"
test "$(wc -l <"$dir/s.jsonl")" -eq 1
grep -q 'Sound through the disk audio driver' "$dir/sound.log"
if grep -q '^\[error\]' "$dir/sound.log"; then grep '^\[error\]' "$dir/sound.log" >&2; exit 1; fi
python3 - "$dir/audio.raw" <<'PY'
import array, sys
a = array.array("f")
a.frombytes(open(sys.argv[1], "rb").read())
rate, block = 44100, 22050
left = a[0::2]
blocks = [max(abs(x) for x in left[i:i + block]) for i in range(0, len(left) - block, block)]
assert len(blocks) >= 10, f"{len(left) / rate:.1f} s of sound"
assert max(blocks) > 0.3, f"loudest {max(blocks):.3f}"
heard = sum(1 for b in blocks[2:] if b > 0.01) / len(blocks[2:])
assert heard > 0.9, f"sound in {heard:.0%} of the run"
PY

# A window on the fixed clock plays like a headless run with the same seed and input (what only the
# picture shows, animators, particle systems and trails, is not advanced headless).
"$bin" --window --fixed-clock --window-size 1080x1920 --frames 200 --seed 5 --data-dir "$dir/w" \
    --dump-scene >"$dir/window.txt" 2>/dev/null
"$bin" --headless --frames 200 --seed 5 --data-dir "$dir/h" --dump-scene >"$dir/headless.txt" 2>/dev/null
shown_only() { grep -v -e '^ *Animator: ' -e '^ *ParticleSystem: ' -e '^ *TrailRenderer: ' "$1"; }
diff <(shown_only "$dir/window.txt") <(shown_only "$dir/headless.txt") >/dev/null

# No display: --window says so in one line and exits 2; with neither flag the game plays headless.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --window --frames 5 --data-dir "$dir/n" >/dev/null 2>"$dir/err.txt"
rc=$?
set -e
test "$rc" -eq 2
test "$(wc -l <"$dir/err.txt")" -eq 1
grep -q "no display" "$dir/err.txt"
test ! -e "$dir/n/prefs.sqlite3"
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --frames 20 --data-dir "$dir/m" >"$dir/out.txt" 2>/dev/null
grep -q "headless run" "$dir/out.txt"
test -f "$dir/m/prefs.sqlite3"
echo "window run ok"
