#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz/ with clang (the whole engine instrumented, under
# AddressSanitizer and UBSan) and runs each for its share of MINUTES, on a corpus kept in the
# build folder and seeded from the content pack and the test fixtures. Prints the coverage each
# harness reached and any crash file; exits 1 when a harness crashed.
#
#   tools/fuzz.sh 10                 # ten minutes in all
#   ZS_FUZZ_BUILD=build-x tools/fuzz.sh 2   # another build folder (default: build-fuzz)
#   ZS_JOBS=2                         # compile jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

usage() { echo "usage: tools/fuzz.sh MINUTES   (a number > 0: total fuzzing time)" >&2; exit 2; }
[ $# -eq 1 ] || usage
minutes=$1
awk -v m="$minutes" 'BEGIN { exit !(m ~ /^[0-9]+(\.[0-9]+)?$/ && m > 0) }' || usage
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ not found (Debian: clang, libclang-rt-14-dev)" >&2; exit 2; }

build=${ZS_FUZZ_BUILD:-build-fuzz}
case $build in /*) ;; *) build="$root/$build" ;; esac
jobs=${ZS_JOBS:-$(nproc 2>/dev/null || echo 2)}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

echo "== configuring $build (clang, ZS_FUZZ)"
cmake --preset fuzz -B "$build" "${launcher[@]}" >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
rm -f "$build.configure.log"
echo "== building the harnesses"
cmake --build "$build" -j"$jobs" --target fuzzers

harnesses=()
for src in tests/fuzz/*_fuzz.cpp; do harnesses+=("$(basename "$src" .cpp)"); done
[ ${#harnesses[@]} -gt 0 ] || { echo "fuzz.sh: no harness in tests/fuzz/" >&2; exit 1; }

# Seed inputs per harness, by what its name says it reads. Files above 64 KiB only slow the
# fuzzer down; the small ones hold every structure it needs.
seed_files() {
  local patterns=()
  case $1 in
    *atlas*) patterns=('*.atlas') ;;
    *skeleton*) patterns=('*.json' -path '*skeleton*') ;;
    *wav*) patterns=('*.wav') ;;
    *ogg*|*vorbis*) patterns=('*.ogg') ;;
    *png*|*image*|*texture*) patterns=('*.png') ;;
    *script*) patterns=('*.jsonl') ;;
    *promotion*) patterns=('*.json' -path '*net*') ;;
    *scene*|*content*|*json*|*template*) patterns=('*.json' -not -path '*skeleton*') ;;
    *) return 0 ;;
  esac
  find assets tests -type f -size -65k -name "${patterns[@]}" 2>/dev/null | sort
}

total=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
per=$(( total / ${#harnesses[@]} ))
[ "$per" -ge 1 ] || per=1
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# Leaks inside system libraries that are theirs to fix (each entry says why it stays).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/fuzz/lsan.supp}
crashed=0
summary=()
for h in "${harnesses[@]}"; do
  bin="$build/tests/$h"
  corpus="$build/fuzz/corpus/$h"
  seeds="$build/fuzz/seeds/$h"
  artifacts="$build/fuzz/artifacts/$h"
  log="$build/fuzz/$h.log"
  rm -rf "$seeds"
  mkdir -p "$corpus" "$seeds" "$artifacts"
  n=0
  while IFS= read -r f; do
    cp "$f" "$seeds/$n-$(basename "$f")"
    n=$((n + 1))
  done < <(seed_files "$h")
  echo "== $h: ${per}s, $n seed files, corpus $corpus"
  marker="$build/fuzz/$h.started"
  touch "$marker"  # crash files newer than this are this run's
  status=0
  "$bin" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  # A run that crashed early lacks some of these lines; "?" stands for them.
  start=$(grep -m1 -oE 'INITED cov: [0-9]+ ft: [0-9]+' "$log" | awk '{print $3}' || true)
  end=$(grep -oE '(DONE|NEW|REDUCE|pulse|INITED) +cov: [0-9]+' "$log" | tail -1 | awk '{print $NF}' || true)
  points=$(grep -m1 -oE 'Loaded [0-9]+ modules +\([0-9]+ inline 8-bit counters\)' "$log" | grep -oE '\([0-9]+' | tr -d '(' || true)
  runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | awk '{print $2}' || true)
  files=$(find "$corpus" -type f | wc -l)
  line="$h: coverage ${start:-?} after the seeds, ${end:-?} at the end (of ${points:-?} instrumented points); ${runs:-?} runs; corpus $files files"
  echo "   $line"
  if [ "$status" -ne 0 ]; then
    crashed=1
    line="$line; FAILED, see $log"
    echo "   $h FAILED (exit $status); log: $log"
    grep -m3 -E '==[0-9]+==ERROR|runtime error|ERROR: libFuzzer|SUMMARY' "$log" | sed 's/^/   /' || true
    find "$artifacts" -type f -newer "$marker" | sort | while IFS= read -r a; do
      echo "   crash file: $a (replay: $bin $a)"
    done
  fi
  summary+=("$line")
done
echo "== summary"
printf '%s\n' "${summary[@]}"
exit $crashed
