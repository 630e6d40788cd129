#!/usr/bin/env bash
# The package step of scripts/test: makes the Debian package of a Release
# build, checks what it holds, and has Debian's lintian check it. Prints one
# line on success; what is wrong, and exit code 1, otherwise.
#   packaging/checkpackage.sh BUILDDIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$(dirname "$0")/.." && pwd)"
cd "$build"
rm -f mathe-werkstatt_*.deb
cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb="$(ls mathe-werkstatt_*.deb)"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' > package-contents.txt
contents="$PWD/package-contents.txt"

faults=()
fault() { faults+=("$*"); }
has() { grep -qx "$1" "$contents" || fault "the package lacks $1"; }

# One command; every program of the list beside each other where the command looks.
commands="$(grep '^/usr/bin/.' "$contents" || true)"
[ "$commands" = "/usr/bin/mathe-werkstatt" ] || fault "/usr/bin holds $(echo $commands) instead of mathe-werkstatt alone"
programs=($(awk -F'\t' '!/^#/ && NF > 1 { print $2 }' "$source/programs/catalogue.txt"))
icons=(mathe-werkstatt)
for p in "${programs[@]}"; do
  has "/usr/lib/mathe-werkstatt/$p"
  icons+=("mathe-werkstatt-$p")
done
has /usr/share/man/man1/mathe-werkstatt.1.gz
has /usr/share/man/de/man1/mathe-werkstatt.1.gz
has /usr/share/doc/mathe-werkstatt/anleitung.md
has /usr/share/doc/mathe-werkstatt/copyright
has /usr/share/doc/mathe-werkstatt/changelog.Debian.gz
for size in 48 64 128 256; do
  for icon in "${icons[@]}"; do has "/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"; done
done

# The desktop entries start the command, with the program's name; no two
# programs show the same icon.
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
entry() { sed -n "s/^$2=//p" "$unpacked/usr/share/applications/$1.desktop"; }
[ "$(entry mathe-werkstatt Exec)" = "mathe-werkstatt" ] || fault "the menu's entry starts \"$(entry mathe-werkstatt Exec)\""
for p in "${programs[@]}"; do
  e="mathe-werkstatt-$p"
  [ -f "$unpacked/usr/share/applications/$e.desktop" ] || { fault "no desktop entry $e.desktop"; continue; }
  [ "$(entry "$e" Exec)" = "mathe-werkstatt $p" ] || fault "$e.desktop starts \"$(entry "$e" Exec)\""
  [ "$(entry "$e" Icon)" = "$e" ] || fault "$e.desktop shows the icon \"$(entry "$e" Icon)\""
  # The programs for trying the input routines stay out of the desktop's menu.
  hidden=""
  case "$p" in inputtest|greeting) hidden=true ;; esac
  [ "$(entry "$e" NoDisplay)" = "$hidden" ] || fault "$e.desktop: NoDisplay=\"$(entry "$e" NoDisplay)\""
done
has /usr/share/mathe-werkstatt/Felder/feld1.dat
for e in "${icons[@]}"; do
  [ -n "$(entry "$e" Keywords 2>/dev/null)" ] || fault "$e.desktop has no keywords"
done
same="$(cd "$unpacked/usr/share/icons/hicolor/64x64/apps" && md5sum ./*.png | sort | uniq -w32 -D | awk '{ print $2 }')"
[ -z "$same" ] || fault "icons alike: $(echo $same)"

# lintian: no error, no warning; of the other tags only those the README
# names, each for its reason (German words its spelling list takes for English
# misspellings; the programs' directory below /usr/lib).
allowed='^[IPX]: mathe-werkstatt: (spelling-error-in-binary|typo-in-manual-page|executable-in-usr-lib) '
verdict="lintian not installed (scripts/setup test installs it): SKIPPED"
if command -v lintian >/dev/null; then
  lintian --pedantic --display-info --display-experimental "$deb" > lintian.log 2>&1 || true
  tags="$(grep -E '^[EWIPX]: ' lintian.log || true)"
  unexpected="$(echo "$tags" | grep -vE "$allowed" | grep . || true)"
  if [ -n "$unexpected" ]; then
    fault "lintian: $unexpected"
  else
    verdict="lintian: no errors, no warnings, $(echo "$tags" | grep -c . || true) informational tags as named in the README"
  fi
fi

if [ ${#faults[@]} -gt 0 ]; then
  printf 'package: %s\n' "${faults[@]}"
  exit 1
fi
echo "$deb: $(grep -c '[^/]$' "$contents") files, $(( ${#programs[@]} )) programs, $(( ${#icons[@]} * 4 )) icons; $verdict"
