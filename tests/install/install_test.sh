#!/usr/bin/env bash
# One case of the installed game's tests: install_test.sh CASE BUILD_DIR CMAKE CPACK.
# Every case works in a fresh temporary folder and plays with its own data folder, offline.
set -uo pipefail
case_name=$1 build=$2 cmake=$3 cpack=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/quiffle-install-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL ($case_name): $*" >&2; exit 1; }

install_to() {
  "$cmake" --install "$build" --prefix "$1" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "install into $1 failed"; }
}

# Plays one run headless with the given executable; stdout in $work/play.out, stderr in play.err.
play() {
  "$1" --headless --autoplay --runs 1 --seed 1 --network none --data-dir "$work/data" \
    >"$work/play.out" 2>"$work/play.err"
}

expect_one_run() {
  grep -q '"event":"run"' "$work/play.out" || fail "no run line: $(cat "$work/play.out" "$work/play.err" | tail -5)"
  grep -q '"event":"exit".*"runs":1' "$work/play.out" || fail "no exit line with one run: $(tail -3 "$work/play.out")"
}

case $case_name in
relocated_tree_plays)
  install_to "$work/first"
  mv "$work/first" "$work/moved"
  play "$work/moved/bin/quiffle" || fail "the moved tree did not play (exit $?): $(tail -5 "$work/play.err")"
  expect_one_run
  grep -q "content $work/moved/share/quiffle/content" "$work/play.err" || fail "played from other content: $(grep -m1 'starting' "$work/play.err")"
  ;;
missing_content_exits_2)
  install_to "$work/prefix"
  rm -rf "$work/prefix/share/quiffle/content"
  play "$work/prefix/bin/quiffle"
  rc=$?
  [ $rc -eq 2 ] || fail "exit $rc, expected 2"
  grep -q "no content folder found (looked in $work/prefix/share/quiffle/content)" "$work/play.err" ||
    fail "unclear message: $(cat "$work/play.err")"
  [ ! -s "$work/play.out" ] || fail "printed on standard output: $(cat "$work/play.out")"
  ;;
unwritable_prefix_is_refused)
  # A regular file in the way stops root as well as anyone else.
  touch "$work/a-file"
  if "$cmake" --install "$build" --prefix "$work/a-file/prefix" >"$work/install.log" 2>&1; then
    fail "the install claimed success"
  fi
  # CMake wraps its messages: join the lines before looking.
  tr -s ' \n' ' ' <"$work/install.log" | grep -q "cannot write to the install prefix '$work/a-file/prefix'" ||
    fail "unclear message: $(cat "$work/install.log")"
  ! grep -q "Installing:" "$work/install.log" || fail "files were copied before the refusal"
  ;;
desktop_files_validate)
  install_to "$work/prefix"
  share=$work/prefix/share
  desktop-file-validate "$share/applications/com.quiffle.game.desktop" || fail "desktop entry invalid"
  appstreamcli validate --no-net --pedantic "$share/metainfo/com.quiffle.game.metainfo.xml" || fail "metainfo invalid"
  for size in 48 64 128 256 512; do
    icon=$share/icons/hicolor/${size}x${size}/apps/com.quiffle.game.png
    file "$icon" | grep -q "PNG image data, $size x $size," || fail "icon $icon: $(file "$icon")"
  done
  [ -s "$share/doc/quiffle/licenses/font-dejavu.txt" ] || fail "no licence text for the font"
  ;;
licences_cover_linked_libraries)
  # Every library the game loads must have its licence text shipped: a library added to the build
  # without one is caught here. The C and C++ runtimes (and the sanitizers') are the system's own.
  install_to "$work/prefix"
  game=$work/prefix/bin/quiffle
  licences=$work/prefix/share/doc/quiffle/licenses
  ldd "$game" >"$work/ldd.txt" || fail "ldd cannot read $game"
  paths=()
  for soname in $(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(awk -v name="$soname" '$1 == name && $3 ~ /^\// {print $3; exit}' "$work/ldd.txt")
    [[ $soname == ld-linux* ]] && continue
    [ -n "$path" ] || fail "$soname does not resolve"
    paths+=("$path")
  done
  # dpkg knows a file under the name its package installed, /lib or /usr/lib: ask for both.
  dpkg -S "${paths[@]}" "${paths[@]/#//usr}" 2>/dev/null | sed -n 's/^\([^:,]*\)[^ ]* \(.*\)$/\1 \2/p' >"$work/owners.txt"
  for path in "${paths[@]}"; do
    package=$(awk -v p="$path" '$2 == p || $2 == "/usr" p {print $1; exit}' "$work/owners.txt")
    [ -n "$package" ] || fail "no Debian package owns $path"
    case $package in libc6 | libstdc++6 | libgcc-s1 | libasan* | libubsan*) continue ;; esac
    found=""
    for text in "$licences"/*.txt; do
      cmp -s "$text" "/usr/share/doc/$package/copyright" && found=$text
    done
    [ -n "$found" ] || fail "no licence text for $path (package $package)"
  done
  ;;
debian_package_plays)
  "$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
  deb=$(ls "$work"/package/quiffle_*.deb) || fail "no .deb made"
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libsdl2-2.0-0 libbullet libmpg123-0 libcurl4 libsqlite3-0 libepoxy0; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
  done
  dpkg-deb -x "$deb" "$work/root" || fail "cannot unpack $deb"
  play "$work/root/usr/bin/quiffle" || fail "the unpacked package did not play (exit $?): $(tail -5 "$work/play.err")"
  expect_one_run
  ;;
*)
  fail "no such case"
  ;;
esac
echo "ok ($case_name)"
