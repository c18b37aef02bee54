#!/usr/bin/env bash
# Renders the metafile reference drawings and the sample drawing with the
# current code into tests/data/metafile-reference/ (one PNG per file, at its
# own size) and records the size and fingerprint of each conversion there.
# MetaReferenceTest compares later renders and conversions against these.
# Usage: scripts/metafile-references.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build}
out=$top/tests/data/metafile-reference
nice ninja -C "$build" -j2 tna-meta-references tintonia-cli SetupPreviewDrawing
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/tna-meta-references" "$work" "$build/bin/SetUp/Preview_Samples/Harbour.wmf"
rm -rf "$out"
mkdir -p "$out"
cp "$work/conversions.txt" "$out/"
for f in "$work"/*.wmf "$work"/*.emf; do
    "$build/bin/tintonia-cli" render "$f" "$out/$(basename "$f").png"
done
ls "$out"
