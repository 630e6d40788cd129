#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs an installed program
# from elsewhere, as a user of the installed suite would.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
work="$(mktemp -d)"
trap 'rm -rf "$prefix" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
for exe in mathe-werkstatt greeting; do
  [ -x "$prefix/bin/$exe" ] || fail "$exe not installed"
done
[ -f "$prefix/share/applications/mathe-werkstatt.desktop" ] || fail "no desktop entry of the start menu"
for desktop in "$prefix"/share/applications/*.desktop; do
  exec="$(sed -n 's/^Exec=//p' "$desktop")"
  icon="$(sed -n 's/^Icon=//p' "$desktop")"
  [ -x "$exec" ] || fail "$desktop starts $exec, which is not there"
  [ -f "$icon" ] || fail "$desktop shows $icon, which is not there"
  if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "$desktop"; fi
done
if grep -rqs "$build" "$prefix/share/applications"; then fail "an entry points into the build tree"; fi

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
