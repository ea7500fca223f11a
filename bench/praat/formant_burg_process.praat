# One whole run of To Formant (burg) on a file, as a process would: read, analyse, write the track as
# text. For the side-by-side timing of bench/cli_vs_praat.sh. Standard settings (0.01 s step, 5 formants
# up to 5500 Hz, 25-ms window, pre-emphasis from 50 Hz).
#   praat --run bench/praat/formant_burg_process.praat /abs/in.wav /abs/out.txt
form Formants
  sentence file
  sentence out
endform
s = Read from file: file$
f = To Formant (burg): 0.01, 5, 5500, 0.025, 50
Save as short text file: out$
