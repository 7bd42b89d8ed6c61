# The libraries of the web build, built for WebAssembly from Debian's own sources with Debian's
# emscripten. Sourced by tools/build/web.sh: `web_libs_ensure` leaves the installed prefix in WEB_PREFIX.
#
# The build is cached outside the checkout, in $YOKERO_WEB_CACHE (default
# ${XDG_CACHE_HOME:-~/.cache}/yokero-web), in a folder keyed by the pinned versions, this file and the
# compiler's version: a second build finds it and takes no time, and any change here builds afresh.
#
# Sources come through apt-get with a configuration of our own under the cache (its own source lists,
# state and downloads), so nothing on the system changes and no root is needed: apt checks every file
# against Debian's signed indexes, as for a package install.

# The source packages, pinned to the versions of Debian 12's point release. A mirror drops a version once
# a newer one replaces it; the newest version it still has is taken then, and said on stderr.
WEB_LIB_PINS=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "libogg=1.3.5-3"
  "libvorbis=1.3.7-1"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libsdl2=2.26.5+dfsg-1"
)
WEB_MIRROR=${YOKERO_WEB_MIRROR:-http://deb.debian.org}
WEB_LIBS_CFLAGS="-O2"

web_libs_log() { echo "web: $*" >&2; }

# emcc 3.1.6 runs its JavaScript parts with this machine's node: Debian keeps acorn in /usr/share/nodejs,
# and node's own fetch would take the .wasm path for a URL.
web_emsdk_env() {
  export NODE_PATH=/usr/share/nodejs
  export NODE_OPTIONS=--no-experimental-fetch
}

web_apt() {
  local apt=$WEB_CACHE/apt
  apt-get -q -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1 \
    -o APT::Sandbox::User="$(id -un)" "$@"
}

web_apt_update() {
  [ -n "${WEB_APT_UPDATED:-}" ] && return 0
  local apt=$WEB_CACHE/apt keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  {
    echo "deb-src [signed-by=$keyring] $WEB_MIRROR/debian bookworm main"
    echo "deb-src [signed-by=$keyring] $WEB_MIRROR/debian bookworm-updates main"
    echo "deb-src [signed-by=$keyring] $WEB_MIRROR/debian-security bookworm-security main"
  } >"$apt/sources.list"
  web_libs_log "reading Debian's source indexes"
  web_apt update -qq >/dev/null
  WEB_APT_UPDATED=1
}

# Unpacks source package $1 at version $2 (or, when the mirror no longer has it, the newest version it
# has) under $WEB_CACHE/src and sets WEB_SOURCE to its folder.
web_fetch_source() {
  local package=$1 pinned=$2 version
  local stamp_dir=$WEB_CACHE/src/$package
  if [ -f "$stamp_dir/$pinned.dir" ]; then
    WEB_SOURCE=$(cat "$stamp_dir/$pinned.dir")
    return 0
  fi
  web_apt_update
  mkdir -p "$stamp_dir"
  local versions=("$pinned")
  mapfile -t -O 1 versions < <(web_apt_cache showsrc "$package" | sed -n 's/^Version: //p' | sort -u -r -V)
  for version in "${versions[@]}"; do
    local work=$stamp_dir/$version
    rm -rf "$work" && mkdir -p "$work"
    if (cd "$work" && web_apt source -qq "$package=$version" >/dev/null 2>"$work/apt.log"); then
      [ "$version" = "$pinned" ] || web_libs_log "$package $pinned is no longer on $WEB_MIRROR; using $version"
      WEB_SOURCE=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
      echo "$WEB_SOURCE" >"$stamp_dir/$pinned.dir"
      return 0
    fi
  done
  web_libs_log "cannot fetch the source of $package (tried ${versions[*]}):"
  cat "$stamp_dir/$pinned/apt.log" >&2
  return 1
}

web_apt_cache() {
  local apt=$WEB_CACHE/apt
  apt-cache -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" "$@" 2>/dev/null
}

# CMake builds share these: a static library installed into the prefix, every configure check run with
# node (emcmake's own emulator setting passes a flag this node refuses, so every size check would fail).
web_cmake_build() {
  local name=$1 source=$2
  shift 2
  local build=$WEB_BUILD/$name
  emcmake cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$WEB_LIBS_CFLAGS" -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
    -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" -j"$(nproc)" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 || {
    web_libs_log "building $name failed; the last lines of $build.log:"
    tail -n 30 "$build.log" >&2
    return 1
  }
}

