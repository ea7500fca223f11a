# Times Praat's To Pitch (ac) on a sound file with its standard settings (time step 0.01 s to match the
# 10-ms columns, floor 75 Hz, ceiling 600 Hz), reading the file outside the timed part.
#   praat --run bench/praat/pitch_ac.praat /abs/path/file.wav [repeats]
form Pitch timing
  sentence file
  integer repeats 3
endform
sound = Read from file: file$
best = 1e9
for i to repeats
  selectObject: sound
  stopwatch
  pitch = To Pitch (ac): 0.01, 75, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, 600
  t = stopwatch
  if t < best
    best = t
  endif
  removeObject: pitch
endfor
selectObject: sound
duration = Get total duration
writeInfoLine: file$, ": ", fixed$(duration, 1), " s, To Pitch (ac) best of ", repeats, ": ", fixed$(best * 1000, 1), " ms"
