#!/usr/bin/env bash
# Runs the GoogleTest cases that match a filter ("Suite.Case", "Suite.*", "*Archive*") in whichever test programs
# of a build hold them, as CTest would run them (same folder, same environment).
#   run-test.sh <build folder> <filter>
set -euo pipefail
dir=$1 filter=$2
found=0
for program in "$dir"/tests/*/*_tests; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  "$program" --gtest_list_tests --gtest_filter="$filter" 2>/dev/null | grep -q '^  ' || continue
  found=1
  (cd "$(dirname "$program")" && ALSOFT_DRIVERS=null LP_NUM_THREADS=0 "./$(basename "$program")" --gtest_filter="$filter")
done
[ $found = 1 ] || { echo "No test in $dir matches $filter"; exit 1; }
