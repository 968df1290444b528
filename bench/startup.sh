#!/bin/bash
# Start-up of the whole game, the way to its first location, and a full location: RUNS (default 3) runs of the game
# binary (default the release build of `make run`) on a fresh copy of content/ (the game may write beside its data),
# each in its own Xvfb display with a fresh data folder. Each run starts the game twice:
# - to the main menu with a player of its own (the FROSTMARROWBAY_PLAYER hook: the menu is ready to play):
#   first_frame_s, the seconds from exec to the first frame on screen (a preloaded counter, bench/FrameCounter.c,
#   notes the moment; nothing in the game is changed for it); menu_s, the seconds from the program's start to
#   "The main menu shows" as the log states them, less the splash logo's own time (its motions' lengths in the
#   content); menu_fps, menu_cpu_pct, the frame rate and the CPU use (all threads; 100 = one core) over IDLE seconds
#   (default 3) at the idle menu, from a second after it shows; level1_s, the seconds from the first click on Play
#   to "The level "location1" shows", driven through the window as a player goes: Play and then the location where
#   the game's log says they are, each click repeated until the log line of the state it leads to appears;
# - straight into LEVEL (default location6, with the buildings its settings place; the FROSTMARROWBAY_OPEN_LEVEL
#   hook), its goals window closed where the log says its button is: level_fps, level_cpu_pct and level_ms, the CPU
#   milliseconds one frame costs (the game draws without vsync, so the rate says little), over IDLE seconds from a
#   second after the window closed; level_rss_mb and peak_rss_mb, the resident memory then and its peak (VmHWM).
# The game ends with SIGTERM (a clean, saving end; SIGKILL after TIMEOUT seconds). Without an answering sound device
# the game runs on OpenAL's null device (ALSOFT_DRIVERS=null), so no box about the missing device covers the menu.
# Every wait is bounded by TIMEOUT (default 60) seconds; a step that fails leaves "-" in its columns, says why on
# stderr with the log's end, and the runs go on. The table always closes with the medians and the goals.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$root/build/release/main/frostmarrowbay}
runs=${RUNS:-3}
timeout=${TIMEOUT:-60}
idle=${IDLE:-3}
level_name=${LEVEL:-location6}
[ -x "$binary" ] || { echo "No game binary at $binary (make build-run)" >&2; exit 1; }
for tool in Xvfb xdotool cc; do
    command -v "$tool" >/dev/null || { echo "startup.sh needs $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -shared -fPIC -o "$work/frame_counter.so" "$root/bench/FrameCounter.c" -ldl ||
    { echo "The frame counter does not build" >&2; exit 1; }
ticks_per_second=$(getconf CLK_TCK)

# A playback device answers: an ALSA playback node, or a PulseAudio or PipeWire server of this user.
sound_device_answers() {
    compgen -G '/dev/snd/pcmC*D*p' >/dev/null && return 0
    local runtime=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}
    [ -S "$runtime/pulse/native" ] || [ -S "$runtime/pipewire-0" ]
}
if [ -z "${ALSOFT_DRIVERS:-}" ] && ! sound_device_answers; then
    export ALSOFT_DRIVERS=null
    echo "No sound device answers: the game plays on OpenAL's null device (ALSOFT_DRIVERS=null)" >&2
fi

# The splash logo's own time: the lengths of its motions (appear, working, disappear) in the content.
splash_s=$(grep -o 'length="[0-9.]*"' "$root/content/data/scenes/corvex_logo.rscene" |
    awk -F'"' '{s += $2} END {printf "%.3f", s}')

