#!/usr/bin/env bash
# The installed program, in two modes:
#   tree BUILD SRC WORK  installs BUILD into a scratch DESTDIR, compares the file list, validates
#                        the desktop files with their real consumers and runs the programs there;
#   deb  BUILD SRC WORK  builds the Debian package of BUILD, checks its fields and files, unpacks
#                        it with dpkg -x and runs the programs from the unpacked root.
# Neither rebuilds: both install what the test build already made.
set -euo pipefail
mode=$1 build=$2 src=$3 work=$4
expected="$src/tests/install/installed-files.txt"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
skip() { echo "SKIP: $*"; }
have() { command -v "$1" >/dev/null 2>&1; }

rm -rf "$work"
mkdir -p "$work"
root="$work/root"

# The files under ROOT, relative to it, one a line; directories are left out.
file_list() { (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort); }

check_file_list() {
  if ! diff -u "$expected" <(file_list "$root") >"$work/files.diff"; then
    fail "the installed files differ from tests/install/installed-files.txt:"
    cat "$work/files.diff" >&2
  fi
}

# Runs the installed programs, far from the build tree, so that they must find their data in
# ../share/kestrelion. ASan's leak report needs the suppressions the suite uses.
check_programs() {
  local bin="$root/usr/bin" examples="$root/usr/share/doc/kestrelion/examples" out
  out=$("$bin/kestrelion-cli" --version) || fail "kestrelion-cli --version: status $?"
  [[ $out =~ ^kestrelion-cli\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "kestrelion-cli --version: '$out'"
  # Neither --help nor --version may need a display.
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/kestrelion" --version) ||
    fail "kestrelion --version: status $?"
  [ "$out" = "kestrelion $version" ] || fail "kestrelion --version: '$out', want 'kestrelion $version'"
  out=$("$bin/kestrelion-cli" --lang de text MainForm_BtnCopyFullCircuit) ||
    fail "installed language file: status $?"
  [ "$out" = "Ganzen Schaltplan kopieren" ] || fail "installed language file: '$out'"
  out=$("$bin/kestrelion-cli" analyse --dc --numeric --format equations "$examples/divider.cir") ||
    fail "installed analysis: status $?"
  [ "$out" = "$(cat "$src/examples/divider-netlist-dc.expected.txt")" ] ||
    fail "installed analysis of divider.cir: '$out'"
  # solve runs kestrelion-cli-solve, which must be installed beside kestrelion-cli.
  out=$("$bin/kestrelion-cli" solve --dc --numeric "$examples/divider.cir") ||
    fail "installed solve: status $?"
  [ -n "$out" ] || fail "installed solve of divider.cir wrote nothing"
  # render runs kestrelion-cli-draw, which must be installed beside kestrelion-cli.
  "$bin/kestrelion-cli" render "$examples/divider.kcir" "$work/divider.png" --copy ||
    fail "installed render: status $?"
  [ "$(head -c 8 "$work/divider.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "installed render wrote no PNG"
}

# The man page of PROGRAM renders without a groff warning and names every command and option
# of its --help.
check_man_page() {
  local program=$1 page="$root/usr/share/man/man1/$1.1.gz" help text word
  [ -f "$page" ] || { fail "no man page $page"; return; }
  if have groff; then
    zcat "$page" | groff -man -Tutf8 -ww -z 2>"$work/groff.err" || fail "groff $page: status $?"
    [ -s "$work/groff.err" ] && fail "groff warns about $page: $(cat "$work/groff.err")"
  else
    skip "groff is missing (Debian groff-base): man pages not checked for warnings"
  fi
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --help)
  text=$(zcat "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
  for word in $(grep -oE -- '--[a-z]+' <<<"$help" | sort -u); do
    grep -qF -- "$word" <<<"$text" || fail "the man page of $program lacks '$word' of its --help"
  done
  # Each command heads an item of its own.
  for word in $(sed -n '/^Commands:/,$p' <<<"$help" | grep -oE '^  [a-z]+' | sort -u); do
    grep -qE "^\.B $word( |$)" <<<"$text" || fail "the man page of $program has no item '$word'"
  done
}

check_desktop_files() {
  local share="$root/usr/share" id=org.kestrelion.Kestrelion
  local desktop="$share/applications/$id.desktop" metainfo="$share/metainfo/$id.metainfo.xml"
  if have desktop-file-validate; then
    desktop-file-validate "$desktop" >"$work/desktop.out" 2>&1 || fail "desktop-file-validate"
    grep -E 'error|warning' "$work/desktop.out" >&2 && fail "desktop-file-validate complains"
  else
    skip "desktop-file-validate is missing (Debian desktop-file-utils)"
  fi
  grep -qx 'Exec=kestrelion %f' "$desktop" || fail "the desktop file does not run kestrelion %f"
  if have appstreamcli; then
    appstreamcli validate --no-net --no-color "$metainfo" >"$work/appstream.out" 2>&1 ||
      { fail "appstreamcli validate:"; cat "$work/appstream.out" >&2; }
    # The tree check matches the metainfo file with its desktop file and its icons.
    appstreamcli validate-tree --no-net --no-color "$root/usr" >"$work/tree.out" 2>&1 ||
      { fail "appstreamcli validate-tree:"; cat "$work/tree.out" >&2; }
  else
    skip "appstreamcli is missing (Debian appstream)"
  fi
  local release
  release=$(grep -oE '<release version="[^"]+"' "$metainfo" | head -1 | cut -d'"' -f2)
  [ "$release" = "$version" ] || fail "the newest release of the metainfo file is '$release', not $version"
  # Every PNG icon has the size of its folder; the SVG parses.
  local png size
  for png in "$share"/icons/hicolor/*x*/apps/"$id".png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(od -An -j16 -N8 -tu1 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')" = "$size" ] ||
      fail "$png is not $size"
  done
  if have xmllint; then
    xmllint --noout "$share/icons/hicolor/scalable/apps/$id.svg" || fail "the SVG icon does not parse"
  fi
  # The MIME type, through shared-mime-info and GLib, the lookups a file manager makes.
  if have update-mime-database && have update-desktop-database && have gio; then
    local data="$work/xdg" sample="$work/sample"
    mkdir -p "$data/mime/packages" "$data/applications" "$sample"
    cp "$share/mime/packages/$id.xml" "$data/mime/packages/"
    cp "$desktop" "$data/applications/"
    XDG_DATA_DIRS="$data" update-mime-database "$data/mime" 2>"$work/mime.err" ||
      fail "update-mime-database: status $?"
    [ -s "$work/mime.err" ] && fail "update-mime-database complains: $(cat "$work/mime.err")"
    # The caches that the packages' triggers rebuild after an installation.
    update-desktop-database "$data/applications" || fail "update-desktop-database: status $?"
    cp "$src/examples/divider.kcir" "$sample/divider.kcir"
    cp "$src/examples/divider.kcir" "$sample/no-extension"
    local f type
    for f in divider.kcir no-extension; do
      type=$(XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$data:/usr/share" \
             gio info -a standard::content-type "$sample/$f" | sed -n 's/^ *standard::content-type: //p')
      [ "$type" = application/x-kestrelion-circuit ] || fail "$f has the type '$type'"
    done
    # The desktop file's TryExec hides it unless kestrelion is on the PATH.
    PATH="$root/usr/bin:$PATH" XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$data:/usr/share" \
      gio mime application/x-kestrelion-circuit >"$work/handler.out" 2>&1 || true
    grep -q "$id.desktop" "$work/handler.out" ||
      fail "no program opens application/x-kestrelion-circuit: $(cat "$work/handler.out")"
  else
    skip "update-mime-database, update-desktop-database or gio is missing" \
      "(Debian shared-mime-info, desktop-file-utils, libglib2.0-bin)"
  fi
}

version=$(grep -oE 'CMAKE_PROJECT_VERSION:STATIC=[0-9.]+' "$build/CMakeCache.txt" | cut -d= -f2)

case "$mode" in
tree)
  DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log"
  check_file_list
  check_desktop_files
  check_man_page kestrelion
  check_man_page kestrelion-cli
  check_programs
  ;;
deb)
  if ! have dpkg-deb || ! have dpkg-shlibdeps; then
    skip "dpkg-deb or dpkg-shlibdeps is missing (Debian dpkg-dev): no package built"
    exit 0
  fi
  if ! (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" \
        >"$work/cpack.log" 2>&1); then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
  fi
  deb=$(ls "$work"/out/*.deb)
  dpkg-deb -f "$deb" Package Version Depends >"$work/fields"
  grep -qx 'Package: kestrelion' "$work/fields" || fail "package name: $(cat "$work/fields")"
  grep -qx "Version: $version" "$work/fields" || fail "package version: $(cat "$work/fields")"
  for dep in libqt6widgets6 libqt6gui6 libqt6core6 libflint17 libflint-arb libgmp qt6-qpa-plugins; do
    grep -q "^Depends:.*\\b$dep" "$work/fields" || fail "the package does not depend on $dep: $(cat "$work/fields")"
  done
  dpkg -x "$deb" "$root"
  check_file_list
  check_programs
  ;;
*)
  echo "usage: InstallTest.sh tree|deb BUILD SRC WORK" >&2
  exit 2
  ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all checks passed"
