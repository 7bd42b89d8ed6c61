# The stages of ./test.sh, sourced by it from the checkout's root. Each stage is a build step and a test
# step (stage_NAME_build, stage_NAME_test; either may be absent), so that the whole gate can run the builds
# of the later stages while an earlier stage's tests wait on real time.
#
# Every build goes through Ninja and ccache. The cache is keyed on paths relative to the checkout and not
# on the build folder (CCACHE_BASEDIR, CCACHE_NOHASHDIR), and the tests get their folders at run time
# (tests/support/test_paths.h), so a second clone of the project in another folder compiles nothing the
# first one compiled.

export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=1
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
: "${CCACHE_MAXSIZE:=8G}"
export CCACHE_MAXSIZE
jobs=$(nproc)

# Configures build folder $1 with the remaining arguments. A folder made by another generator (the Unix
# Makefiles of an older checkout) is made afresh, since CMake cannot switch a folder's generator.
configure() {
  local dir=$1
  shift
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# --- source: formatting and the direction of the game's includes, before anything is built.
stage_source_test() { bash tools/gate/check_source.sh; }

# --- build: everything the window, the tests and the packaging need, in build-test.
stage_build_build() {
  configure build-test -DYOKERO_TESTS=ON
  cmake --build build-test -j"$jobs"
}

# --- ctest: every test of build-test. The cases that play a minute or more in real time start first
# (their COST) and mostly wait, so two more tests than there are cores run at once: the rest of the suite
# goes on beside them.
stage_ctest_build() { stage_build_build; }
stage_ctest_test() { ctest --test-dir build-test --output-on-failure -j"$((jobs + 2))" "$@"; }

# --- quick: the headless suites alone (unit, scenario, command line, replay, reliability): no window, no
# packaging, no sanitizer, no browser. Shares build-test with the full gate.
stage_quick_build() {
  configure build-test -DYOKERO_TESTS=ON
  cmake --build build-test -j"$jobs" --target quick_tests
}
stage_quick_test() {
  ctest --test-dir build-test --output-on-failure -j"$jobs" -R '^(kit|game|replay|reliability|cli)\.' "$@"
}

# --- asan: the unit, scenario, replay and reliability suites again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the test). Only those suites are built.
asan_environment() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # libvorbisfile loses a few bytes on some refused files; see the file for why that is not the game's.
  export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan_suppressions.txt:print_suppressions=0"
}
stage_asan_build() {
  configure build-asan -DYOKERO_TESTS=ON -DYOKERO_SANITIZE=ON
  cmake --build build-asan -j"$jobs" --target headless_tests
}
stage_asan_test() {
  asan_environment
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -R '^(kit|game|replay|reliability)\.'
}

# --- tsan: the kit's tests and the game in a real window through a defeat and a restart, built with
# ThreadSanitizer (clang). Mesa's software renderer starts threads of its own that ThreadSanitizer misreads
# (LP_NUM_THREADS=0 keeps it on one), and where the kernel randomises more address bits than
# ThreadSanitizer's memory layout allows, the runs go without randomisation.
stage_tsan_build() {
  CC=clang CXX=clang++ configure build-tsan -DYOKERO_TESTS=ON -DYOKERO_TSAN=ON
  cmake --build build-tsan -j"$jobs" --target kit_tests kit_input_tests kit_window_tests yokero send_close
}
stage_tsan_test() {
  local norandom=()
  if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ]; then norandom=(setarch "$(uname -m)" -R); fi
  LP_NUM_THREADS=0 TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" "${norandom[@]}" \
    ctest --test-dir build-tsan --output-on-failure -j"$jobs" -R '^kit\.|^e2e\.game\.defeat_restart$'
}

# --- fuzz: every fuzz corpus replayed, then a short mutation run from a fixed seed.
stage_fuzz_build() {
  CC=clang CXX=clang++ configure build-fuzz -DYOKERO_TESTS=OFF -DYOKERO_FUZZ=ON
  cmake --build build-fuzz -j"$jobs" --target fuzz_png fuzz_ogg fuzz_script
}
stage_fuzz_test() { ctest --test-dir build-fuzz/fuzz --output-on-failure -j"$jobs" -L fuzz; }

# --- web: the same game built for WebAssembly and played in a headless Chromium, its frames checked
# against yokero-sim's (tools/build/web.sh).
stage_web_build() {
  # yokero-sim from build-test, which the whole gate has built already (and is testing meanwhile: it is
  # configured again only where it is missing).
  [ -f build-test/build.ninja ] || configure build-test -DYOKERO_TESTS=ON
  cmake --build build-test -j"$jobs" --target yokero-sim
  bash tools/build/web.sh build
}
stage_web_test() { YOKERO_SIM=$PWD/build-test/bin/yokero-sim bash tools/build/web.sh test; }
