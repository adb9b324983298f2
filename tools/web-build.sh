#!/usr/bin/env bash
# Builds the browser version (preset `web`): build-web/zestrels.html, .js, .wasm and .data.
# Installs the missing Debian packages of tools/web-packages.txt first (as root, or via sudo),
# and npm itself when there is no node/npm (the test's Playwright comes from npm).
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=$(grep -v '^#' tools/web-packages.txt | tr '\n' ' ')
command -v npm >/dev/null 2>&1 || pkgs="$pkgs npm"
missing=""
for p in $pkgs; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  command -v apt-get >/dev/null 2>&1 || { echo "install these packages first:$missing" >&2; exit 1; }
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq --no-install-recommends $missing
fi
# emcc's JavaScript optimiser needs Debian's acorn, which a node from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc 2>/dev/null || echo 2)"
for f in zestrels.wasm zestrels.data zestrels.js; do
  printf '%-14s %9d bytes, gzipped %9d\n' "$f" "$(stat -c %s build-web/$f)" "$(gzip -6 -c build-web/$f | wc -c)"
done
