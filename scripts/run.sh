#!/usr/bin/env bash
# Installs what is missing, builds Voxtrel and starts it (on the bundled demo recording when no file is given).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target voxtrel
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<MSG
voxtrel: there is no display here, so the window cannot be shown.
Run it on a virtual screen instead:   xvfb-run -s '-screen 0 1280x1024x24' $top/build/voxtrel [FILE.wav]
(Debian package xvfb), or drive it without a screen:   QT_QPA_PLATFORM=offscreen $top/build/voxtrel --script FILE
MSG
  exit 1
fi
# With no file named, the program starts on the bundled demo recording (four syllables carrying the four
# tones, made by scripts/make_demo.py).
if [ $# -eq 0 ]; then
  set -- "$top/resources/demo/demo.wav"
fi
exec "$top/build/voxtrel" "$@"
