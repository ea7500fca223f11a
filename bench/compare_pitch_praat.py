#!/usr/bin/env python3
"""Frame by frame, voxtrel-cli pitch against Praat's To Pitch (ac) on the same files.

For every file: the frames Praat calls voiced that voxtrel-cli leaves unvoiced (lost), the frames where both
call it voiced but disagree by more than 20 % (gross), the mean difference in semitones elsewhere, and the
frames Praat calls unvoiced that voxtrel-cli calls voiced.
  python3 bench/compare_pitch_praat.py BUILD_DIR FILE.wav... [--method fast|freq]
"""
import bisect, math, os, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PRAAT_TRACK = """form p
  sentence file
  sentence out
endform
s = Read from file: file$
p = To Pitch (ac): 0.01, 75, 15, "no", 0.03, 0.45, 0.01, 0.35, 0.14, 600
n = Get number of frames
writeFileLine: out$, "t,f0"
for i to n
  t = Get time from frame number: i
  f = Get value in frame: i, "Hertz"
  if f = undefined
    appendFileLine: out$, fixed$(t, 4), ",0"
  else
    appendFileLine: out$, fixed$(t, 4), ",", fixed$(f, 2)
  endif
endfor
"""


def rows(text):
    out = []
    for line in text.splitlines()[1:]:
        t, f = line.split(",")
        out.append((float(t), float(f) if f else 0.0))
    return out


def main():
    build, files = sys.argv[1], [a for a in sys.argv[2:] if not a.startswith("--")]
    method = "freq" if "--method=freq" in sys.argv or "freq" in sys.argv[2:] else "fast"
    files = [f for f in files if f not in ("fast", "freq")]
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "track.praat")
        with open(script, "w") as s:
            s.write(PRAAT_TRACK)
        print(f"{'file':40s} {'praat voiced':>12s} {'lost %':>7s} {'gross %':>8s} {'mean st':>8s} {'extra %':>8s}")
        for f in files:
            out = os.path.join(tmp, "p.csv")
            subprocess.run(["praat", "--run", script, os.path.abspath(f), out], check=True)
            praat = rows(open(out).read())
            vx = rows(subprocess.run([os.path.join(build, "voxtrel-cli"), "pitch", f, "--method", method],
                                     capture_output=True, text=True, check=True).stdout)
            times = [t for t, _ in vx]
            voiced = lost = both = gross = unvoiced = extra = 0
            st = []
            for t, f0 in praat:
                i = bisect.bisect_left(times, t)
                near = [j for j in (i - 1, i) if 0 <= j < len(vx)]
                if not near:
                    continue
                j = min(near, key=lambda j: abs(times[j] - t))
                if abs(times[j] - t) > 0.006:
                    continue
                g = vx[j][1]
                if f0 > 0:
                    voiced += 1
                    if g == 0:
                        lost += 1
                    else:
                        both += 1
                        if not 0.8 < g / f0 < 1.2:
                            gross += 1
                        else:
                            st.append(abs(12 * math.log2(g / f0)))
                else:
                    unvoiced += 1
                    extra += g > 0
            print(f"{os.path.basename(f):40s} {voiced:12d} {100 * lost / max(voiced, 1):7.1f} "
                  f"{100 * gross / max(both, 1):8.2f} {sum(st) / max(len(st), 1):8.3f} "
                  f"{100 * extra / max(unvoiced, 1):8.1f}")


if __name__ == "__main__":
    main()
