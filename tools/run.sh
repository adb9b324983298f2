#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game (extra arguments go to zestrels).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target zestrels
exec ./build/zestrels "$@"