# User plus system CPU ticks of a process, all its threads (fields 14 and 15 of /proc/PID/stat, counted after the
# command name, which may hold blanks).
cpu_ticks() { sed -E 's/.*\) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# A field of the frame counter's file: 1 the wall-clock second of the first frame, 2 of the first OpenGL frame,
# 3 the OpenGL frames so far.
frames_field() { awk -v f="$2" '{print $f}' "$1" 2>/dev/null; }
# Megabytes of a memory line of /proc/PID/status (VmRSS, VmHWM).
memory_mb() { awk -v key="$2:" '$1 == key {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", b - a}'; }
# The seconds a log line states ("... 0.842 s after the start").
seconds_in() { grep -m1 "$1" "$log" | sed -E 's/.* ([0-9.]+) s after the start.*/\1/'; }
# The point "(x, y)" of the logical screen (y up) right after MARKER in the last log line holding it, as "x y".
point_after() { grep -F "$1" "$log" | tail -1 | sed -nE "s/.*$2\(([-0-9.]+), ([-0-9.]+)\).*/\1 \2/p"; }

failures=0
problem() {
    failures=$((failures + 1))
    echo "run $run: $1; the log ends:" >&2
    tail -n 15 "$log" >&2
}

# Waits until the game's log holds TEXT; false after TIMEOUT seconds or once the game has ended.
wait_for_log() {
    local deadline=$((SECONDS + timeout))
    until grep -qF "$1" "$log" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] && kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.02
    done
}

# Clicks the logical screen's point X Y (1024 by 768, y up) in the game's window.
click_at() {
    local window
    window=$(DISPLAY=$display timeout 10 xdotool search --name '^Frostmarrowbay$' | head -1)
    [ -n "$window" ] || return 0
    eval "$(DISPLAY=$display timeout 10 xdotool getwindowgeometry --shell "$window")"
    DISPLAY=$display timeout 10 xdotool mousemove --window "$window" \
        "$(awk -v x="$1" -v w="$WIDTH" 'BEGIN {printf "%d", x * w / 1024}')" \
        "$(awk -v y="$2" -v h="$HEIGHT" 'BEGIN {printf "%d", (768 - y) * h / 768}')" click 1 >/dev/null 2>&1
}

# Clicks the point until the log holds TEXT, half a second a try; false after TIMEOUT seconds or once the game
# has ended.
click_until_log() {
    local x=$1 y=$2 text=$3 deadline=$((SECONDS + timeout))
    until grep -qF "$text" "$log"; do
        [ $SECONDS -lt $deadline ] && kill -0 "$game_pid" 2>/dev/null || return 1
        click_at "$x" "$y"
        for _ in $(seq 25); do grep -qF "$text" "$log" && return 0; sleep 0.02; done
    done
}

# Frame rate, CPU use and CPU milliseconds a frame over IDLE seconds, as "fps pct ms".
measure_frames() {
    local frames0 ticks0 start frames1 ticks1 elapsed
    frames0=$(frames_field "$frames_file" 3)
    ticks0=$(cpu_ticks "$game_pid")
    start=$EPOCHREALTIME
    sleep "$idle"
    frames1=$(frames_field "$frames_file" 3)
    ticks1=$(cpu_ticks "$game_pid")
    elapsed=$(seconds_between "$start" "$EPOCHREALTIME")
    awk -v f="$((frames1 - frames0))" -v t="$((ticks1 - ticks0))" -v hz="$ticks_per_second" -v s="$elapsed" \
        'BEGIN {printf "%.1f %.1f %s", f / s, 100 * t / hz / s, (f > 0 ? sprintf("%.2f", 1000 * t / hz / f) : "-")}'
}

# Sets display and xvfb_pid (run in this shell: Xvfb must not hold a command substitution's output open).
start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
    display=":$(cat "$work/display" 2>/dev/null)"
}

# Starts the game on a fresh copy of the content with the hook given ("NAME=value"); sets game_pid, log,
# frames_file and exec_time.
start_game() {
    local dir=$work/run$run/$1
    log=$dir/log
    frames_file=$dir/frames
    mkdir -p "$dir/appdata"
    cp -r "$root/content" "$dir/game"
    exec_time=$EPOCHREALTIME
    (cd "$dir/game" && exec env DISPLAY="$display" XDG_DATA_HOME="$dir/appdata" HOME="$dir" "$2" \
        LD_PRELOAD="$work/frame_counter.so" FM_FRAME_COUNTER_FILE="$frames_file" "$binary" 2>"$log") &
    game_pid=$!
}

end_game() {
    kill -TERM "$game_pid" 2>/dev/null
    for _ in $(seq $((timeout * 10))); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
}

