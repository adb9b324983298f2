#!/bin/sh
# The store under kill -9, a thousand times (the test command runs forty):
#   tools/kill_test.sh [KILLS] [BUILD]      default 1000 kills, build folder build/
set -eu
cd "$(dirname "$0")/.."
kills=${1:-1000}
build=${2:-build}
bin="$build/tests/test_platform_prefs"
[ -x "$bin" ] || { echo "kill_test.sh: $bin not built (cmake --build $build --target test_platform_prefs)" >&2; exit 2; }
ZS_KILLS=$kills exec "$bin" --gtest_filter='PrefsKill.*'
