#!/usr/bin/env bash
# clang-format (every C++ file laid out as .clang-format says), clang-tidy
# (checks in .clang-tidy, every finding an error) and cppcheck (warning,
# performance and portability checks; suppressions in
# tools/cppcheck-suppressions.txt) over the project's own sources: engine, exact,
# text, definition, window, cli, web, tools, tests, fuzz targets, benchmarks
# and main.cpp, from a compilation database that needs no build; the web
# edition's C++ with emscripten's headers (tools/install-deps.sh web). About
# 3 minutes on two cores.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build="$ROOT/build-analysis"
mkdir -p "$build"

# The layout first, with a message of its own: it takes a second, and its
# files to reformat say nothing about the analysers' findings. The C++ files
# are the tracked ones; a tree without its Git data (an unpacked archive)
# takes every one outside the build folders.
echo "--- clang-format"
if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git -C "$ROOT" ls-files '*.cpp' '*.h')
else
  mapfile -t sources < <(cd "$ROOT" && find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n' | LC_ALL=C sort)
fi
((${#sources[@]} > 0)) || fail "no C++ files found to check the layout of"
(cd "$ROOT" && clang-format-14 --dry-run --Werror "${sources[@]}") >"$build/clang-format.log" 2>&1 || {
  mapfile -t differing < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$build/clang-format.log" | uniq)
  head -n 40 "$build/clang-format.log"
  printf '  %s\n' "${differing[@]}"
  fail "${#differing[@]} of ${#sources[@]} C++ files differ from .clang-format (clang-format-14 -i FILE... lays them out; full log: $build/clang-format.log)"
}
echo "${#sources[@]} C++ files are laid out as .clang-format says"

cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DCOMBCALC_BUILD_BENCH=ON -DCOMBCALC_TEST_SIZE=large >/dev/null

database="$build/analysis"
mkdir -p "$database"
# The project's own sources only (tools/analysis-database.py), the web
# edition's with the headers of emscripten's sysroot, which lies in its cache.
"$ROOT/tools/install-deps.sh" web
emscripten_include="$(em-config CACHE)/sysroot/include"
python3 "$ROOT/tools/analysis-database.py" "$ROOT" "$build/compile_commands.json" "$database/compile_commands.json" \
  "$emscripten_include"

echo "--- clang-tidy (silent until it ends: about two minutes on two cores)"
root_pattern="$(printf '%s' "$ROOT" | sed 's/[.[\*^$()+?{|]/\\&/g')"
run-clang-tidy-14 -p "$database" -quiet -j "$JOBS" \
  -header-filter "^$root_pattern/(engine|exact|text|definition|window|cli|web|tools|tests|fuzz|bench)/" \
  "^$root_pattern/(engine|exact|text|definition|window|cli|web|tools|tests|fuzz|bench)/|^$root_pattern/main\.cpp$" \
  >"$build/clang-tidy.log" 2>&1 || {
  grep -E -A4 '(warning|error):' "$build/clang-tidy.log" | grep -v '^clang-tidy-14 ' | head -n 200
  fail "clang-tidy findings (full log: $build/clang-tidy.log)"
}

echo "--- cppcheck (silent until it ends)"
cppcheck --project="$database/compile_commands.json" --std=c++20 --library=qt --library=googletest \
  --library="$ROOT/tools/cppcheck-emscripten.cfg" \
  --enable=warning,performance,portability --inline-suppr \
  --suppressions-list="$ROOT/tools/cppcheck-suppressions.txt" \
  --error-exitcode=1 --quiet -j "$JOBS" \
  --template='{file}:{line}: {severity}: {message} [{id}]'
echo "40-static-analysis: the layout, clang-tidy and cppcheck are clean"
