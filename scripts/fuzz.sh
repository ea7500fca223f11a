#!/usr/bin/env bash
# Runs every file reader's fuzzer (tests/fuzz/<reader>_fuzz.cpp) under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, each for the given time, from its seed corpus copied to a temporary folder (so
# that what the fuzzer adds never lands in the repository).
#
#   scripts/fuzz.sh MINUTES          every reader for MINUTES minutes (a longer search before a release)
#   scripts/fuzz.sh --seconds N      every reader for N seconds (scripts/test.sh uses 15)
#
# VOXTREL_FUZZ_JOBS readers run at a time (default: the number of processors). A crash, a sanitizer report
# or a failed check fails the script; the input that did it is kept under build-fuzz/fuzz-logs/ beside the
# run's log. At the end each reader's executions and its coverage (libFuzzer's cov = code edges reached,
# ft = features) are printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: $0 MINUTES | --seconds N" >&2
  exit 2
}
[ $# -ge 1 ] || usage
if [ "$1" = "--seconds" ]; then
  [ $# -eq 2 ] || usage
  seconds=$2
else
  [ $# -eq 1 ] || usage
  seconds=$(( $1 * 60 ))
fi
case $seconds in '' | *[!0-9]*) usage ;; esac
[ "$seconds" -gt 0 ] || usage
jobs=${VOXTREL_FUZZ_JOBS:-$(nproc)}

probe_dir=$(mktemp -d "${TMPDIR:-/tmp}/voxtrel-fuzz-probe.XXXXXX")
usable=""
if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "voxtrel: clang++ not found; the fuzzers are not run" >&2
elif ! printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o "$probe_dir/probe" >/dev/null 2>&1; then
  echo "voxtrel: clang++ cannot link a libFuzzer program (libclang-rt-14-dev missing?); the fuzzers are not run" >&2
else
  usable=1
fi
rm -rf "$probe_dir"
[ -n "$usable" ] || exit 0

build="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOXTREL_WITH_UI=OFF \
  -DVOXTREL_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target voxtrel_fuzz >/dev/null
logs="$build/fuzz-logs"
rm -rf "$logs"
mkdir -p "$logs"
work_root=$(mktemp -d "${TMPDIR:-/tmp}/voxtrel-fuzz.XXXXXX")
trap 'rm -rf "$work_root"' EXIT

run_one() {
  local name=$1 work="$work_root/$1"
  mkdir -p "$work/corpus" "$work/tmp"
  cp "$top/tests/fuzz/corpus/$name/"* "$work/corpus/"
  # The files the program itself ships are seeds too.
  case $name in
    command_table) cp "$top/resources/menu/"*.menu "$work/corpus/" 2>/dev/null || true ;;
    dib_picture) cp "$top/resources/"*.bmp "$work/corpus/" 2>/dev/null || true ;;
  esac
  local dict=()
  if [ -f "$top/tests/fuzz/$name.dict" ]; then dict=(-dict="$top/tests/fuzz/$name.dict"); fi
  if TMPDIR="$work/tmp" "$build/${name}_fuzz" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$logs/$name-" "$work/corpus" \
       >"$logs/$name.log" 2>&1; then
    echo 0 >"$work/status"
  else
    echo $? >"$work/status"
  fi
}

# At most $jobs at a time; a run is over when it has written its status. (Plain `wait` would also wait for
# other background jobs of a shell that sources this, such as the test sound server.)
names=()
pids=()
running() {
  local n=0 name
  for name in "${names[@]}"; do [ -f "$work_root/$name/status" ] || n=$((n + 1)); done
  echo "$n"
}
for source in "$top"/tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  while [ "$(running)" -ge "$jobs" ]; do sleep 0.5; done
  names+=("$name")
  run_one "$name" &
  pids+=("$!")
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

failed=0
for name in "${names[@]}"; do
  status=$(cat "$work_root/$name/status" 2>/dev/null || echo "no status")
  if [ "$status" = 0 ]; then
    # The last status line ("#N DONE cov: C ft: F corp: ...") and the final stats give the figures.
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$logs/$name.log" | tail -n 1 || true)
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' || true)
    cov=$(echo "$done_line" | grep -o 'cov: [0-9]*' | grep -o '[0-9]*' || true)
    ft=$(echo "$done_line" | grep -o 'ft: [0-9]*' | grep -o '[0-9]*' || true)
    corp=$(echo "$done_line" | grep -o 'corp: [0-9]*' | grep -o '[0-9]*' || true)
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s, cov ${cov:-?}, ft ${ft:-?}, corpus ${corp:-?}"
  else
    echo "fuzz $name FAILED (exit $status); log and input under $logs:" >&2
    tail -n 40 "$logs/$name.log" >&2
    failed=1
  fi
done
exit "$failed"
