#!/usr/bin/env bash
# Installs the build into a temporary prefix as a user would (cmake --install), looks there for
# what a Linux desktop finds the editor by, and starts the installed program on a map under a
# virtual display: the main window names the map once it is open. The user's data folder stays
# empty, as the installed desktop entry serves. With --package, the Debian package CPack makes
# is checked for the same files, placed for /usr.
#   installed_program.sh BUILD_DIR [--package]
set -euo pipefail
build="$1"
mode="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "installed_program: $*" >&2
  exit 1
}

# The files, with the prefix's data folder and program, that an installation must hold.
check_tree() {
  local root="$1" program="$2"
  local share="$root/share"
  for file in bin/quorvane share/quorvane/quorvane.bin share/applications/quorvane.desktop \
    share/mime/packages/quorvane.xml share/icons/hicolor/scalable/apps/quorvane.svg; do
    [ -f "$root/$file" ] || fail "$file is not under $root"
  done
  [ -x "$root/bin/quorvane" ] || fail "bin/quorvane cannot be run"
  [ "$(stat -c %s "$share/quorvane/quorvane.bin")" = 2048 ] || fail "quorvane.bin is not whole"
  local entry="$share/applications/quorvane.desktop"
  grep -qx "Exec=\"$program\" %f" "$entry" || fail "the desktop entry does not start $program"
  grep -qx "Icon=quorvane" "$entry" || fail "the desktop entry names no icon"
  grep -q "<svg" "$share/icons/hicolor/scalable/apps/quorvane.svg" || fail "the icon is no SVG"
}

if [ "$mode" = "--package" ]; then
  command -v dpkg-deb > /dev/null || { echo "dpkg-deb is not installed: no package made" >&2; exit 77; }
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" > cpack.log 2>&1) \
    || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
  package="$(ls "$work"/quorvane_*.deb 2> /dev/null | head -n 1)"
  [ -n "$package" ] || fail "cpack made no quorvane_*.deb"
  [ "$(dpkg-deb -f "$package" Package)" = quorvane ] || fail "the package is not named quorvane"
  [ -n "$(dpkg-deb -f "$package" Depends)" ] || fail "the package names no libraries it needs"
  mkdir "$work/unpacked"
  dpkg-deb -x "$package" "$work/unpacked"
  check_tree "$work/unpacked/usr" /usr/bin/quorvane
  # Nothing else goes into the package: no libraries, headers or test programs.
  extra="$(cd "$work/unpacked/usr" && find . -type f | grep -v -e '^./bin/quorvane$' \
    -e '^./share/quorvane/' -e '^./share/applications/' -e '^./share/mime/packages/' \
    -e '^./share/icons/hicolor/' || true)"
  [ -z "$extra" ] || fail "the package holds more than the program: $extra"
  exit 0
fi

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
check_tree "$prefix" "$prefix/bin/quorvane"
for file in applications/quorvane.desktop mime/packages/quorvane.xml \
  icons/hicolor/scalable/apps/quorvane.svg quorvane/quorvane.bin; do
  grep -qx "$prefix/share/$file" "$build/install_manifest.txt" \
    || fail "share/$file is not in install_manifest.txt"
done
if command -v update-mime-database > /dev/null; then
  update-mime-database "$prefix/share/mime" || fail "the MIME database refuses the package"
  [ -f "$prefix/share/mime/application/x-quorvane-tnt.xml" ] \
    || fail "the MIME database knows no map files"
fi

# The installed program, started on a map.
for tool in xvfb-run xwininfo python3; do
  command -v "$tool" > /dev/null || { echo "$tool is missing: the program is not started" >&2; exit 77; }
done
"$build/tools/make_sample_game" "$work/sample" > /dev/null || fail "no sample maps"
map="$(ls "$work"/sample/maps/*.tnt | head -n 1)"
mkdir -p "$work/home" "$work/config" "$work/data" "$work/game"
# Return answers the start-up choice (quick load is its default), sent through the display's
# test extension.
cat > "$work/press_return.py" << 'EOF'
import ctypes
x = ctypes.cdll.LoadLibrary('libX11.so.6')
t = ctypes.cdll.LoadLibrary('libXtst.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
k = x.XKeysymToKeycode(d, 0xff0d)
t.XTestFakeKeyEvent(d, k, 1, 0)
t.XTestFakeKeyEvent(d, k, 0, 0)
x.XFlush(d)
EOF
cat > "$work/session.sh" << 'EOF'
program="$1"; map="$2"; press="$3"
"$program" "$map" & app=$!
end=$(($(date +%s) + 100))
shown() { xwininfo -root -tree | grep -q "$1"; }
# A key pressed before the window takes it is lost on a busy machine: press again each two
# seconds until the main window names the map.
opened=1
while [ $(date +%s) -lt $end ] && kill -0 $app 2> /dev/null; do
  if shown '"Quorvane - '; then opened=0; break; fi
  if shown '"Quorvane": ('; then python3 "$press"; fi
  sleep 2
done
kill $app 2> /dev/null; wait $app 2> /dev/null
exit $opened
EOF
first_display=$((100 + $$ % 800))
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  QUORVANE_GAME_DIR="$work/game" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -n "$first_display" -s "-screen 0 1280x1024x24" \
  bash "$work/session.sh" "$prefix/bin/quorvane" "$map" "$work/press_return.py" \
  || fail "the installed program did not show $map open"
written="$(cd "$work/data" && find . -type f)"
[ -z "$written" ] || fail "the installed program wrote into the user's data folder: $written"
echo "installed_program: $prefix/bin/quorvane opened $(basename "$map")"
