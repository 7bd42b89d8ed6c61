#!/usr/bin/env bash
# Checks the source, builds Yokero and runs every test through CTest, then the sanitizer and fuzz-corpus
# runs.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
yokero_install_packages $YOKERO_BUILD_PACKAGES $YOKERO_RUN_PACKAGES $YOKERO_TEST_PACKAGES
# Formatting and the direction of the game's includes, before anything is built.
bash scripts/check_source.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOKERO_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)" "$@"
cd ..
# The unit, scenario, replay and reliability suites again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz corpora replayed (scripts/test_hardened.sh).
bash scripts/test_hardened.sh
