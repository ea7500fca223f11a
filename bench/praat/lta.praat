# Praat's side of BM_Lta60Seconds (bench/frame_bench.cpp) and of `voxtrel-cli lta`: the long-term average
# spectrum of a sound file with To Ltas (bandwidth 31.25 Hz, the bin width of a 512-point transform at
# 16 kHz). Time the whole process: time praat --run bench/praat/lta.praat /ABSOLUTE/PATH/speech60.wav
form LTA timing
  sentence file /tmp/speech60.wav
endform
s = Read from file: file$
d = Get total duration
stopwatch
l = To Ltas: 31.25
t = stopwatch
appendInfoLine: "To Ltas (31.25 Hz) over ", fixed$ (d, 1), " s: ", fixed$ (t * 1000, 1), " ms"
