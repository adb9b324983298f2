#!/usr/bin/env bash
# The browser build's test: installs what it needs (tools/web-build.sh), builds the `web`
# preset, then opens the page in headless Chromium through Playwright (tools/web/web_test.mjs):
# the title, a finger tap on Play, an autoplay route from the URL into a dish, the fruit kept
# across a reload, Web Audio, and the pages for a browser without WebGL 2 or storage.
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
(cd tools/web && npm ci --no-audit --no-fund --silent)
node tools/web/web_test.mjs build-web build-web/web-test
