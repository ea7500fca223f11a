#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the full build and the Debian package made
# from it (scripts/test-package.sh installs, runs and removes it), then the core tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer in a second build directory, then (with clang) every
# file reader under libFuzzer for a bounded time in a third.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
jobs=$(nproc)

export QT_QPA_PLATFORM=offscreen
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" -j"$jobs"

# Services the tests talk to (a private sound server) are started by this helper and stopped on exit.
if [ -f "$top/scripts/test-services.sh" ]; then
  # shellcheck source=/dev/null
  source "$top/scripts/test-services.sh"
fi

ctest --test-dir "$top/build" --output-on-failure -j"$jobs" --timeout 600

# Package stage: the Debian package of the main build, installed (or unpacked), run and removed again.
rm -f "$top/build"/voxtrel_*.deb
(cd "$top/build" && cpack -G DEB >/dev/null)
bash "$top/scripts/test-package.sh" "$top/build"/voxtrel_*.deb

cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVOXTREL_WITH_UI=OFF -DVOXTREL_SANITIZE=ON
cmake --build "$top/build-asan" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build-asan" --output-on-failure -j"$jobs" --timeout 900

# Fuzz stage: each reader of outside input (tests/fuzz/<reader>_fuzz.cpp) runs for a bounded time from its
# seed corpus, copied to a temporary folder so that what the fuzzer adds never lands in the repository. A
# crash, a sanitizer report or a failed check fails the script; the input that did it is kept under
# build-fuzz/fuzz-logs/ beside the run's log.
fuzz_probe_dir=$(mktemp -d "${TMPDIR:-/tmp}/voxtrel-fuzz-probe.XXXXXX")
fuzz_usable=""
if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "voxtrel: clang++ not found; the fuzz stage is skipped" >&2
elif ! printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o "$fuzz_probe_dir/probe" >/dev/null 2>&1; then
  echo "voxtrel: clang++ cannot link a libFuzzer program (libclang-rt-14-dev missing?); the fuzz stage is skipped" >&2
else
  fuzz_usable=1
fi
rm -rf "$fuzz_probe_dir"
if [ -n "$fuzz_usable" ]; then
  fuzz_build="$top/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOXTREL_WITH_UI=OFF \
    -DVOXTREL_FUZZ=ON
  cmake --build "$fuzz_build" -j"$jobs" --target voxtrel_fuzz
  fuzz_logs="$fuzz_build/fuzz-logs"
  rm -rf "$fuzz_logs"
  mkdir -p "$fuzz_logs"
  fuzz_tmp=$(mktemp -d "${TMPDIR:-/tmp}/voxtrel-fuzz.XXXXXX")

  fuzz_one() {
    local name=$1 work="$fuzz_tmp/$1"
    mkdir -p "$work/corpus" "$work/tmp"
    cp "$top/tests/fuzz/corpus/$name/"* "$work/corpus/"
    # The files the program itself ships are seeds too.
    case $name in
      command_table) cp "$top/resources/menu/"*.menu "$work/corpus/" 2>/dev/null || true ;;
      dib_picture) cp "$top/resources/"*.bmp "$work/corpus/" 2>/dev/null || true ;;
    esac
    local dict=()
    if [ -f "$top/tests/fuzz/$name.dict" ]; then dict=(-dict="$top/tests/fuzz/$name.dict"); fi
    if TMPDIR="$work/tmp" "$fuzz_build/${name}_fuzz" "${dict[@]}" -max_total_time=15 -timeout=10 \
         -rss_limit_mb=2048 -artifact_prefix="$fuzz_logs/$name-" "$work/corpus" >"$fuzz_logs/$name.log" 2>&1; then
      echo 0 >"$work/status"
    else
      echo $? >"$work/status"
    fi
  }

  # At most $jobs at a time; a run is over when it has written its status. (Plain `wait` would also wait for
  # the sound server, a background job of this shell too.)
  fuzz_names=()
  fuzz_pids=()
  fuzz_running() {
    local n=0 name
    for name in "${fuzz_names[@]}"; do [ -f "$fuzz_tmp/$name/status" ] || n=$((n + 1)); done
    echo "$n"
  }
  for source in "$top"/tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    while [ "$(fuzz_running)" -ge "$jobs" ]; do sleep 0.5; done
    fuzz_names+=("$name")
    fuzz_one "$name" &
    fuzz_pids+=("$!")
  done
  for pid in "${fuzz_pids[@]}"; do wait "$pid" || true; done
  fuzz_failed=0
  for name in "${fuzz_names[@]}"; do
    status=$(cat "$fuzz_tmp/$name/status" 2>/dev/null || echo "no status")
    if [ "$status" = 0 ]; then
      echo "fuzz $name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$fuzz_logs/$name.log" || echo done)"
    else
      echo "fuzz $name FAILED (exit $status); log and input under $fuzz_logs:" >&2
      tail -n 40 "$fuzz_logs/$name.log" >&2
      fuzz_failed=1
    fi
  done
  rm -rf "$fuzz_tmp"
  if [ "$fuzz_failed" != 0 ]; then exit 1; fi
fi
