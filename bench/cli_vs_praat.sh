#!/bin/bash
# Side by side, one core: voxtrel-cli pitch and formants --track against Praat's To Pitch (ac) and To Formant
# (burg) on the same 90-s, 16-kHz file (bench/praat/make_speech.praat), and voxtrel-cli lta against Praat's
# To Ltas (31.25 Hz) on its first 60 s, each timed as a whole process (start, read, analyse, write), best of
# N runs in wall time and in CPU time, and voxtrel-cli info alone (the start-up floor). The LTA, which
# spreads its frames over the cores it may use, is timed on two cores as well (CORES2, the CI machine's two).
#   [CORE=0] [CORES2=0,1] bash bench/cli_vs_praat.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-7}
core=${CORE:-0}
cores2=${CORES2:-0,1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wav=$work/speech16k.wav
praat --run "$here/praat/make_speech.praat" "$wav" 16000 1

# Best of the runs of "$@" on one core, output discarded: "WALL CPU" in seconds, CPU being the process's
# user and system time (what a busy machine's other work does not inflate).
best() {
  python3 - "$runs" "$core" "$@" <<'PY'
import os, subprocess, sys, time
runs, core, cmd = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
wall = cpu = float("inf")
for _ in range(runs):
    t0 = time.perf_counter()
    p = subprocess.Popen(["taskset", "-c", core] + cmd, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    wall = min(wall, time.perf_counter() - t0)
    cpu = min(cpu, usage.ru_utime + usage.ru_stime)
    assert os.waitstatus_to_exitcode(status) == 0, cmd
print(f"{wall:.4f} {cpu:.4f}")
PY
}

cli=$build/voxtrel-cli
p_vx=$(best "$cli" pitch "$wav")
p_pr=$(best praat --run "$here/praat/pitch_ac_process.praat" "$wav" "$work/p.txt")
f_vx=$(best "$cli" formants "$wav" --track)
f_vx_all=$(best "$cli" formants "$wav" --track --all)
f_pr=$(best praat --run "$here/praat/formant_burg_process.praat" "$wav" "$work/f.txt")
l_vx=$(best "$cli" lta "$wav" --to 60)
l_pr=$(best praat --run "$here/praat/lta.praat" "$wav" 60)
l_vx2=$(core=$cores2 best "$cli" lta "$wav" --to 60)
i_vx=$(best "$cli" info "$wav")
ratio() { python3 -c "print(f'{$1 / $2:.1f}')"; }
row() {  # name "WALL CPU"
  set -- "$1" $2
  printf '  %-36s %8s s wall %8s s cpu\n' "$1" "$2" "$3"
}
ratios() {  # name "WALL CPU" (voxtrel) "WALL CPU" (praat)
  local a=($2) b=($3)
  printf '  %-36s %8s x wall %8s x cpu\n' "$1" "$(ratio "${b[0]}" "${a[0]}")" "$(ratio "${b[1]}" "${a[1]}")"
}
echo "90 s at 16000 Hz, one core (taskset -c $core), whole process, best of $runs"
row "voxtrel-cli pitch" "$p_vx"
row "praat To Pitch (ac)" "$p_pr"
ratios "  praat / voxtrel-cli" "$p_vx" "$p_pr"
row "voxtrel-cli formants --track" "$f_vx"
row "voxtrel-cli formants --track --all" "$f_vx_all"
row "praat To Formant (burg)" "$f_pr"
ratios "  praat / voxtrel-cli (--track)" "$f_vx" "$f_pr"
ratios "  praat / voxtrel-cli (--all)" "$f_vx_all" "$f_pr"
row "voxtrel-cli lta (60 s)" "$l_vx"
row "praat To Ltas (60 s, 31.25 Hz)" "$l_pr"
ratios "  praat / voxtrel-cli" "$l_vx" "$l_pr"
row "voxtrel-cli lta (60 s, cores $cores2)" "$l_vx2"
ratios "  praat (one core) / voxtrel-cli" "$l_vx2" "$l_pr"
row "voxtrel-cli info" "$i_vx"
