#!/usr/bin/env bash
# Tests the Debian package: installs it, checks that the installed programs run and find their data, and
# removes it again.
#
#   bash scripts/test-package.sh PACKAGE.deb
#
# As root with apt-get, and with no voxtrel package installed beforehand, the package is really installed
# (`apt-get install ./voxtrel_*.deb`, which fetches missing dependencies from the Debian archive) and
# removed at the end. Otherwise (not root, or a voxtrel package the user installed is present, or
# VOXTREL_PACKAGE_TEST=extract) it is unpacked with dpkg-deb -x into a temporary root and run from there;
# the programs find their data from their own place, so that tests the same layout.
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
# Two runs on one machine take turns, so that one never removes the package while the other tests it.
exec 9>/tmp/voxtrel-package-test.lock
flock 9
mode=${VOXTREL_PACKAGE_TEST:-}
if [ -z "$mode" ]; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null &&
     ! dpkg-query -W -f='${Status}' voxtrel 2>/dev/null | grep -q 'install ok installed'; then
    mode=install
  else
    mode=extract
  fi
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/voxtrel-package.XXXXXX")
installed=""
cleanup() {
  if [ -n "$installed" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=120 voxtrel >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

echo "package test: $(basename "$deb") ($mode)"
fields=$(dpkg-deb -f "$deb" Package Version Depends)
grep -q '^Package: voxtrel$' <<<"$fields" || fail "the package is not named voxtrel"
grep -q 'libqt6widgets6' <<<"$fields" || fail "the package does not depend on the Qt libraries: $fields"

if [ "$mode" = install ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=120 \
    "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
  installed=1
  root=""
  hash -r
else
  root="$work/root"
  dpkg-deb -x "$deb" "$root"
fi
bin="$root/usr/bin"
data="$root/usr/share/voxtrel"

for f in "$bin/voxtrel" "$bin/voxtrel-cli" "$data/menu/voxtrel.menu" "$data/voxtrel1.bmp" "$data/help/voxtrel.html" \
         "$data/demo/demo.wav" "$data/dialogs/DIALOG4.ui" "$data/Ipacode.txt" \
         "$root/usr/share/man/man1/voxtrel-cli.1.gz" "$root/usr/share/man/man1/voxtrel.1.gz" "$root/usr/share/applications/voxtrel.desktop" \
         "$root/usr/share/icons/hicolor/scalable/apps/voxtrel.svg" \
         "$root/usr/share/icons/hicolor/48x48/apps/voxtrel.png"; do
  [ -e "$f" ] || fail "the package does not install ${f#"$root"}"
done
# Every program the build makes is in the package (voxtrel-cli runs its helpers from beside itself).
for helper in voxtrel-cli-picture; do
  if [ -x "$(dirname "$deb")/$helper" ] && [ ! -x "$bin/$helper" ]; then fail "the package lacks $helper"; fi
done

version=$(env -u VOXTREL_DATA_DIR "$bin/voxtrel-cli" --version)
grep -q "^voxtrel-cli " <<<"$version" || fail "voxtrel-cli --version printed: $version"
grep -qx "data directory: $data" <<<"$version" || fail "the installed voxtrel-cli does not find its data: $version"

# One analysis on the shipped demo recording: a pitch track with voiced columns, and a PitchTier.
env -u VOXTREL_DATA_DIR "$bin/voxtrel-cli" pitch "$data/demo/demo.wav" >"$work/pitch.csv"
voiced=$(awk -F, 'NR > 1 && $2 > 0' "$work/pitch.csv" | wc -l)
[ "$voiced" -gt 50 ] || fail "the installed voxtrel-cli found $voiced voiced columns in the demo"
env -u VOXTREL_DATA_DIR "$bin/voxtrel-cli" export "$data/demo/demo.wav" --pitchtier "$work/demo.PitchTier"
grep -q 'Object class = "PitchTier"' "$work/demo.PitchTier" || fail "export wrote no PitchTier"

# The desktop program starts off screen on its installed data and opens the demo: the menu table read (a
# missing data directory shows its message at the start), the recording loaded.
printf 'dump %s\n' "$work/start.json" >"$work/start.script"
(cd "$work" && env -u VOXTREL_DATA_DIR QT_QPA_PLATFORM=offscreen \
   "$bin/voxtrel" --screen 1280x1024 --script "$work/start.script" "$data/demo/demo.wav") \
  >"$work/voxtrel.log" 2>&1 || { cat "$work/voxtrel.log" >&2; fail "the installed voxtrel did not run its script"; }
if grep -q "message" "$work/voxtrel.log"; then cat "$work/voxtrel.log" >&2; fail "the installed voxtrel complained at its start"; fi
grep -q '"SampleCount":[1-9]' "$work/start.json" || fail "the installed voxtrel did not open the demo"

desktop-file-validate "$root/usr/share/applications/voxtrel.desktop" >"$work/desktop.log" 2>&1 || true
if grep -q "error" "$work/desktop.log"; then cat "$work/desktop.log" >&2; fail "the installed desktop entry is not valid"; fi
zcat "$root/usr/share/man/man1/voxtrel-cli.1.gz" | grep -q '^\.SH EXIT STATUS' || fail "the voxtrel-cli man page is not readable"
zcat "$root/usr/share/man/man1/voxtrel.1.gz" | grep -q '^\.SH SYNOPSIS' || fail "the voxtrel man page is not readable"

if [ "$mode" = install ]; then
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=120 voxtrel >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get remove failed"; }
  installed=""
  hash -r
  [ ! -e /usr/bin/voxtrel-cli ] && [ ! -e /usr/share/voxtrel ] || fail "apt-get remove left the programs or the data behind"
fi
echo "package test: passed"
