#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UBSan) in build-fuzz/
# and runs every target for SECONDS each (default 60), starting from the seed corpus that
# tna-fuzz-seeds writes; the corpus grows in build-fuzz/fuzz-corpus/ from run to run.
# Prints a table (target, executions, coverage, findings) and keeps it in
# build-fuzz/fuzz-table.md; inputs that crash are kept in build-fuzz/fuzz-findings/.
# Exits non-zero when any target had a finding.
# usage: scripts/fuzz.sh [SECONDS]   (TINTONIA_FUZZ_DIR: build folder, TINTONIA_JOBS: build jobs,
#        TINTONIA_FUZZ_PARALLEL: how many targets fuzz at the same time, default 1,
#        TINTONIA_FUZZ_ONLY: a pattern; only targets whose name matches it run)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=${TINTONIA_FUZZ_DIR:-$top/build-fuzz}
jobs=${TINTONIA_JOBS:-2}
parallel=${TINTONIA_FUZZ_PARALLEL:-1}
only=${TINTONIA_FUZZ_ONLY:-}

"$top/scripts/install-deps.sh" --fuzz
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithAsserts -DTINTONIA_FUZZ=ON -DTINTONIA_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$jobs" --target fuzzers tna-fuzz-seeds

seeds=$build/fuzz-seeds
rm -rf "$seeds"
"$build/bin/tna-fuzz-seeds" "$seeds" "$build/bin/SetUp" >/dev/null
# Real encoder output for the MPEG targets when lame is there.
if command -v lame >/dev/null && [ -f "$seeds/WaveFileReaderFuzzer/pcm16-stereo.wav" ]; then
  python3 - "$seeds/tone.wav" <<'PY'
import math, struct, sys
rate, n = 22050, 22050 // 2
frames = b''.join(struct.pack('<hh', int(9000 * math.sin(i * 0.05)), int(7000 * math.sin(i * 0.13))) for i in range(n))
head = b'RIFF' + struct.pack('<I', 36 + len(frames)) + b'WAVEfmt ' + struct.pack('<IHHIIHH', 16, 1, 2, rate, rate * 4, 4, 16)
open(sys.argv[1], 'wb').write(head + b'data' + struct.pack('<I', len(frames)) + frames)
PY
  lame --quiet -b 64 "$seeds/tone.wav" "$seeds/MpegDecodeFuzzer/lame-cbr.mp3" || true
  lame --quiet -V 6 "$seeds/tone.wav" "$seeds/MpegDecodeFuzzer/lame-vbr.mp3" || true
  lame --quiet -m m -b 32 --resample 16 "$seeds/tone.wav" "$seeds/MpegDecodeFuzzer/lame-mpeg2.mp3" || true
  rm -f "$seeds/tone.wav"
fi

findings=$build/fuzz-findings
mkdir -p "$findings" "$build/fuzz-corpus" "$build/fuzz-logs"
table=$build/fuzz-table.md
{
  echo "| target | seconds | executions | coverage | findings |"
  echo "|---|---:|---:|---:|---:|"
} >"$table"
# One target: fuzz it for the given time and leave its table row in fuzz-logs/NAME.row.
fuzz_one() {
  local entry=$1 name fuzzer corpus log before after found runs cov
  name=$(basename "$entry")
  fuzzer=$(head -n1 "$entry")
  corpus=$build/fuzz-corpus/$name
  mkdir -p "$corpus" "$seeds/$name"
  log=$build/fuzz-logs/$name.log
  before=$(find "$findings" -name "$name-*" | wc -l)
  echo "fuzzing $name for $seconds s" >&2
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "$corpus" "$seeds/$name" >"$log" 2>&1 || true
  after=$(find "$findings" -name "$name-*" | wc -l)
  found=$((after - before))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | sed 's/cov: //')
  echo "| $name | $seconds | ${runs:-?} | ${cov:-?} | $found |" >"$build/fuzz-logs/$name.row"
}

names=()
for entry in "$build"/fuzzers/*; do
  name=$(basename "$entry")
  if [ -n "$only" ] && [[ ! $name =~ $only ]]; then continue; fi
  names+=("$name")
  rm -f "$build/fuzz-logs/$name.row"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  fuzz_one "$entry" &
done
wait
total=0
for name in "${names[@]}"; do
  row=$(cat "$build/fuzz-logs/$name.row")
  echo "$row" >>"$table"
  found=$(echo "$row" | awk -F'|' '{gsub(/ /, "", $6); print $6}')
  total=$((total + found))
done
cat "$table"
if [ "$total" -ne 0 ]; then
  echo "fuzz.sh: $total finding(s), inputs in $findings, logs in $build/fuzz-logs" >&2
  exit 1
fi
