#!/usr/bin/env bash
# Builds the calculator and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_TESTS=OFF >/dev/null
cmake --build build-run -j"$(nproc)"
if [ -x build-run/app/tembrix05 ]; then
    exec build-run/app/tembrix05 "$@"
fi
# Until the window is built: a short demo of the engine through the key driver.
for keys in '2+3=' '1/3=' '2p0.5=' '9q='; do
    printf '%-8s -> %s\n' "$keys" "$(build-run/tools/tembrix05-keys "$keys")"
done
