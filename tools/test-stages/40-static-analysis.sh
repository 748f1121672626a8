#!/usr/bin/env bash
# clang-format (every C++ file laid out as .clang-format says), clang-tidy
# (checks in .clang-tidy, every finding an error) and cppcheck (warning,
# performance and portability checks; suppressions in
# tools/cppcheck-suppressions.txt) over the project's own sources (engine,
# exact, text, definition, window, cli, web, tools, tests, fuzz targets,
# benchmarks and main.cpp), from the main build's compilation database, the
# web edition's C++ with emscripten's headers (tools/install-deps.sh web),
# each file where its cache has not seen it clean (tools/analysis-run.py):
# about 4 minutes on two cores with an empty cache, seconds for a small
# change.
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

# The main build's compilation database (common.sh, which stage 10
# configures the same way) with the project's own sources only
# (tools/analysis-database.py).
configure_main_build
database="$build/analysis"
mkdir -p "$database"
# The web edition's sources with the headers of emscripten's sysroot, which
# lies in its cache.
"$ROOT/tools/install-deps.sh" web
emscripten_include="$(em-config CACHE)/sysroot/include"
python3 "$ROOT/tools/analysis-database.py" "$ROOT" "$main_build/compile_commands.json" \
  "$database/compile_commands.json" "$emscripten_include"

# What the change touched: the files that differ from where it left main
# (origin/main's merge base), or on main itself (a clean clone in CI) from
# the last commit's first parent, uncommitted changes included. The
# analysers take those files and every file including them again, beside
# the files whose key (tools/analysis-run.py) they have not seen clean.
touched="$build/touched"
: >"$touched"
if git -C "$ROOT" rev-parse --verify -q HEAD >/dev/null; then
  base="$(git -C "$ROOT" merge-base HEAD origin/main 2>/dev/null || true)"
  if [[ -z "$base" || "$base" == "$(git -C "$ROOT" rev-parse HEAD)" ]]; then
    base="$(git -C "$ROOT" rev-parse -q --verify HEAD^1 || true)"
  fi
  [[ -z "$base" ]] || git -C "$ROOT" diff --name-only "$base" -- >"$touched"
fi
echo "$(wc -l <"$touched") files touched by the change"
analysis_cache="$COMBCALC_CACHE/analysis"

root_pattern="$(printf '%s' "$ROOT" | sed 's/[.[\*^$()+?{|]/\\&/g')"
own="(engine|exact|text|definition|window|cli|web|tools|tests|fuzz|bench)"
echo "--- clang-tidy"
python3 "$ROOT/tools/analysis-run.py" clang-tidy "$ROOT" "$database/compile_commands.json" \
  "$analysis_cache/clang-tidy" "$JOBS" "$touched" -- \
  clang-tidy-14 -header-filter "^$root_pattern/$own/" ||
  fail "clang-tidy findings (above)"

echo "--- cppcheck"
python3 "$ROOT/tools/analysis-run.py" cppcheck "$ROOT" "$database/compile_commands.json" \
  "$analysis_cache/cppcheck" "$JOBS" "$touched" -- \
  cppcheck --std=c++20 --library=qt --library=googletest \
  --library="$ROOT/tools/cppcheck-emscripten.cfg" \
  --enable=warning,performance,portability --inline-suppr \
  --suppressions-list="$ROOT/tools/cppcheck-suppressions.txt" \
  --error-exitcode=1 --quiet \
  --template='{file}:{line}: {severity}: {message} [{id}]' ||
  fail "cppcheck findings (above)"
echo "40-static-analysis: the layout, clang-tidy and cppcheck are clean"
