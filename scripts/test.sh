#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the full build and the Debian package made
# from it (scripts/test-package.sh installs, runs and removes it), then every test again (the window, the
# script runner and the virtual devices included) under AddressSanitizer and UndefinedBehaviorSanitizer in a
# second build directory, then (with clang) every file reader under libFuzzer for a bounded time in a third.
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

# The programs the ui tests start (voxtrel, voxtrel-cli) are the sanitized ones too and inherit the options.
# Memory that third-party libraries keep until exit (fontconfig's caches) is suppressed by name.
cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVOXTREL_WITH_UI=ON -DVOXTREL_SANITIZE=ON
cmake --build "$top/build-asan" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$top/scripts/lsan-suppressions.txt:print_suppressions=0" \
  ctest --test-dir "$top/build-asan" --output-on-failure -j"$jobs" --timeout 900

# Fuzz stage: each reader of outside input runs for a bounded time (scripts/fuzz.sh MINUTES runs them longer).
VOXTREL_FUZZ_JOBS="$jobs" bash "$top/scripts/fuzz.sh" --seconds 15
