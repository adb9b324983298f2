#!/usr/bin/env bash
# Installs the Debian packages of tools/debian-packages.txt that are missing (as root, or via sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=$(grep -v '^#' tools/debian-packages.txt | tr '\n' ' ')
missing=""
for p in $pkgs; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
command -v apt-get >/dev/null 2>&1 || { echo "install these packages first:$missing" >&2; exit 1; }
sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq $missing
