# Praat's side of BM_FormantTrackFullScreen (bench/spectra_bench.cpp): To Formant (burg) with a 10-ms step
# over a full screen (12.4 s of columns, 12.5 s of signal) of a synthetic vowel at the given rate.
# Run: praat --run bench/praat/formant_track.praat 11025
form Formant track timing
  positive rate 11025
endform
s = Create Sound from formula: "vowel", 1, 0, 12.5, rate, "0"
Formula: "if (col mod round(rate/120)) = 0 then 1 else 0 fi"
Filter with one formant (in-place): 600, 90
Filter with one formant (in-place): 1600, 100
Scale peak: 0.5
best = 1e9
for i to 5
  selectObject: s
  stopwatch
  f = To Formant (burg): 0.01, 5, 5500, 0.025, 50
  t = stopwatch
  best = min (best, t)
  removeObject: f
endfor
appendInfoLine: "rate ", rate, " Hz: To Formant (burg) over 12.5 s, best of 5: ", fixed$ (best * 1000, 1), " ms"
