#!/usr/bin/env bash
# Builds everything and runs every test: the full build (GUI tests offscreen,
# the real-window test under Xvfb), then the core tests under the address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
source setup/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMBRIX_BENCH=ON -DTEMBRIX_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
# The window tests see only the fonts the program bundles, whatever else
# this machine has installed.
FONTCONFIG_FILE="$PWD/build/fontconfig/bundled.conf" QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTEMBRIX_GUI=OFF -DTEMBRIX_SANITIZE=ON -DTEMBRIX_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
