# Praat's side of BM_Lta60Seconds (bench/frame_bench.cpp) and of `voxtrel-cli lta` (bench/cli_vs_praat.sh):
# the long-term average spectrum of a sound file with To Ltas (bandwidth 31.25 Hz, the bin width of a
# 512-point transform at 16 kHz), over its first SECONDS (0: the whole file). Time the whole process:
#   time praat --run bench/praat/lta.praat /ABSOLUTE/PATH/speech.wav [SECONDS]
form LTA timing
  sentence file /tmp/speech60.wav
  real seconds 0
endform
s = Read from file: file$
if seconds > 0
  s = Extract part: 0, seconds, "rectangular", 1, "no"
endif
d = Get total duration
stopwatch
l = To Ltas: 31.25
t = stopwatch
appendInfoLine: "To Ltas (31.25 Hz) over ", fixed$ (d, 1), " s: ", fixed$ (t * 1000, 1), " ms"
