#!/usr/bin/env bash
# The lint's layer rules on a tree of known files: it fails, names every bad_* file and no ok_* one.
set -u
here=$(cd "$(dirname "$0")" && pwd)
out=$("$here/../../tools/lint.sh" --layers-only "$here/bad_tree")
rc=$?
echo "$out"
ok=1
[ $rc = 1 ] || { echo "expected exit code 1, got $rc"; ok=0; }
for f in $(cd "$here/bad_tree" && find src -name 'bad_*'); do
  echo "$out" | grep -q "$f" || { echo "not reported: $f"; ok=0; }
done
if echo "$out" | grep -q 'ok_'; then echo "an allowed file was reported"; ok=0; fi
[ $ok = 1 ]
