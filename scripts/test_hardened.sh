#!/usr/bin/env bash
# The second half of ./test.sh: the unit, scenario, replay and reliability suites again, built with
# AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the test); the kit's tests and the
# game in a real window through a defeat and a restart, built with ThreadSanitizer; then every fuzz
# corpus replayed with a short mutation run from a fixed seed. Each has a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# libvorbisfile loses a few bytes on some refused files; see the file for why that is not the game's.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan_suppressions.txt:print_suppressions=0"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOKERO_TESTS=ON -DYOKERO_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -R '^(kit|game|replay|reliability)\.'

# ThreadSanitizer: only what it runs is built. Mesa's software renderer starts threads of its own that
# ThreadSanitizer misreads (LP_NUM_THREADS=0 keeps it on one), and where the kernel randomises more
# address bits than ThreadSanitizer's memory layout allows, the runs go without randomisation.
CC=clang CXX=clang++ cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOKERO_TESTS=ON \
  -DYOKERO_TSAN=ON >/dev/null
cmake --build build-tsan -j"$jobs" --target kit_tests kit_input_tests kit_window_tests yokero send_close
norandom=()
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ]; then norandom=(setarch "$(uname -m)" -R); fi
LP_NUM_THREADS=0 TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" "${norandom[@]}" \
  ctest --test-dir build-tsan --output-on-failure -j"$jobs" -R '^kit\.|^e2e\.game\.defeat_restart$'

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOKERO_TESTS=OFF \
  -DYOKERO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_png fuzz_ogg fuzz_script
ctest --test-dir build-fuzz/fuzz --output-on-failure -j"$jobs" -L fuzz
