#!/usr/bin/env bash
# Writes every model description in content/models/ (NAME.xml) to content/data/models/NAME.gscene with the model
# writer. Usage: scripts/make-models.sh [MODEL_WRITER] (default: the tool of the test build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
writer=${1:-$root/build/test/tools/model_writer/model_writer}
mkdir -p "$root/content/data/models"
for description in "$root"/content/models/*.xml; do
  name=$(basename "$description" .xml)
  "$writer" "$description" "$root/content/data/models/$name.gscene"
  echo "models: $name.gscene"
done
