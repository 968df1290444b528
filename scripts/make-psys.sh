#!/usr/bin/env bash
# Writes every particle effect description in content/psys/ (NAME.xml) to content/data/particles/NAME.psys with the
# psys writer. Usage: scripts/make-psys.sh [PSYS_WRITER] (default: the tool of the test build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
writer=${1:-$root/build/test/tools/psys_writer/psys_writer}
mkdir -p "$root/content/data/particles"
for description in "$root"/content/psys/*.xml; do
  name=$(basename "$description" .xml)
  "$writer" "$description" "$root/content/data/particles/$name.psys"
  echo "particles: $name.psys"
done
