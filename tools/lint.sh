#!/usr/bin/env bash
# House rules a compiler does not catch.
set -u
cd "$(dirname "$0")/.."
status=0
# g++ 12 frees lambdas with by-value captures built inside a co_await expression wrongly
# (a double free at run time). Name the lambda on the line before, then await it.
hits=$(grep -rnE 'co_await[^;]*\[[^]&[:space:]]' src tests --include='*.cpp' --include='*.h' | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' | grep -v 'lint-ok' || true)
if [ -n "$hits" ]; then
  echo "co_await with a capturing lambda inside it (name the lambda first):"
  echo "$hits"
  status=1
fi
exit $status
