# Writes a 90-s synthetic Mandarin-like utterance for the side-by-side timings (bench/cli_vs_praat.sh): 45
# syllables of 1.2 s every 2 s carrying the four tones in turn (a male voice, 90 ... 160 Hz), a glottal
# pulse train through five formants, with pauses between the syllables.
#   praat --run bench/praat/make_speech.praat /abs/path/out.wav 16000 [F0_SCALE]
form Speech
  sentence out
  positive rate 16000
  positive f0_scale 1
endform
duration = 90
pitch = Create PitchTier: "f0", 0, duration
for k from 0 to duration / 2 - 1
  t0 = 2 * k + 0.3
  tone = k mod 4
  for i from 0 to 12
    u = i / 12
    if tone = 0
      f = 150
    elsif tone = 1
      f = 105 + 45 * u * u
    elsif tone = 2
      f = 120 - 30 * sin (pi * u * 0.8) + 20 * u
    else
      f = 160 - 70 * u
    endif
    Add point: t0 + 1.2 * u, f * f0_scale
  endfor
endfor
points = To PointProcess
pulses = To Sound (pulse train): rate, 1, 0.05, 2000
Formula: "if (x mod 2) > 0.3 and (x mod 2) < 1.5 then self else 0 fi"
Filter with one formant (in-place): 700, 90
Filter with one formant (in-place): 1200, 110
Filter with one formant (in-place): 2600, 160
Filter with one formant (in-place): 3500, 250
Filter with one formant (in-place): 4500, 300
Scale peak: 0.6
Save as WAV file: out$
