#!/usr/bin/env bash
# The test launcher runs a program once more only when LeakSanitizer's tracer crashed at its exit.
set -uo pipefail
launcher=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() { # <what> <expected code> <actual code>
  if [ "$2" != "$3" ]; then echo "FAILED: $1: exit code $3, expected $2"; failures=$((failures + 1)); fi
}
crash='echo "Tracer caught signal 11: addr=0x3330" >&2; echo "==1==LeakSanitizer has encountered a fatal error." >&2'

# A tracer crash on the first run only: the second run's result counts, and the program ran twice.
"$launcher" bash -c "echo run >> '$work/runs'; [ -f '$work/once' ] && exit 0; touch '$work/once'; $crash; exit 1" 2>/dev/null
expect "crash then pass" 0 $?
expect "runs after one crash" 2 "$(wc -l < "$work/runs")"

# A crash every time: still a failure after the second run, and never a third.
rm -f "$work/runs"
"$launcher" bash -c "echo run >> '$work/runs'; $crash; exit 1" 2>/dev/null
expect "crash twice" 1 $?
expect "runs after two crashes" 2 "$(wc -l < "$work/runs")"

# Any other failure, and a leak report, are the program's result at once.
rm -f "$work/runs"
"$launcher" bash -c "echo run >> '$work/runs'; echo 'ERROR: LeakSanitizer: detected memory leaks' >&2; exit 23" 2>/dev/null
expect "leak report" 23 $?
expect "runs after a leak report" 1 "$(wc -l < "$work/runs")"

# The program's output passes through unchanged.
expect "output" "hello" "$("$launcher" bash -c 'echo hello')"
exit $((failures > 0))
