#!/usr/bin/env bash
# Writes every emitter description in content/emitters/ (NAME.xml) to content/data/emitters/NAME.emitter with the
# emitter writer. Usage: scripts/make-emitters.sh [EMITTER_WRITER] (default: the tool of the test build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
writer=${1:-$root/build/test/tools/emitter_writer/emitter_writer}
mkdir -p "$root/content/data/emitters"
for description in "$root"/content/emitters/*.xml; do
  name=$(basename "$description" .xml)
  "$writer" "$description" "$root/content/data/emitters/$name.emitter"
  echo "emitters: $name.emitter"
done
