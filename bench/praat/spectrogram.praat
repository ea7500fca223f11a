# Praat's side of BM_ScreenSpectrogram and BM_FilterBankAtLimit (bench/spectrogram_bench.cpp): To Spectrogram
# over the same stretch (2 s of a 120 Hz pulse voice through two resonators, plus a little noise), as many
# frames as the screen has columns (1218) and 256 frequency rows up to half the rate: wide band with a 5-ms
# Gaussian window, narrow band with a 25-ms one; and the filter bank's longest segment, 63,200 samples at
# 16 kHz (3.95 s) in 472 columns.
# Run: praat --run bench/praat/spectrogram.praat 16000
form Spectrogram timing
  positive rate 16000
endform
s = Create Sound from formula: "voice", 1, 0, 5, rate, "0"
Formula: "if (col mod round(rate/120)) = 0 then 1 else 0 fi"
Filter with one formant (in-place): 600, 90
Filter with one formant (in-place): 1600, 100
Scale peak: 0.5
Formula: "self + randomGauss (0, 0.001)"
selectObject: s
stretch = Extract part: 0.5, 2.5, "rectangular", 1, "no"
selectObject: s
long = Extract part: 0.5, 0.5 + 63200 / rate, "rectangular", 1, "no"
procedure time: .sound, .window, .frames, .label$
  best = 1e9
  for i to 5
    selectObject: .sound
    .dur = Get total duration
    stopwatch
    sg = To Spectrogram: .window, rate / 2, .dur / .frames, rate / 512, "Gaussian"
    t = stopwatch
    best = min (best, t)
    removeObject: sg
  endfor
  appendInfoLine: "rate ", rate, " Hz: ", .label$, ", best of 5: ", fixed$ (best * 1000, 2), " ms"
endproc
@time: stretch, 0.005, 1218, "wide band, 1218 frames over 2 s"
@time: stretch, 0.025, 1218, "narrow band, 1218 frames over 2 s"
@time: long, 0.005, 472, "wide band, 472 frames over 63200 samples"
