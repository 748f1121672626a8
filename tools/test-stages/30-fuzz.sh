#!/usr/bin/env bash
# libFuzzer targets (clang, with ASan and UBSan) for the two text
# conversions and the road of one click, each run for a bounded time on a
# scratch copy of its saved corpus. Any broken property, crash, leak or
# input slower than the per-input timeout fails the stage. About
# 3 x FUZZ_SECONDS (default 45 s) plus the build (clang, warnings as errors):
# 2 min 40 s on two cores.
set -euo pipefail
build="$ROOT/build-fuzz"
seconds="${FUZZ_SECONDS:-45}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

CXX=clang++ cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOMBCALC_FUZZ=ON -DCOMBCALC_WERROR=ON \
  -DCOMBCALC_BUILD_BENCH=OFF >/dev/null
targets=(text_to_integer real_to_text block_road)
cmake --build "$build" --parallel "$JOBS" --target "${targets[@]/#/fuzz_}" >/dev/null

for target in "${targets[@]}"; do
  corpus="$scratch/$target"
  mkdir -p "$corpus"
  cp "$ROOT/fuzz/corpus/$target/"* "$corpus/"
  log="$scratch/$target.log"
  echo "--- fuzz_$target for ${seconds} s"
  if ! (cd "$scratch" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 "$corpus") >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "30-fuzz: fuzz_$target failed; the input is in the log above" >&2
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log" || tail -n 5 "$log"
done
echo "30-fuzz: all targets ran clean"
