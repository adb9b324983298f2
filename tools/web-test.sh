#!/usr/bin/env bash
# The browser build's test: installs what it needs (tools/web-build.sh), builds the `web`
# preset, then opens the page in headless Chromium through Playwright (tools/web/web_test.mjs):
# the title, a finger tap on Play, an autoplay route from the URL into a dish, the fruit kept
# across a reload, Web Audio, and the pages for a browser without WebGL 2 or storage. Before
# that, the engine's own tests that can run under node.
# Screenshots and traces land in build-web/web-test/. Skips with a message, exit code 0, when
# the toolchain cannot be installed here (no apt-get, not root and no sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! ./tools/web-build.sh; then
  if ! command -v emcc >/dev/null 2>&1 || ! command -v chromium >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "web test skipped: emscripten, chromium or npm is not installed and could not be (tools/web-packages.txt)"
    exit 0
  fi
  exit 1
fi
# The engine's own tests that run under node (cmake/web.cmake lists the folders).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web -DZS_WEB_TESTS=ON >/dev/null
cmake --build build-web -j"$(nproc 2>/dev/null || echo 2)" --target web_node_tests
ctest --test-dir build-web --output-on-failure -j2
(cd tools/web && npm ci --no-audit --no-fund --silent)
node tools/web/web_test.mjs build-web build-web/web-test
