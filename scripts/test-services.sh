# Sourced by scripts/test.sh: starts a private PulseAudio server for the tests of the real sound backend and
# stops it (by its PID) when the test script exits.
#   - a null sink "nul" (plays into nothing) and a remap source "mic" of its monitor, so that what is played
#     can be recorded back;
#   - everything in a private runtime folder: the server never touches a desktop's own sound server;
#   - exports PULSE_SERVER (every test that opens a real device uses this server) and VOXTREL_TEST_PULSE=1.
# Where the server cannot start, the real-backend tests skip with a message and the others still run.

voxtrel_pulse_dir=""
voxtrel_pulse_pid=""

voxtrel_stop_services() {
  if [ -n "$voxtrel_pulse_pid" ] && kill -0 "$voxtrel_pulse_pid" 2>/dev/null; then
    kill "$voxtrel_pulse_pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$voxtrel_pulse_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$voxtrel_pulse_pid" 2>/dev/null || true
  fi
  if [ -n "$voxtrel_pulse_dir" ]; then rm -rf "$voxtrel_pulse_dir"; fi
  voxtrel_pulse_pid=""
  voxtrel_pulse_dir=""
}

voxtrel_start_pulse() {
  if ! command -v pulseaudio >/dev/null 2>&1 || ! command -v pactl >/dev/null 2>&1; then
    echo "voxtrel: pulseaudio/pactl not installed; the real sound backend tests will be skipped" >&2
    return 0
  fi
  if ! voxtrel_pulse_dir=$(mktemp -d "${TMPDIR:-/tmp}/voxtrel-pulse.XXXXXX"); then
    voxtrel_pulse_dir=""
    echo "voxtrel: no temporary folder for the sound server; the real sound backend tests will be skipped" >&2
    return 0
  fi
  mkdir -p "$voxtrel_pulse_dir/runtime" "$voxtrel_pulse_dir/home"
  chmod 700 "$voxtrel_pulse_dir/runtime"
  # The sink takes the rate of the stream played into it, so what comes back from "mic" is sample-exact.
  printf 'avoid-resampling = yes\n' >"$voxtrel_pulse_dir/daemon.conf"
  local socket="$voxtrel_pulse_dir/runtime/native"
  # -n: no default configuration; the modules below are all the server has.
  env -u PULSE_SERVER XDG_RUNTIME_DIR="$voxtrel_pulse_dir/runtime" HOME="$voxtrel_pulse_dir/home" \
    XDG_CONFIG_HOME="$voxtrel_pulse_dir/home" PULSE_CONFIG="$voxtrel_pulse_dir/daemon.conf" \
    pulseaudio --daemonize=no --system=false -n --exit-idle-time=-1 --disable-shm=yes --log-target=stderr \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$socket" \
    --load="module-null-sink sink_name=nul rate=11025 channels=1" \
    --load="module-remap-source source_name=mic master=nul.monitor" \
    >"$voxtrel_pulse_dir/server.log" 2>&1 &
  voxtrel_pulse_pid=$!
  local ready=""
  for _ in $(seq 1 100); do
    if ! kill -0 "$voxtrel_pulse_pid" 2>/dev/null; then break; fi
    if PULSE_SERVER="unix:$socket" pactl info >/dev/null 2>&1; then ready=1; break; fi
    sleep 0.1
  done
  if [ -z "$ready" ]; then
    echo "voxtrel: the private PulseAudio server did not start; the real sound backend tests will be skipped" >&2
    sed 's/^/  pulseaudio: /' "$voxtrel_pulse_dir/server.log" | tail -n 5 >&2 || true
    voxtrel_stop_services
    return 0
  fi
  PULSE_SERVER="unix:$socket" pactl set-default-sink nul >/dev/null || true
  PULSE_SERVER="unix:$socket" pactl set-default-source mic >/dev/null || true
  export PULSE_SERVER="unix:$socket"
  export VOXTREL_TEST_PULSE=1
  # The tests that play and record on this one server take this lock in turn (ctest runs tests side by
  # side, and two of them on one sink would hear each other).
  export VOXTREL_PULSE_LOCK="$voxtrel_pulse_dir/tests.lock"
  echo "voxtrel: private PulseAudio server running (pid $voxtrel_pulse_pid)"
}

# Keeps test.sh's exit status: the trap runs the cleanup and then exits with the status it was given.
trap 'voxtrel_status=$?; voxtrel_stop_services; exit $voxtrel_status' EXIT
voxtrel_start_pulse
