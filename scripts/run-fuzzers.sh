#!/usr/bin/env bash
# Runs every fuzz harness of fuzz/ for SECONDS (default 30), all at once, each on a scratch
# copy of its seed corpus (fuzz/corpus/NAME/) and with its dictionary (fuzz/NAME.dict), so
# the repository is never written to.
# Needs a build with RIDGELINE_FUZZ=ON (the clang preset).
#
#   scripts/run-fuzzers.sh BUILD_DIR [SECONDS]
#
# Logs, the grown corpora and any crash files stay in BUILD_DIR/fuzz-runs/NAME/. Exits 1
# when a harness crashed, timed out, leaked or ran out of memory, naming the harness and
# the input that did it; rerun that input with `BUILD_DIR/fuzz/fuzz_NAME FILE`.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BUILD_DIR [SECONDS]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-30}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "run-fuzzers: SECONDS must be a whole number above 0, got \"$seconds\"" >&2
  exit 2
fi

# One input may take this long before it counts as a hang (s), and a harness may use this
# much memory (MB): every harness runs at once, so together they stay well inside the
# machine's memory.
timeout_s=20
rss_mb=2048

names=()
for source in "$root"/fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  if [[ ! -x $build/fuzz/fuzz_$name ]]; then
    echo "run-fuzzers: $build/fuzz/fuzz_$name is missing; configure with the clang preset and build" >&2
    exit 2
  fi
  names+=("$name")
done

runs="$build/fuzz-runs"
rm -rf "$runs"
pids=()
for name in "${names[@]}"; do
  binary="$build/fuzz/fuzz_$name"
  dir="$runs/$name"
  mkdir -p "$dir/corpus" "$dir/crashes"
  if [[ -d $root/fuzz/corpus/$name ]]; then
    cp -R "$root/fuzz/corpus/$name/." "$dir/corpus/"
  fi
  # A harness's dictionary (fuzz/NAME.dict) names the words its input is made of.
  dict=()
  if [[ -f $root/fuzz/$name.dict ]]; then
    dict=(-dict="$root/fuzz/$name.dict")
  fi
  (
    cd "$dir"
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
      UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
      exec "$binary" -max_total_time="$seconds" -timeout="$timeout_s" -rss_limit_mb="$rss_mb" \
      -artifact_prefix="$dir/crashes/" -print_final_stats=1 "${dict[@]}" "$dir/corpus" >"$dir/log.txt" 2>&1
  ) &
  pids+=($!)
done
echo "run-fuzzers: ${#names[@]} harnesses for ${seconds} s each, logs in $runs/NAME/log.txt"

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  dir="$runs/$name"
  status=0
  wait "${pids[$i]}" || status=$?
  # Slow inputs are only noted by libFuzzer; everything else it writes is a fault.
  found=$(find "$dir/crashes" -type f ! -name 'slow-unit-*' | sort | head -n 1)
  runs_done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log.txt" | tail -n 1)
  if [[ $status -ne 0 || -n $found ]]; then
    failed=1
    reason=$(grep -m 1 -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|.*ALARM|.*out-of-memory|.*deadly signal)' \
      "$dir/log.txt" || true)
    echo "run-fuzzers: FAILED $name (exit $status): ${found:-no crash file written}"
    echo "    ${reason:-see the log}"
    echo "    log: $dir/log.txt"
  else
    echo "run-fuzzers: ok $name (${runs_done:-?} inputs)"
  fi
done
exit "$failed"
