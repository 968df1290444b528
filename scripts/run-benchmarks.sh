#!/usr/bin/env bash
# Runs every benchmark program of the optimised tree (its bench/ folder, the first argument), then the whole game's
# start-up (bench/startup.sh). Benchmarks measure, they do not pass or fail; but a program that crashes or ends with
# an error must not hide the rest: each runs to its end whatever the one before did, and the closing line names
# those that failed (the exit status is then 1).
set -uo pipefail
bench=${1:?"usage: $0 BUILD/bench"}
failed=()
programs=("$bench"/bench_*)
[ -x "${programs[0]}" ] || { echo "No benchmark programs in $bench (an optimised build makes them)" >&2; exit 1; }
for b in "${programs[@]}"; do
    [ -x "$b" ] || continue
    echo "=== $(basename "$b")"
    "$b" || failed+=("$(basename "$b") (exit $?)")
done
# The whole game: start to main menu, main menu to the first location, a full location's frames and memory.
echo "=== startup.sh"
"$(dirname "$0")/../bench/startup.sh" "$(cd "$bench/.." && pwd)/main/frostmarrowbay" || failed+=("startup.sh (exit $?)")
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}" >&2
    exit 1
fi
