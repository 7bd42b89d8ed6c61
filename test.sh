#!/usr/bin/env bash
# Checks the source, builds Yokero and runs every test through CTest, then the sanitizer and fuzz-corpus
# runs, then the web build in a headless browser.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
yokero_install_packages $YOKERO_BUILD_PACKAGES $YOKERO_RUN_PACKAGES $YOKERO_TEST_PACKAGES $YOKERO_WEB_PACKAGES
# Formatting and the direction of the game's includes, before anything is built.
bash scripts/check_source.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOKERO_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)" "$@"
cd ..
# The unit, scenario, replay and reliability suites again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the kit and a game in a real window under ThreadSanitizer, then the fuzz
# corpora replayed (scripts/test_hardened.sh).
bash scripts/test_hardened.sh
# The same game in a browser: built for WebAssembly and played in a headless Chromium, its title frame
# checked against yokero-sim's (scripts/web.sh).
YOKERO_SIM=$PWD/build-test/app/yokero-sim bash scripts/web.sh test
