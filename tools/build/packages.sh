# Debian packages the build, the game, the tests and the benchmarks need. Sourced by run.sh, test.sh and
# bench/run.sh.
YOKERO_BUILD_PACKAGES="cmake g++ make pkg-config libsdl2-dev libx11-dev libpng-dev libvorbis-dev libfreetype-dev libfontconfig-dev"
YOKERO_RUN_PACKAGES="fonts-ipafont-gothic"
# ninja-build and ccache: every build of ./test.sh (a second clone compiles nothing the first did); procps
# (pgrep) and bsdextrautils (column): its overlapping stages and its closing table.
# libebur128-dev: the asset tests measure the loudness of every sound (neither the game nor the generator links it).
YOKERO_TEST_PACKAGES="ninja-build ccache procps bsdextrautils libgtest-dev libgmock-dev libebur128-dev xvfb xauth xdotool x11-utils imagemagick libx11-dev libxtst-dev fonts-dejavu-core openbox \
  clang clang-format libclang-rt-14-dev desktop-file-utils appstream lintian dpkg-dev file man-db"
# The web build and its browser tests (tools/build/web.sh): emscripten, the sources' unpacker, the font
# subsetter, fontconfig's fc-match, Chromium and node. Some nodejs builds bring their own npm, which
# Debian's npm package conflicts with, so npm is asked for only when there is none.
YOKERO_WEB_PACKAGES="emscripten dpkg-dev xz-utils fonttools fontconfig fonts-ipafont-gothic python3 chromium nodejs"
command -v npm >/dev/null 2>&1 || YOKERO_WEB_PACKAGES="$YOKERO_WEB_PACKAGES npm"

# The benchmarks' own (bench/run.sh): XTest for the input-lag bench's key sender.
YOKERO_BENCH_PACKAGES="libxtst-dev"

# Installs whatever of the given packages is missing: directly as root, with sudo otherwise, or, when
# neither can, prints the exact command to run and stops.
yokero_install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd="apt-get install -y --no-install-recommends ${missing[*]}"
  echo "Installing missing packages: ${missing[*]}" >&2
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive $cmd
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive $cmd
  else
    echo "Cannot install packages here. Please run as root:" >&2
    echo "  apt-get update && $cmd" >&2
    return 1
  fi
}
