#!/usr/bin/env bash
# qtbase for Windows x64, cross-built with mingw-w64 from Debian's own
# qt6-base source (the version of the machine's qt6-base-dev, whose moc,
# rcc and uic the build runs), shared, into PREFIX: Core, Gui, Widgets,
# Test and the Windows platform plugin, with no feature that the window
# does not use;
# GCC's runtime DLLs and Qt's own Russian texts (qtbase_ru.qm, the same
# file on every system) beside them. A second run with the same source
# version does no more than bring those up to date.
#
#   tools/qt-for-windows.sh PREFIX [JOBS]
#
# The source comes from tools/debian-source.sh, downloaded once.
set -euo pipefail
prefix="$1"
jobs="${2:-$(nproc)}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$prefix.work"

version="$(dpkg-query -W -f='${source:Version}\n' qt6-base-dev 2>/dev/null | head -n 1 || true)"
[[ -n "$version" ]] || { echo "qt-for-windows: qt6-base-dev is not installed" >&2; exit 1; }
# The feature list is part of the stamp: a changed list builds again.
features=(
  # What the window needs beyond Core, Gui and Widgets: its tests' QtTest,
  # PNG for its icon, accessibility for screen readers.
  -DFEATURE_testlib=ON -DFEATURE_png=ON -DFEATURE_accessibility=ON
  # Modules and plugins it does not use: the window draws with the classic
  # Windows style (no windowsvista style plugin) through the Windows plugin
  # (no Direct2D one). Qt builds the DirectWrite 3 font database only with
  # Direct2D, yet the Windows plugin links it whenever directwrite3 is on;
  # the plugin's default font database is GDI's anyway.
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_style_windowsvista=OFF -DFEATURE_textodfwriter=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_sessionmanager=OFF
  -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  # Widgets, dialogs and models that the window has none of. Item views stay:
  # the styles' headers need what their own headers bring; the views
  # themselves go.
  -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_listview=OFF -DFEATURE_treeview=OFF
  -DFEATURE_tableview=OFF -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_completer=OFF
  -DFEATURE_undoview=OFF -DFEATURE_undocommand=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
  -DFEATURE_toolbox=OFF -DFEATURE_statusbar=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF
  -DFEATURE_spinbox=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_filedialog=OFF
  -DFEATURE_wizard=OFF -DFEATURE_inputdialog=OFF -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF
  -DFEATURE_splashscreen=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_keysequenceedit=OFF
  -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textbrowser=OFF -DFEATURE_tabwidget=OFF -DFEATURE_tabbar=OFF
  -DFEATURE_splitter=OFF -DFEATURE_sizegrip=OFF -DFEATURE_progressbar=OFF -DFEATURE_commandlinkbutton=OFF
  -DFEATURE_radiobutton=OFF -DFEATURE_style_stylesheet=OFF -DFEATURE_style_fusion=OFF
  -DFEATURE_filesystemmodel=OFF -DFEATURE_standarditemmodel=OFF -DFEATURE_systemtrayicon=OFF
  -DFEATURE_proxymodel=OFF -DFEATURE_stringlistmodel=OFF -DFEATURE_mimetype=OFF -DFEATURE_process=OFF
  -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF -DFEATURE_filesystemwatcher=OFF
  -DFEATURE_xmlstream=OFF -DFEATURE_pdf=OFF -DFEATURE_movie=OFF
  -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  # The window's texts are Cyrillic and Latin, which need no shaping beyond
  # the font's own glyphs and kerning: without HarfBuzz, Qt lays them out
  # through the Windows font engine alone.
  -DFEATURE_harfbuzz=OFF
  # With OpenGL off, the Windows plugin's choice of OpenGL at run time
  # (dynamicgl) goes too.
  -DFEATURE_dynamicgl=OFF
  # Debian's source leaves out src/3rdparty/wintab, which tablet input on
  # Windows is built from.
  -DFEATURE_tabletevent=OFF
  # Windows draws the text itself (DirectWrite and GDI); the rest comes from
  # qtbase's own copies, since no library of the build machine is a Windows one.
  -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
  -DFEATURE_zstd=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF
)
stamp="$prefix/debian-source-version"

# Beside Qt's DLLs, the files that are the machine's own and may change
# without a new Qt: GCC's runtime DLLs, which Qt's DLLs need, and
# qtbase_ru.qm (Debian's qt6-translations-l10n).
beside_qt() {
  local compiler=x86_64-w64-mingw32-g++-posix dll file
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    file="$("$compiler" -print-file-name="$dll")"
    [[ "$file" == /* ]] || { echo "qt-for-windows: $compiler has no $dll" >&2; exit 1; }
    cmp -s "$file" "$prefix/bin/$dll" || install -m 644 "$file" "$prefix/bin/$dll"
  done
  file=/usr/share/qt6/translations/qtbase_ru.qm
  [[ -f "$file" ]] || { echo "qt-for-windows: no $file (qt6-translations-l10n)" >&2; exit 1; }
  cmp -s "$file" "$prefix/translations/qtbase_ru.qm" ||
    install -D -m 644 "$file" "$prefix/translations/qtbase_ru.qm"
}
if [[ -f "$prefix/bin/Qt6Widgets.dll" && -f "$stamp" && "$(cat "$stamp")" == "$version ${features[*]}" ]]; then
  beside_qt
  exit 0
fi

rm -rf "$work" "$prefix"
mkdir -p "$work"
source_dir="$("$here/debian-source.sh" qt6-base-dev "$work")"

SECONDS=0
mkdir -p "$work/build"
(cd "$work/build" &&
  cmake -S "$source_dir" -B . -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/toolchains/x86_64-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="" \
    "${features[@]}" >configure.log 2>&1 &&
  configured=$SECONDS &&
  cmake --build . --parallel "$jobs" >make.log 2>&1 &&
  cmake --install . >install.log 2>&1 &&
  echo "qt-for-windows: configured in $configured s, built and installed in $((SECONDS - configured)) s ($jobs jobs)") || {
  echo "qt-for-windows: the build failed; its logs are in $work/build" >&2
  exit 1
}
beside_qt
echo "$version ${features[*]}" >"$stamp"
echo "qt-for-windows: qtbase $version for Windows x64, $(du -sh "$prefix" | cut -f1)"
rm -rf "$work"