# zlib's CMake build wants a file Debian's source leaves out; its own configure script works.
web_build_zlib() {
  local build=$WEB_BUILD/zlib
  rm -rf "$build" && cp -a "$1" "$build"
  (cd "$build" && CFLAGS="$WEB_LIBS_CFLAGS" emconfigure ./configure --static --prefix="$WEB_PREFIX" &&
    emmake make -j"$(nproc)" libz.a && emmake make install) >"$build.log" 2>&1 || {
    web_libs_log "building zlib failed; see $build.log"
    tail -n 30 "$build.log" >&2
    return 1
  }
}

# SDL2 carries its own configuration for Emscripten (include/SDL_config_emscripten.h), so its sources
# are compiled directly: its CMake build would spend minutes linking one probe program per check.
web_build_sdl2() {
  local source=$1 build=$WEB_BUILD/sdl2
  rm -rf "$build" && mkdir -p "$build/obj"
  local dirs="src src/atomic src/audio src/audio/disk src/audio/dummy src/audio/emscripten src/cpuinfo
    src/dynapi src/events src/file src/filesystem/emscripten src/haptic src/haptic/dummy src/hidapi
    src/joystick src/joystick/emscripten src/joystick/virtual src/libm src/loadso/dlopen src/locale
    src/locale/emscripten src/misc src/misc/emscripten src/power src/power/emscripten src/render
    src/render/software src/render/opengles2 src/sensor src/sensor/dummy src/stdlib src/thread
    src/thread/generic src/timer src/timer/unix src/video src/video/dummy src/video/emscripten
    src/video/yuv2rgb"
  local d
  for d in $dirs; do ls "$source/$d"/*.c; done >"$build/sources"
  (cd "$build/obj" && xargs -P "$(nproc)" -I{} sh -c \
    'emcc -c $0 -O2 -w -I"$1/include" -o "$(echo "$0" | sed "s|^$1/||; s|/|_|g").o"' \
    {} "$source" <"$build/sources" &&
    emar rcs "$build/libSDL2.a" ./*.o) >"$build.log" 2>&1 || {
    web_libs_log "building SDL2 failed; see $build.log"
    tail -n 30 "$build.log" >&2
    return 1
  }
  mkdir -p "$WEB_PREFIX/include/SDL2" "$WEB_PREFIX/lib/pkgconfig"
  cp "$source"/include/*.h "$WEB_PREFIX/include/SDL2/"
  cp "$build/libSDL2.a" "$WEB_PREFIX/lib/"
  cat >"$WEB_PREFIX/lib/pkgconfig/sdl2.pc" <<PC
prefix=$WEB_PREFIX
Name: sdl2
Description: SDL2 for WebAssembly
Version: ${source##*-}
Libs: -L\${prefix}/lib -lSDL2
Cflags: -I\${prefix}/include/SDL2
PC
}

web_build_all() {
  local -A src
  local pin
  for pin in "${WEB_LIB_PINS[@]}"; do
    web_fetch_source "${pin%%=*}" "${pin#*=}" || return 1
    src[${pin%%=*}]=$WEB_SOURCE
  done
  web_libs_log "zlib";      web_build_zlib "${src[zlib]}" || return 1
  web_libs_log "libpng";    web_cmake_build libpng "${src[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$WEB_PREFIX" || return 1
  web_libs_log "libogg";    web_cmake_build libogg "${src[libogg]}" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF || return 1
  web_libs_log "libvorbis"; web_cmake_build libvorbis "${src[libvorbis]}" -DOGG_ROOT="$WEB_PREFIX" || return 1
  # With its own copy of zlib FreeType would clash with the one above (a duplicate crc32_combine_op).
  web_libs_log "FreeType";  web_cmake_build freetype "${src[freetype]}" -DFT_REQUIRE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_ROOT="$WEB_PREFIX" || return 1
  web_libs_log "SDL2";      web_build_sdl2 "${src[libsdl2]}" || return 1
}

# Sets WEB_PREFIX to the installed libraries, building them first when the cache has none for this key.
web_libs_ensure() {
  WEB_CACHE=${YOKERO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/yokero-web}
  local key
  key=$({
    printf '%s\n' "${WEB_LIB_PINS[@]}"
    emcc --version | head -n 1
    cat "${BASH_SOURCE[0]}"
  } | sha256sum | cut -c1-16)
  local libs=$WEB_CACHE/libs-$key
  WEB_PREFIX=$libs/prefix
  WEB_BUILD=$libs/build
  [ -f "$libs/done" ] && return 0
  web_libs_log "building the libraries into $libs (once; a few minutes)"
  local started=$SECONDS
  rm -rf "$libs" && mkdir -p "$WEB_PREFIX" "$WEB_BUILD"
  web_build_all || return 1
  printf '%s\n' "${WEB_LIB_PINS[@]}" >"$libs/done"
  web_libs_log "libraries built in $((SECONDS - started)) s"
}
