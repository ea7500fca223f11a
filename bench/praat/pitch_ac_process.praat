# One whole run of To Pitch (ac) on a file, as a process would: read, analyse, write the track as text. For
# the side-by-side timing of bench/cli_vs_praat.sh. Standard settings (time step 0.01 s, 75 ... 600 Hz).
#   praat --run bench/praat/pitch_ac_process.praat /abs/in.wav /abs/out.txt
form Pitch
  sentence file
  sentence out
endform
s = Read from file: file$
p = To Pitch (ac): 0.01, 75, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, 600
Save as short text file: out$
