#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Tests that need a GL context
# make one with Mesa's software renderer (offscreen); where none can be made they skip and say so.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)"
ctest --test-dir build --output-on-failure -j2
