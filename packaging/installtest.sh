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
# One command in bin; the programs where it looks for them.
[ "$(ls "$prefix/bin")" = "mathe-werkstatt" ] || fail "bin holds $(ls "$prefix/bin" | tr '\n' ' ')"
[ -x "$prefix/lib/mathe-werkstatt/greeting" ] || fail "greeting is not in lib/mathe-werkstatt"
[ -f "$prefix/share/applications/mathe-werkstatt.desktop" ] || fail "no desktop entry of the start menu"
for desktop in "$prefix"/share/applications/*.desktop; do
  exec="$(sed -n 's/^Exec=//p' "$desktop")"
  # The command's path has a blank: quoted, or the desktop starts its first word.
  case "$exec" in
    \"*) command="${exec#\"}"; command="${command%%\"*}"; program="${exec##*\" }" ;;
    *) fail "$desktop: Exec=$exec is cut at its blank" ;;
  esac
  [ "$command" = "$prefix/bin/mathe-werkstatt" ] || fail "$desktop starts $command"
  name="$(basename "$desktop" .desktop)"
  [ "$program" = "${name#mathe-werkstatt-}" ] || [ "$name" = mathe-werkstatt ] || fail "$desktop starts $program"
  icon="$(sed -n 's/^Icon=//p' "$desktop")"
  for size in 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "$desktop shows $icon, not there in $size pixels"
  done
  if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "$desktop"; fi
done
# (The programs themselves may carry source names for diagnostics, as a sanitizer build does.)
if grep -rlqsF "$build" "$prefix/share"; then fail "an installed file points into the build tree: $(grep -rlsF "$build" "$prefix/share" | head -1)"; fi

cd "$work"
printf 'Guten Tag\n' > keys.txt
mkdir dump
set +e
MW_HOST=headless MW_KEYS=keys.txt MW_DUMP=dump "$prefix/bin/mathe-werkstatt" greeting
code=$?
set -e
[ "$code" -eq 0 ] || fail "the installed greeting ended with $code"
grep -q hallo dump/transcript.txt || fail "the installed greeting wrote no hallo"
echo "installed $(ls "$prefix/lib/mathe-werkstatt" | wc -l) programs and $(ls "$prefix/share/applications" | wc -l) desktop entries"
