#!/usr/bin/env bash
# Runs every built fuzz target for a few seconds on a copy of its seed corpus (fuzz/corpus/<target>/), several at a
# time. Each run starts from a fixed seed (FUZZ_SEED, 1 unless given), so that a run is repeatable and a slower
# machine tries a prefix of the inputs a faster one tries; give another seed to explore further.
#   run-fuzzers.sh <folder of fuzz_* programs> <seconds each> [targets at a time]
set -euo pipefail
dir=$1 seconds=$2 jobs=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
seed=${FUZZ_SEED:-1}
export root seconds seed

run_one() {
  local target=$1 name work
  name=$(basename "$target")
  work=$(mktemp -d)
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$work/"
  if ! "$target" -seed="$seed" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$work.input-" "$work" 2>"$work.log"; then
    echo "== $name failed (seed $seed); the input is $work.input-*"
    tail -60 "$work.log"
    return 1
  fi
  echo "== $name (${seconds}s) clean"
  rm -rf "$work" "$work.log"
}
export -f run_one

targets=()
for target in "$dir"/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets in $dir"; exit 1; }
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
echo "fuzz: ${#targets[@]} targets ran clean"
