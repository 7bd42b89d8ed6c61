#!/bin/bash
# Installs the Debian package on this machine with apt, starts `yokero` from a player's PATH under a
# virtual display, and removes the package again whatever happens: apt_install_test.sh DEB_DIR, with
# E2E_ASSETS, E2E_SIM and E2E_SEND_CLOSE set. It changes the machine, so it runs only as root on CI and
# is skipped (77) everywhere else.
if [ "$(id -u)" != 0 ] || [ "${CI:-}" != true ]; then
  echo "skipped: installs a package on this machine, so only as root with CI=true"
  exit 77
fi
. "$(dirname "$0")/../support/window_lib.sh"
. "$(dirname "$0")/../support/title.sh"

deb_dir=${1:?the folder of the package}
installed_by_us=""

remove_package() {
  if [ -n "$installed_by_us" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y yokero >"$E2E_TMP/remove.log" 2>&1 ||
      { echo "FAIL: could not remove yokero: $(cat "$E2E_TMP/remove.log")" >&2; dpkg --remove yokero; }
  fi
  stop
}
trap remove_package EXIT

expect_eq() {
  [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"
}

if dpkg-query -W -f='${Status}' yokero 2>/dev/null | grep -q "install ok installed"; then
  fail "yokero is already installed on this machine; not touching it"
fi
make_title_frame
cd "$deb_dir"
installed_by_us=1
DEBIAN_FRONTEND=noninteractive timeout 120 apt-get install -y ./yokero_*.deb >"$E2E_TMP/install.log" 2>&1 ||
  fail "apt-get install: $(tail -n 20 "$E2E_TMP/install.log")"

# Debian puts games in /usr/games, which is on every player's PATH (root's lacks it).
cd "$E2E_TMP"
export PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
expect_eq "$(command -v yokero)" /usr/games/yokero "yokero on the PATH"
for file in /usr/share/applications/org.example.yokero.desktop /usr/share/icons/hicolor/48x48/apps/yokero.png \
  /usr/share/metainfo/org.example.yokero.metainfo.xml /usr/share/man/man6/yokero.6.gz; do
  [ -f "$file" ] || fail "the package did not install $file"
done

start_xvfb
start_program "$E2E_TMP/out" "$E2E_TMP/err" yokero --lang ja
pid=$E2E_PID
wid=$(wait_window "$pid") || fail "the game said: $(cat "$E2E_TMP/err")"
expect_title "$wid"
close_window "$wid"
wait_exit "$pid"
expect_eq "$E2E_CODE" 0 "exit code after the close box"
