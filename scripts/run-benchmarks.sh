#!/usr/bin/env bash
# Runs every benchmark program; benchmarks measure, they do not pass or fail.
set -euo pipefail
for b in "$1"/bench_*; do
  [ -x "$b" ] && "$b"
done
