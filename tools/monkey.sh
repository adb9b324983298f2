#!/usr/bin/env bash
# The random-touch monkey under clang's sanitizers (see tools/monkey/monkey.py):
#   tools/monkey.sh SEED COUNT        # e.g. tools/monkey.sh 1 1000000
#   ZS_MONKEY_BUILD=build-x           # another sanitizer build folder (default: build-clang-asan)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: tools/monkey.sh SEED COUNT [monkey.py options]" >&2; exit 2; }
build=${ZS_MONKEY_BUILD:-build-clang-asan}
jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset clang-asan -B "$build" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target zestrels >/dev/null
exec python3 tools/monkey/monkey.py "$@" --bin "$build/zestrels"
