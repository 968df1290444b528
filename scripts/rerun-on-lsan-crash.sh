#!/usr/bin/env bash
# Runs a test program (CTest's launcher for every test program) and runs it once more when, and only when, it failed
# because LeakSanitizer's own stop-the-world tracer crashed at exit ("Tracer caught signal"): an intermittent fault
# of the sanitizer runtime under heavy load, reported after every case has passed and before any leak is looked
# for. The second run checks for leaks again; any other failure is the program's result as it is.
#   rerun-on-lsan-crash.sh <program> [arguments...]
set -uo pipefail
err=$(mktemp)
trap 'rm -f "$err"' EXIT
for attempt in 1 2; do
  # The program's errors pass through tee to our own; its output goes straight through.
  { "$@" 2>&1 1>&3 3>&- | tee "$err" >&2; } 3>&1
  rc=${PIPESTATUS[0]}
  if [ $rc -eq 0 ] || ! grep -q "^Tracer caught signal" "$err" ||
     ! grep -q "LeakSanitizer has encountered a fatal error" "$err"; then
    exit $rc
  fi
  [ $attempt = 1 ] && echo "LeakSanitizer's tracer crashed at exit (a fault of the sanitizer runtime): running once more" >&2
done
exit $rc
