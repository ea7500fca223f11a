#!/usr/bin/env python3
"""Writes resources/man/voxtrel-cli.1 from what a built voxtrel-cli says of itself: the command list of
`voxtrel-cli --help` and each command's `voxtrel-cli COMMAND --help`, between the page's fixed parts below.
Run it after adding or changing a command:  python3 scripts/make_man_page.py build/voxtrel-cli
(tests/cli/man_page_test.cpp fails while the page and the program disagree)."""
import os
import subprocess
import sys

HEAD = r'''.\" Man page of voxtrel-cli, made by scripts/make_man_page.py from the program's own --help texts.
.TH VOXTREL-CLI 1 "2026" "Voxtrel 0.1" "User Commands"
.SH NAME
voxtrel-cli \- the analyses of Voxtrel (speech analysis for phonetics) as a batch command
.SH SYNOPSIS
.B voxtrel-cli
.I COMMAND
.RI [ ARGS ...]
.br
.B voxtrel-cli
.B \-\-help
|
.B \-\-version
.SH DESCRIPTION
.B voxtrel-cli
reads WAV files as the desktop program
.BR voxtrel (1)
reads them (16-bit PCM, and 8-bit unsigned, 24- and 32-bit integer, 32- and 64-bit float, A-law and mu-law
samples converted to 16 bits) and prints what the program's analyses give, as CSV (with units in the header) or JSON on
standard output, or writes files. Times are in seconds, frequencies in hertz. Errors go to standard error:
the program's own message, then an English explanation.
.SH COMMANDS
'''

TAIL = r'''.SH EXIT STATUS
.TP
.B 0
success
.TP
.B 2
an edit the window would refuse (convert, filter, segment); the program's message is on standard error
.TP
.B 64
a malformed command line (the usage is printed)
.TP
.B 65
an input file that cannot be read or is refused; the program's message and an explanation are on standard
error
.TP
.B 69
a picture command without voxtrel\-cli\-picture beside voxtrel\-cli
.TP
.B 73
an output file that cannot be written (an old file of that name is left as it was)
.SH ENVIRONMENT
.TP
.B VOXTREL_DATA_DIR
The data directory (menu table, pictures, help, texts, demo); otherwise the installed one,
.IR /usr/share/voxtrel ,
found from the binary's own place.
.SH EXAMPLES
A pitch track for Praat, and one from Praat back into a recording:
.PP
.nf
.RS
voxtrel\-cli export ma3.wav \-\-pitchtier ma3.PitchTier
voxtrel\-cli import\-pitch ma3.wav ma3.Pitch \-o ma3\-praat.wav
.RE
.fi
.PP
The four label tiers for Praat, and a TextGrid from Praat into the label file ma3.lbl:
.PP
.nf
.RS
voxtrel\-cli export ma3.wav \-\-textgrid ma3.TextGrid
voxtrel\-cli import\-textgrid ma3.TextGrid ma3.wav \-\-replace
.RE
.fi
.SH SEE ALSO
.BR voxtrel (1),
.BR praat (1)
'''


# Options whose output is not a help text: `--version` prints the data directory of the program that
# made the page, which is not the one an installed program uses.
FIXED_ENTRIES = {
    '--version': 'Prints the version and the data directory in use.',
}


def roff(text):
    out = text.replace('\\', '\\\\').replace('-', '\\-')
    return '\n'.join(('\\&' + l if l.startswith(('.', "'")) else l) for l in out.split('\n'))


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else 'build/voxtrel-cli'
    listing = subprocess.run([cli, '--help'], capture_output=True, text=True, check=True).stdout
    names = [l.split()[1] for l in listing.splitlines() if l.startswith('  voxtrel-cli ')]
    page = [HEAD]
    for name in names:
        if name in FIXED_ENTRIES:
            page.append('.TP\n.BI "%s " ""\n%s\n' % (name, roff(FIXED_ENTRIES[name])))
            continue
        text = subprocess.run([cli, name, '--help'], capture_output=True, text=True).stdout
        lines = text.splitlines()
        usage = lines[0][len('usage: voxtrel-cli '):] if lines and lines[0].startswith('usage: ') else name
        rest = usage[len(name):].strip()
        page.append('.TP\n.BI "%s " "%s"\n' % (name, roff(rest).replace('"', '\\(dq')))
        body = '\n'.join(lines[1:]).strip()
        page.append((roff(body) if body else 'See\n.BR "voxtrel\\-cli %s \\-\\-help" .' % roff(name)) + '\n')
    page.append(TAIL)
    target = os.path.join(os.path.dirname(__file__), '..', 'resources', 'man', 'voxtrel-cli.1')
    tmp = target + '.new'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write(''.join(page))
    os.replace(tmp, target)


if __name__ == '__main__':
    main()
