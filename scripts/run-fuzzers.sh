#!/usr/bin/env bash
# Runs every built fuzz target for a few seconds on its seed corpus (fuzz/corpus/<target>/), several at a time.
#   run-fuzzers.sh <folder of fuzz_* programs> <seconds each> [targets at a time]
set -euo pipefail
dir=$1 seconds=$2 jobs=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
export root seconds

run_one() {
  local target=$1 name work
  name=$(basename "$target")
  work=$(mktemp -d)
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$work/"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" 2>"$work.log"; then
    echo "== $name failed"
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
