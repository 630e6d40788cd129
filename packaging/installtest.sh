#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs an installed program
# from elsewhere, as a user of the installed suite would. The prefix has a
# blank in its name, as a teacher's "Mathe Werkstatt" folder would.
set -euo pipefail
build="$1"
top="$(mktemp -d)"
prefix="$top/Mathe Werkstatt"
work="$(mktemp -d)"
trap 'rm -rf "$top" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
for exe in mathe-werkstatt greeting; do
  [ -x "$prefix/bin/$exe" ] || fail "$exe not installed"
done
[ -f "$prefix/share/applications/mathe-werkstatt.desktop" ] || fail "no desktop entry of the start menu"
for desktop in "$prefix"/share/applications/*.desktop; do
  exec="$(sed -n 's/^Exec=//p' "$desktop")"
  # A path with a blank must be quoted, or the desktop starts its first word.
  case "$exec" in
    \"*\") exec="${exec:1:-1}" ;;
    *" "*) fail "$desktop: Exec=$exec is cut at its blank" ;;
  esac
  icon="$(sed -n 's/^Icon=//p' "$desktop")"
  [ -x "$exec" ] || fail "$desktop starts $exec, which is not there"
  [ -f "$icon" ] || fail "$desktop shows $icon, which is not there"
  if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "$desktop"; fi
done
# (The programs themselves may carry source names for diagnostics, as a sanitizer build does.)
if grep -rlqsF "$build" "$prefix/share"; then fail "an installed file points into the build tree: $(grep -rlsF "$build" "$prefix/share" | head -1)"; fi

cd "$work"
printf 'Guten Tag\n' > keys.txt
mkdir dump
set +e
MW_HOST=headless MW_KEYS=keys.txt MW_DUMP=dump "$prefix/bin/greeting"
code=$?
set -e
[ "$code" -eq 0 ] || fail "the installed greeting ended with $code"
grep -q hallo dump/transcript.txt || fail "the installed greeting wrote no hallo"
echo "installed $(ls "$prefix/bin" | wc -l) programs and $(ls "$prefix/share/applications" | wc -l) desktop entries"
