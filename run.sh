#!/usr/bin/env bash
# Builds the calculator and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source setup/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_TESTS=OFF >/dev/null
cmake --build build-run -j"$(nproc)"
exec build-run/app/tembrix05 "$@"
