#!/usr/bin/env bash
# Builds Yokero and starts it from its assets folder.
set -euo pipefail
cd "$(dirname "$0")"
. tools/build/packages.sh
yokero_install_packages $YOKERO_BUILD_PACKAGES $YOKERO_RUN_PACKAGES
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOKERO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target yokero
cd assets
exec ../build/bin/yokero
