#!/usr/bin/env bash
# Runs every benchmark program; benchmarks measure, they do not pass or fail.
set -euo pipefail
for b in "$1"/bench_*; do
  [ -x "$b" ] && "$b"
done
# The whole game: start to main menu, main menu to the first location, memory in the level (bench/startup.sh).
"$(dirname "$0")/../bench/startup.sh" "$(cd "$1/.." && pwd)/main/frostmarrowbay"
