#!/usr/bin/env bash
# The second half of ./test.sh: the unit, scenario, replay and reliability suites again, built with
# AddressSanitizer and UndefinedBehaviorSanitizer (any report fails the test), then every fuzz corpus
# replayed with a short mutation run from a fixed seed. Each has a build folder of its own.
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

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOKERO_TESTS=OFF \
  -DYOKERO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_png fuzz_ogg fuzz_script
ctest --test-dir build-fuzz/fuzz --output-on-failure -j"$jobs" -L fuzz
