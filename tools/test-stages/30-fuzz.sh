#!/usr/bin/env bash
# libFuzzer targets (clang, with ASan and UBSan) for the two text
# conversions, the road of one click and the exact count of one click under
# a cap on GMP's memory, each run for a bounded time on a
# scratch copy of its saved corpus. Any broken property, crash, leak or
# input slower than the per-input timeout fails the stage. About
# FUZZ_SECONDS (default 45 s) plus the build (clang, warnings as errors).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build="$ROOT/build-fuzz"
seconds="${FUZZ_SECONDS:-45}"
scratch_folder

CXX=clang++ configure_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOMBCALC_FUZZ=ON -DCOMBCALC_WERROR=ON \
  -DCOMBCALC_BUILD_BENCH=OFF
targets=(text_to_integer real_to_text block_road exact_count)
build_targets "$build" "${targets[@]/#/fuzz_}"

# The targets run side by side: each has its FUZZ_SECONDS of wall time, and
# the stage waits for the slowest instead of adding the three up.
run_target() {
  local target="$1" corpus="$scratch/$1"
  mkdir -p "$corpus"
  cp "$ROOT/fuzz/corpus/$target/"* "$corpus/"
  (cd "$scratch" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$scratch/$target-" "$corpus") \
    >"$scratch/$target.log" 2>&1
}
echo "--- ${targets[*]/#/fuzz_} side by side for ${seconds} s"
pids=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
done
failed=""
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if ! wait "${pids[$i]}"; then
    tail -n 60 "$scratch/$target.log"
    failed+=" fuzz_$target"
  else
    grep -E '^Done [0-9]+ runs' "$scratch/$target.log" | sed "s/^/fuzz_$target: /" || tail -n 5 "$scratch/$target.log"
  fi
done
[[ -z "$failed" ]] || fail "${failed# } failed; the inputs are in the logs above"
echo "30-fuzz: all targets ran clean"
