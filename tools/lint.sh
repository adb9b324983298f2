#!/usr/bin/env bash
# House rules a compiler does not catch.
#   tools/lint.sh                      every rule on this tree
#   tools/lint.sh --layers-only ROOT   only the layer rules, on ROOT/src (the tests' bad tree)
set -u
cd "$(dirname "$0")/.."
root=.
all=1
if [ "${1:-}" = "--layers-only" ]; then
  all=0
  root=${2:?--layers-only needs a folder}
fi
status=0
report() {  # report TITLE HITS
  if [ -n "$2" ]; then
    echo "$1"
    echo "$2"
    status=1
  fi
}

if [ $all = 1 ]; then
  # g++ 12 frees lambdas with by-value captures built inside a co_await expression wrongly
  # (a double free at run time). Name the lambda on the line before, then await it.
  hits=$(grep -rnE 'co_await[^;]*\[[^]&[:space:]]' src tests --include='*.cpp' --include='*.h' | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' | grep -v 'lint-ok' || true)
  report "co_await with a capturing lambda inside it (name the lambda first):" "$hits"

  # One format for the tree (.clang-format); fix with: clang-format -i FILE
  if command -v clang-format >/dev/null 2>&1; then
    hits=$(find src tests tools bench cmake \( -name '*.cpp' -o -name '*.h' \) -print0 |
           xargs -0 -r clang-format --dry-run 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' |
           cut -d: -f1 | sort -u || true)
    report "files that differ from .clang-format (run clang-format -i on them):" "$hits"
  else
    echo "clang-format not installed: format check skipped"
  fi
fi

# Layers. Third-party libraries are private to the platform layer; their system-wide headers
# stay reachable by path, so the compiler cannot stop a game file from including them.
third='#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|EGL/|KHR/|sqlite3|openssl/|curl/|vorbis/|ogg/|png\.h|ft2build|freetype|nlohmann/|stb_)'
src=$root/src
if [ -d "$src" ]; then
  game=$(find "$src" -mindepth 1 -maxdepth 1 -type d ! -name platform)
  if [ -n "$game" ]; then
    # shellcheck disable=SC2086
    hits=$(grep -rnE "$third" $game --include='*.cpp' --include='*.h' || true)
    report "game code includes a third-party header (reach it through a platform/ header):" "$hits"
    # Device folders (sdl/, gl/) may include their library's headers, so they are the platform's own.
    # shellcheck disable=SC2086
    hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*"platform/([^"]*/)?(sdl|gl)/' $game --include='*.cpp' --include='*.h' || true)
    report "game code includes a device header of the platform layer:" "$hits"
  fi
  if [ -d "$src/platform" ]; then
    hits=$(find "$src/platform" -name '*.h' -not -path '*/sdl/*' -not -path '*/gl/*' -print0 |
           xargs -0 -r grep -HnE "$third" || true)
    report "platform header exposes a third-party header to its includers (keep it in the .cpp):" "$hits"
    # The compiler refuses "frame/..." in platform code; a relative path would get past it.
    hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*"[^"]*\.\./' "$src/platform" --include='*.cpp' --include='*.h' || true)
    report "platform code includes by a relative path out of its folder:" "$hits"
  fi
fi
exit $status
