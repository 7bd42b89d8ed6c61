#!/usr/bin/env bash
# Yokero in the browser: the same game built for WebAssembly with Debian's emscripten.
#
#   tools/build/web.sh build          the libraries (once, cached outside the checkout; see web_libs.sh) and
#                                 the game, into build-web/: index.html, page/, yokero.js, yokero.wasm,
#                                 yokero.data, music/, preview.png, icon.png
#   tools/build/web.sh serve [PORT]   builds, then serves build-web/ on 127.0.0.1 with programs/page/serve.mjs (default
#                                 port 8016; 0 picks a free one) and prints the address
#   tools/build/web.sh test [FILE..]  builds, then plays the page in a headless Chromium (tests/web/, or the
#                                 test files named)
#   tools/build/web.sh dist [ZIP]     builds, then writes the page as a zip for a static game host, index.html
#                                 at its root (default build-dist/yokero-web.zip)
#   tools/build/web.sh bench US       builds, then measures the page (bench/web_bench.mjs; bench/run.sh
#                                 passes US, yokero-sim's microseconds per frame)
#
# Needs the Debian packages in YOKERO_WEB_PACKAGES (tools/build/packages.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-web
. "$root/tools/build/web_libs.sh"

build() {
  web_emsdk_env
  web_libs_ensure
  local cmake_dir=$out/cmake font
  mkdir -p "$cmake_dir"
  # The page carries the font the desktop game finds, so a label is drawn the same on both.
  local pattern='IPAGothic:lang=ja:spacing=mono'
  if ! fc-match -f '%{family}' "$pattern" | grep -q IPAGothic; then
    echo "web: the Japanese gothic is missing (install fonts-ipafont-gothic)" >&2
    return 1
  fi
  font=$(fc-match -f '%{file}' "$pattern")
  /usr/bin/python3 "$root/programs/page/subset_font.py" "$font" "$cmake_dir/ipag.ttf" "$root"
  # Configured once per set of libraries; later builds let CMake notice its own changes.
  if [ "$(cat "$cmake_dir/prefix" 2>/dev/null)" != "$WEB_PREFIX" ]; then
    # pkg-config sees the prefix alone: the machine's own libraries are not for WebAssembly. The prefix
    # lies outside emscripten's sysroot, so the libraries it names are looked for where they are.
    PKG_CONFIG_LIBDIR=$WEB_PREFIX/lib/pkgconfig PKG_CONFIG_PATH='' emcmake cmake -S "$root" -B "$cmake_dir" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH -DYOKERO_TESTS=OFF \
      -DYOKERO_WEB_FONT="$cmake_dir/ipag.ttf" >/dev/null
    echo "$WEB_PREFIX" >"$cmake_dir/prefix"
  fi
  # Its progress goes to stderr: stdout carries what `bench` prints.
  cmake --build "$cmake_dir" -j"$(nproc)" >&2
  # The site as the build made it, beside the build's own folder.
  find "$out" -mindepth 1 -maxdepth 1 ! -name cmake -exec rm -rf {} +
  cp -r "$cmake_dir/programs/page/site/." "$out/"
  local f
  for f in index.html yokero.js yokero.wasm yokero.data music; do
    printf 'web: %-12s %9d bytes\n' "$f" "$(du -sb "$out/$f" | cut -f1)" >&2
  done
}

serve() {
  local port=${1:-8016}
  build
  [ "$port" = 0 ] || echo "web: play at http://127.0.0.1:$port/ (Ctrl+C stops the server)" >&2
  # Only this machine can reach it, and only the built page is served, compressed as a static host sends it.
  exec node "$root/programs/page/serve.mjs" "$out" --port "$port"
}

# npm's puppeteer-core and pngjs, as package-lock.json pins them (npm checks each against its hash).
# Chromium is Debian's: puppeteer is told not to fetch one of its own. npm's own report goes to stderr,
# so that what `bench` prints is the benchmark's table only.
node_packages() {
  (cd "$root" && [ -d node_modules ] && [ node_modules/.package-lock.json -nt package-lock.json ] ||
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >&2)
}

# Every tests/web/*_test.mjs, or the files named, one after another (each starts its own server and
# browser).
browser_test() {
  build
  node_packages
  local sim=${YOKERO_SIM:-$root/build-test/bin/yokero-sim}
  if [ $# -eq 0 ]; then set -- "$root"/tests/web/*_test.mjs; fi
  YOKERO_SIM=$sim node --test --test-concurrency=1 "$@"
}

# The built site as one zip, index.html at its root, for a host that takes the page as an upload. The
# entries in a fixed order with one date, so that the same build gives the same zip.
dist() {
  local zip=${1:-$root/build-dist/yokero-web.zip}
  build
  mkdir -p "$(dirname "$zip")"
  /usr/bin/python3 - "$out" "$zip" <<'PY'
import os, sys, zipfile
site, target = sys.argv[1], sys.argv[2]
names = sorted(os.path.relpath(os.path.join(d, f), site)
               for d, dirs, files in os.walk(site) if os.path.relpath(d, site).split(os.sep)[0] != 'cmake'
               for f in files)
with zipfile.ZipFile(target + '.part', 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name in names:
        info = zipfile.ZipInfo(name.replace(os.sep, '/'), date_time=(2026, 1, 1, 0, 0, 0))
        info.external_attr = 0o644 << 16
        stored = name.endswith(('.ogg', '.png'))
        info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
        with open(os.path.join(site, name), 'rb') as f:
            z.writestr(info, f.read())
os.replace(target + '.part', target)
PY
  printf 'web: %s %d bytes\n' "$zip" "$(du -sb "$zip" | cut -f1)" >&2
}

case "${1:-}" in
  build) build ;;
  dist) dist "${2:-}" ;;
  bench)
    build
    node_packages
    node "$root/bench/web_bench.mjs" "${2:-}"
    ;;
  serve) serve "${2:-}" ;;
  test)
    shift
    browser_test "$@"
    ;;
  *)
    sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
