#!/usr/bin/env bash
# clang-tidy (checks in .clang-tidy, every finding an error) and cppcheck
# (warning, performance and portability checks; suppressions in
# tools/cppcheck-suppressions.txt) over the project's own sources: engine, exact,
# window, tools, tests, fuzz targets, benchmarks and main.cpp, from a
# compilation database that needs no build. About 3 minutes on two cores.
set -euo pipefail
build="$ROOT/build-analysis"
cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DCOMBCALC_BUILD_BENCH=ON -DCOMBCALC_TEST_SIZE=large >/dev/null

# One entry per source file of the project's own; the generated Qt sources
# (moc, rcc) in the build tree are not ours and do not exist before a build.
database="$build/analysis"
mkdir -p "$database"
python3 - "$ROOT" "$build/compile_commands.json" "$database/compile_commands.json" <<'PY'
import json, os, sys
root, source, target = sys.argv[1], sys.argv[2], sys.argv[3]
own = ("engine", "exact", "window", "tools", "tests", "fuzz", "bench")
seen, entries = set(), []
for entry in json.load(open(source)):
    path = os.path.relpath(entry["file"], root)
    if path in seen or not (path == "main.cpp" or path.split(os.sep)[0] in own):
        continue
    seen.add(path)
    entries.append(entry)
json.dump(entries, open(target, "w"), indent=1)
print(f"{len(entries)} source files to analyse")
PY

echo "--- clang-tidy (silent until it ends: about two minutes on two cores)"
root_pattern="$(printf '%s' "$ROOT" | sed 's/[.[\*^$()+?{|]/\\&/g')"
run-clang-tidy-14 -p "$database" -quiet -j "$JOBS" \
  -header-filter "^$root_pattern/(engine|exact|window|tools|tests|fuzz|bench)/" \
  "^$root_pattern/(engine|exact|window|tools|tests|fuzz|bench)/|^$root_pattern/main\.cpp$" \
  >"$build/clang-tidy.log" 2>&1 || {
  grep -E -A4 '(warning|error):' "$build/clang-tidy.log" | grep -v '^clang-tidy-14 ' | head -n 200
  echo "40-static-analysis: clang-tidy findings (full log: $build/clang-tidy.log)" >&2
  exit 1
}

echo "--- cppcheck (silent until it ends)"
cppcheck --project="$database/compile_commands.json" --std=c++20 --library=qt --library=googletest \
  --enable=warning,performance,portability --inline-suppr \
  --suppressions-list="$ROOT/tools/cppcheck-suppressions.txt" \
  --error-exitcode=1 --quiet -j "$JOBS" \
  --template='{file}:{line}: {severity}: {message} [{id}]'
echo "40-static-analysis: clang-tidy and cppcheck are clean"
