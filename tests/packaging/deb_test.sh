#!/bin/bash
# Builds the Debian package with CPack into OUT_DIR and holds it to lintian:
# deb_test.sh BUILD_DIR OUT_DIR ASSETS_DIR. Lintian's errors fail the test; its warnings are shown.
set -u
. "$(dirname "$0")/expected_files.sh"
build=${1:?build folder}
out=${2:?output folder}
assets=${3:?assets folder}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out") >"$out/cpack.log" 2>&1 || fail "cpack: $(cat "$out/cpack.log")"
debs=("$out"/yokero_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one yokero_*.deb in $out: ${debs[*]}"
deb=${debs[0]}

# The libraries come from the binary; the font is the one thing it loads that no library names.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-ipafont-gothic libsdl2-2.0-0 libpng16-16 libvorbisfile3 libfreetype6 libfontconfig1; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Debian keeps a game's command in /usr/games.
diff <(expected_files games "$assets" | sed 's|^|usr/|') \
  <(dpkg-deb --fsys-tarfile "$deb" | tar -t --quoting-style=literal | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort) ||
  fail "the package's files differ from the expected ones (< expected, > packaged)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"

lintian --pedantic "$deb" >"$out/lintian.txt" 2>&1
grep -v '^running with root privileges' "$out/lintian.txt"
if grep -q '^E: ' "$out/lintian.txt"; then
  fail "lintian found errors"
fi
exit 0