# The main menu run: first_frame, menu, menu_fps, menu_cpu, level1.
menu_run() {
    start_game menu FROSTMARROWBAY_PLAYER=1
    if ! wait_for_log "The main menu shows"; then
        problem "waited for the main menu"
        return
    fi
    local first shown
    first=$(frames_field "$frames_file" 1)
    [ -n "$first" ] && first_frame=$(seconds_between "$exec_time" "$first")
    shown=$(seconds_in 'The main menu shows')
    [ -n "$shown" ] && menu=$(awk -v s="$shown" -v logo="$splash_s" 'BEGIN {printf "%.3f", s - logo}')
    sleep 1
    read -r menu_fps menu_cpu _ <<<"$(measure_frames)"
    local play location start
    play=$(point_after "The main menu's play button is at" "is at ")
    [ -n "$play" ] || { problem "the log names no play button"; return; }
    start=$EPOCHREALTIME
    # shellcheck disable=SC2086 # the point is two words
    click_until_log $play "The level map opens" || { problem "waited for the level map"; return; }
    location=$(point_after "The level map opens" '"location1" \(result [0-9]+\) at ')
    [ -n "$location" ] || { problem "the map does not open location1"; return; }
    # shellcheck disable=SC2086
    click_until_log $location 'The location "location1" starts' || { problem "waited for location1 to start"; return; }
    wait_for_log 'The level "location1" shows' || { problem "waited for location1 to show"; return; }
    level1=$(seconds_between "$start" "$EPOCHREALTIME")
}

# The full location's run: level_fps, level_cpu, level_ms, rss, peak.
level_run() {
    start_game level "FROSTMARROWBAY_OPEN_LEVEL=$level_name"
    wait_for_log "The level \"$level_name\" shows" || { problem "waited for $level_name"; return; }
    if wait_for_log "The goals window shows"; then
        local ok
        ok=$(point_after "The goals window shows" "its button at ")
        # shellcheck disable=SC2086
        if [ -z "$ok" ] || ! click_until_log $ok "The goals window closes"; then
            problem "the goals window stays"
        fi
    fi
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || { problem "the game ended in $level_name"; return; }
    read -r level_fps level_cpu level_ms <<<"$(measure_frames)"
    rss=$(memory_mb "$game_pid" VmRSS)
    peak=$(memory_mb "$game_pid" VmHWM)
    [ -n "$rss" ] || { rss=- peak=-; problem "the game ended while measured"; }
}

columns="%-6s %13s %7s %9s %12s %9s %9s %13s %8s %12s %11s\n"
printf "$columns" run first_frame_s menu_s menu_fps menu_cpu_pct level1_s level_fps level_cpu_pct level_ms \
    level_rss_mb peak_rss_mb
echo "(menu_s is less the splash logo's ${splash_s} s; the level columns are $level_name's)"
for run in $(seq "$runs"); do
    first_frame=- menu=- menu_fps=- menu_cpu=- level1=- level_fps=- level_cpu=- level_ms=- rss=- peak=-
    log=/dev/null
    start_display
    if [ "$display" = ":" ]; then
        problem "Xvfb did not start"
    else
        menu_run
        [ -n "$game_pid" ] && end_game
        level_run
        [ -n "$game_pid" ] && end_game
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    printf "$columns" "$run" "$first_frame" "$menu" "$menu_fps" "$menu_cpu" "$level1" "$level_fps" "$level_cpu" \
        "$level_ms" "$rss" "$peak" | tee -a "$work/table"
done
# The median of each column over the runs that measured it (the middle value, or the mean of the two middle ones).
medians=(median)
for column in $(seq 2 11); do
    medians+=("$(awk -v c="$column" '$c != "-" {print $c}' "$work/table" | sort -g |
        awk '{v[NR] = $1} END {if (NR == 0) print "-"; else printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')")
done
printf "$columns" "${medians[@]}"
verdict() { awk -v v="$1" -v g="$2" 'BEGIN {print v == "-" ? "not measured" : (v <= g ? "met" : "missed")}'; }
echo "goals: first_frame_s <= 0.5 $(verdict "${medians[1]}" 0.5); menu_s <= 0.5 $(verdict "${medians[2]}" 0.5);" \
    "level_rss_mb <= 160 $(verdict "${medians[9]}" 160)"
[ "$failures" -eq 0 ] || { echo "$failures step(s) failed; see above" >&2; exit 1; }
