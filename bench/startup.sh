#!/bin/bash
# Start-up of the whole game: RUNS (default 5) runs of the game binary (default the release build of `make run`)
# on a fresh copy of content/ (the game may write beside its data), each in its own Xvfb display with a fresh data
# folder. For each run it reports:
# - first_frame_s: the seconds from exec to the first frame presented on screen (a preloaded counter of the game's
#   presents, bench/FrameCounter.c, notes the moment; nothing in the game is changed for it);
# - built_s, menu_s: the seconds from the program's start to "All screens are built" and to "The main menu shows",
#   as the game's log states them;
# - menu_fps, menu_cpu_pct: the frame rate and the CPU use (all threads; 100 = one core) over IDLE seconds
#   (default 3) at the idle main menu, from a second after it shows;
# - peak_rss_mb: the peak resident memory (VmHWM) at the end of that span.
# Then it ends the game with SIGTERM (a clean, saving end).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/release/main/frostmarrowbay}
runs=${RUNS:-5}
timeout=${TIMEOUT:-60}
idle=${IDLE:-3}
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
cc -O2 -shared -fPIC -o "$work/frame_counter.so" "$root/bench/FrameCounter.c" -ldl
ticks_per_second=$(getconf CLK_TCK)

# User plus system CPU ticks of a process, all its threads (fields 14 and 15 of /proc/PID/stat, counted after the
# command name, which may hold blanks).
cpu_ticks() { sed -E 's/.*\) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# The frame counter's file: the wall-clock second of the first frame and the frames so far.
frames_in() { awk '{print $2}' "$1"; }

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

printf "%-4s %14s %10s %10s %10s %13s %12s\n" run first_frame_s built_s menu_s menu_fps menu_cpu_pct peak_rss_mb
for run in $(seq "$runs"); do
    start_display
    dir="$work/run$run"
    mkdir -p "$dir/appdata"
    cp -r "$root/content" "$dir/game"
    (cd "$dir/game" && echo "$EPOCHREALTIME" >"$dir/exec_time" &&
        DISPLAY=$display XDG_DATA_HOME="$dir/appdata" HOME="$dir" LD_PRELOAD="$work/frame_counter.so" \
        FM_FRAME_COUNTER_FILE="$dir/frames" exec "$binary" 2>"$dir/log") &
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
    first_frame=$(awk -v exec_time="$(cat "$dir/exec_time")" '{printf "%.3f", $1 - exec_time}' "$dir/frames")
    sleep 1
    frames0=$(frames_in "$dir/frames")
    ticks0=$(cpu_ticks "$game_pid")
    start=$EPOCHREALTIME
    sleep "$idle"
    frames1=$(frames_in "$dir/frames")
    ticks1=$(cpu_ticks "$game_pid")
    elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {print b - a}')
    rss_kb=$(awk '/VmHWM/ {print $2}' "/proc/$game_pid/status")
    printf "%-4s %14s %10s %10s %10.1f %13.1f %12.1f\n" "$run" "$first_frame" \
        "$(seconds_in 'All screens are built' "$dir/log")" "$(seconds_in 'The main menu shows' "$dir/log")" \
        "$(awk -v f="$((frames1 - frames0))" -v s="$elapsed" 'BEGIN {print f / s}')" \
        "$(awk -v t="$((ticks1 - ticks0))" -v hz="$ticks_per_second" -v s="$elapsed" 'BEGIN {print 100 * t / hz / s}')" \
        "$(awk -v kb="$rss_kb" 'BEGIN {print kb / 1024}')"
    kill -TERM "$game_pid"
    wait "$game_pid" || true
    game_pid=""
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
