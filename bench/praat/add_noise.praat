# Adds white noise at a given SNR to a file from make_speech.praat, the SNR taken against the speech's RMS
# inside its syllables (0.3 ... 1.5 s of every 2 s), so that the pauses hold noise alone.
#   praat --run bench/praat/add_noise.praat /abs/in.wav /abs/out.wav 10
form Noise
  sentence file
  sentence out
  real snr_db 10
endform
s = Read from file: file$
speech = Get root-mean-square: 0.3, 1.5
noise = speech / 10 ^ (snr_db / 20)
Formula: "self + randomGauss (0, noise)"
Save as WAV file: out$
