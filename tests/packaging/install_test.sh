#!/bin/bash
# An installation made by `cmake --install` into a staging folder (DESTDIR), under a prefix with a space in
# its name (or under /usr for the tree case): install_test.sh CASE, with E2E_BUILD (the build folder),
# E2E_ASSETS, E2E_SIM and E2E_SEND_CLOSE set.
. "$(dirname "$0")/../support/window_lib.sh"
. "$(dirname "$0")/../support/title.sh"
. "$(dirname "$0")/expected_files.sh"

build=${E2E_BUILD:?the build folder}
prefix="/opt/yokero games"
root="$E2E_TMP/stage"
installed="$root$prefix"

expect_eq() {
  [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"
}

install_game() {
  DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
}

start_game() {
  start_xvfb
  start_program "$E2E_TMP/out" "$E2E_TMP/err" "$@"
  pid=$E2E_PID
  wid=$(wait_window "$pid") || fail "the game said: $(cat "$E2E_TMP/err")"
}

case=${1:?case}
[ "$case" = tree ] && prefix=/usr installed="$root/usr"
install_game
case $case in
  files)
    [ "$(ls "$E2E_ASSETS/画像" | wc -l)" -gt 0 ] || fail "no pictures in $E2E_ASSETS/画像"
    diff <(expected_files bin "$E2E_ASSETS") <(cd "$installed" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) ||
      fail "the installed files differ from the expected ones (< expected, > installed)"
    [ -x "$installed/bin/yokero" ] && [ -x "$installed/libexec/yokero/yokero" ] || fail "not executable"
    ;;
  tree)
    # Installed under /usr, the metadata finds the desktop entry and the icon it names.
    appstreamcli validate-tree --no-net --no-color "$root" >"$E2E_TMP/tree.log" 2>&1 ||
      fail "appstreamcli validate-tree: $(cat "$E2E_TMP/tree.log")"
    ;;
  title)
    # The whole installation moved elsewhere still runs, started from an unrelated folder: the
    # launcher becomes the game (same process) in the data folder, and the game finds everything.
    moved="$E2E_TMP/moved here/yokero"
    mkdir -p "$moved" "$E2E_TMP/some folder"
    mv "$installed"/* "$moved/"
    cd "$E2E_TMP/some folder"
    start_game "$moved/bin/yokero" --lang ja
    expect_eq "$(readlink "/proc/$pid/exe")" "$moved/libexec/yokero/yokero" "the program in the launcher's process"
    expect_eq "$(readlink "/proc/$pid/cwd")" "$moved/share/yokero" "the game's working directory"
    # The desktop matches the window to its menu entry by the window's class.
    class=$(xprop -id "$wid" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
    expect_eq "$class" "$(sed -n 's/^StartupWMClass=//p' "$moved/share/applications/org.example.yokero.desktop")" \
      "the window's class"
    expect_title "$wid"
    close_window "$wid"
    wait_exit "$pid"
    expect_eq "$E2E_CODE" 0 "exit code after the close box"
    ;;
  arguments)
    # The launcher passes its arguments on, and the game takes a path in them from the folder it was
    # started from: here a copy of the pictures and sounds next to that folder.
    mkdir -p "$E2E_TMP/start"
    cp -r "$installed/share/yokero" "$E2E_TMP/own assets"
    cd "$E2E_TMP/start"
    expect_eq "$("$installed/bin/yokero" --version)" "yokero 1.1.0" "--version through the launcher"
    "$installed/bin/yokero" --scale 9 2>"$E2E_TMP/err" && fail "--scale 9 was taken"
    grep -q '^usage: yokero' "$E2E_TMP/err" || fail "no usage for a bad option: $(cat "$E2E_TMP/err")"
    start_game "$installed/bin/yokero" --assets "../own assets" --lang ja
    expect_eq "$(readlink "/proc/$pid/cwd")" "$E2E_TMP/own assets" "the game's working directory"
    expect_title "$wid"
    close_window "$wid"
    wait_exit "$pid"
    expect_eq "$E2E_CODE" 0 "exit code after the close box"
    ;;
  escape)
    # Started by name from a folder on the PATH that only links to the launcher; Escape's code passes
    # through.
    mkdir -p "$E2E_TMP/on path"
    ln -s "$installed/bin/yokero" "$E2E_TMP/on path/yokero"
    cd "$E2E_TMP"
    PATH="$E2E_TMP/on path:$PATH" start_game yokero --lang ja
    expect_title "$wid"
    send_key Escape
    wait_exit "$pid"
    expect_eq "$E2E_CODE" 1 "exit code after Escape"
    ;;
  no_display)
    start_program "$E2E_TMP/out" "$E2E_TMP/err" env -u DISPLAY -u WAYLAND_DISPLAY "$installed/bin/yokero"
    wait_exit "$E2E_PID"
    expect_eq "$E2E_CODE" 255 "exit code without a display"
    grep -q "no display" "$E2E_TMP/err" || fail "reason: $(cat "$E2E_TMP/err")"
    ;;
  *)
    fail "unknown case $1"
    ;;
esac
