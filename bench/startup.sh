#!/bin/bash
# Start-up of the whole game: RUNS (default 5) runs of the game binary (default the release build of `make run`)
# on content/, each in its own Xvfb display with a fresh data folder. For each run it reports the seconds from the
# program's start to "All screens are built" and to "The main menu shows", as the game's log states them, and the
# peak resident memory (VmHWM) once the menu shows; then it ends the game with SIGTERM (a clean, saving end).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/release/main/frostmarrowbay}
runs=${RUNS:-5}
timeout=${TIMEOUT:-60}
[ -x "$binary" ] || { echo "No game binary at $binary (make build-run)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The seconds a log line states ("... 0.842 s after the start").
seconds_in() { grep -m1 "$1" "$2" | sed -E 's/.* ([0-9.]+) s after the start.*/\1/'; }

# Sets display and xvfb_pid (run in this shell: Xvfb must not hold a command substitution's output open).
start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    display=":$(cat "$work/display")"
}

printf "%-4s %10s %10s %12s\n" run built_s menu_s peak_rss_mb
for run in $(seq "$runs"); do
    start_display
    dir="$work/run$run"
    mkdir -p "$dir/appdata"
    ln -s "$root/content" "$dir/game"
    (cd "$dir/game" && DISPLAY=$display XDG_DATA_HOME="$dir/appdata" HOME="$dir" exec "$binary" 2>"$dir/log") &
    game_pid=$!
    waited=0
    until grep -q "The main menu shows" "$dir/log" 2>/dev/null; do
        sleep 0.02
        waited=$((waited + 1))
        if [ $waited -gt $((timeout * 50)) ] || ! kill -0 "$game_pid" 2>/dev/null; then
            echo "run $run: no main menu (log in $dir/log)" >&2
            cat "$dir/log" >&2
            exit 1
        fi
    done
    rss_kb=$(awk '/VmHWM/ {print $2}' "/proc/$game_pid/status")
    printf "%-4s %10s %10s %12.1f\n" "$run" "$(seconds_in 'All screens are built' "$dir/log")" \
        "$(seconds_in 'The main menu shows' "$dir/log")" "$(awk -v kb="$rss_kb" 'BEGIN {print kb / 1024}')"
    kill -TERM "$game_pid"
    wait "$game_pid" || true
    game_pid=""
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
