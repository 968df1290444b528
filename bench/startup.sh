#!/bin/bash
# Start-up of the whole game and the way to its first location: RUNS (default 5) runs of the game binary (default
# the release build of `make run`) on a fresh copy of content/ (the game may write beside its data), each in its own
# Xvfb display with a fresh data folder and a player of its own (the FROSTMARROWBAY_PLAYER hook: the main menu is
# ready to play). For each run it reports:
# - first_frame_s: the seconds from exec to the first frame on screen (a preloaded counter, bench/FrameCounter.c,
#   notes the moment; nothing in the game is changed for it); game_frame_s: the same for the first frame of the
#   OpenGL window the game plays in;
# - built_s, menu_s: the seconds from the program's start to "Loading is done" and to "The main menu shows", as the
#   game's log states them;
# - menu_fps, menu_cpu_pct: the frame rate and the CPU use (all threads; 100 = one core) over IDLE seconds
#   (default 3) at the idle main menu, from a second after it shows;
# - level_s: the seconds from the first input at the main menu to "The level "location1" shows", driven through the
#   window as a player goes (Enter answers the box about a missing sound device, Play opens the map, a click on the
#   first location opens it; each input is repeated until the log line of the state it leads to appears);
# - level_rss_mb, peak_rss_mb: the resident memory a second after the level shows and the peak (VmHWM) by then.
# Then it ends the game with SIGTERM (a clean, saving end). The last line holds the medians of the runs.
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
# A field of the frame counter's file: 1 the wall-clock second of the first frame, 2 of the first OpenGL frame,
# 3 the OpenGL frames so far.
frames_field() { awk -v f="$2" '{print $f}' "$1"; }
# Megabytes of a memory line of /proc/PID/status (VmRSS, VmHWM).
memory_mb() { awk -v key="$2:" '$1 == key {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", b - a}'; }

# The seconds a log line states ("... 0.842 s after the start").
seconds_in() { grep -m1 "$1" "$2" | sed -E 's/.* ([0-9.]+) s after the start.*/\1/'; }

fail() {
    echo "run $run: $1 (log in $log)" >&2
    cat "$log" >&2
    exit 1
}

# Waits until the game's log holds TEXT; fails the run after TIMEOUT seconds or when the game ended.
wait_for_log() {
    local waited=0
    until grep -qF "$1" "$log" 2>/dev/null; do
        sleep 0.02
        waited=$((waited + 1))
        [ $waited -le $((timeout * 50)) ] && kill -0 "$game_pid" 2>/dev/null || fail "waited for \"$1\""
    done
}

# Repeats an input (a function name) until the log holds TEXT, giving each try half a second.
repeat_until_log() {
    local text=$1 input=$2 tries=0
    until grep -qF "$text" "$log"; do
        tries=$((tries + 1))
        [ $tries -le $((timeout * 2)) ] && kill -0 "$game_pid" 2>/dev/null || fail "waited for \"$text\""
        "$input"
        for _ in $(seq 25); do grep -qF "$text" "$log" && return; sleep 0.02; done
    done
}

# The game's window (its title once the texts are read) and its size, for clicks given in the logical screen.
find_window() {
    window=$(DISPLAY=$display xdotool search --name '^Frostmarrowbay$' | head -1)
    [ -n "$window" ] || fail "no window titled Frostmarrowbay"
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
    window_width=$WIDTH
    window_height=$HEIGHT
}
# Clicks the point X, Y of the logical screen (1024 by 768, y down).
click_at() {
    DISPLAY=$display xdotool mousemove --window "$window" $(($1 * window_width / 1024)) \
        $(($2 * window_height / 768)) click 1 || true
}
play() {
    DISPLAY=$display xdotool mousemove --window "$window" 5 5 key Return || true
    click_at 512 348
}
first_location() { click_at 180 538; }

# Sets display and xvfb_pid (run in this shell: Xvfb must not hold a command substitution's output open).
start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    display=":$(cat "$work/display")"
}

columns="%-4s %14s %13s %8s %8s %9s %13s %8s %13s %12s\n"
printf "$columns" run first_frame_s game_frame_s built_s menu_s menu_fps menu_cpu_pct level_s level_rss_mb \
    peak_rss_mb
for run in $(seq "$runs"); do
    start_display
    dir="$work/run$run"
    log="$dir/log"
    mkdir -p "$dir/appdata"
    cp -r "$root/content" "$dir/game"
    (cd "$dir/game" && echo "$EPOCHREALTIME" >"$dir/exec_time" &&
        DISPLAY=$display XDG_DATA_HOME="$dir/appdata" HOME="$dir" FROSTMARROWBAY_PLAYER=1 \
        LD_PRELOAD="$work/frame_counter.so" FM_FRAME_COUNTER_FILE="$dir/frames" exec "$binary" 2>"$log") &
    game_pid=$!
    wait_for_log "The main menu shows"
    exec_time=$(cat "$dir/exec_time")
    first_frame=$(seconds_between "$exec_time" "$(frames_field "$dir/frames" 1)")
    game_frame=$(seconds_between "$exec_time" "$(frames_field "$dir/frames" 2)")
    sleep 1
    frames0=$(frames_field "$dir/frames" 3)
    ticks0=$(cpu_ticks "$game_pid")
    start=$EPOCHREALTIME
    sleep "$idle"
    frames1=$(frames_field "$dir/frames" 3)
    ticks1=$(cpu_ticks "$game_pid")
    end=$EPOCHREALTIME
    elapsed=$(seconds_between "$start" "$end")

    find_window
    repeat_until_log "The level map shows" play
    repeat_until_log 'The location "location1" starts' first_location
    wait_for_log 'The level "location1" shows'
    level=$(seconds_between "$end" "$EPOCHREALTIME")
    sleep 1
    printf "$columns" "$run" "$first_frame" "$game_frame" \
        "$(seconds_in 'Loading is done' "$log")" "$(seconds_in 'The main menu shows' "$log")" \
        "$(awk -v f="$((frames1 - frames0))" -v s="$elapsed" 'BEGIN {printf "%.1f", f / s}')" \
        "$(awk -v t="$((ticks1 - ticks0))" -v hz="$ticks_per_second" -v s="$elapsed" \
            'BEGIN {printf "%.1f", 100 * t / hz / s}')" \
        "$level" "$(memory_mb "$game_pid" VmRSS)" "$(memory_mb "$game_pid" VmHWM)" | tee -a "$work/table"
    kill -TERM "$game_pid"
    wait "$game_pid" || true
    game_pid=""
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
# The median of each column over the runs (the middle value, or the mean of the two middle ones).
medians=(median)
for column in $(seq 2 10); do
    medians+=("$(awk -v c="$column" '{print $c}' "$work/table" | sort -g |
        awk '{v[NR] = $1} END {printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')")
done
printf "$columns" "${medians[@]}"
