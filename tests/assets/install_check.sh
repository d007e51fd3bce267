#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what the desktop finds there: a desktop
# entry whose StartupWMClass pairs it with the program's window, the hicolor icons at 48, 64
# and 128 px, a program that carries no run path of its own, and metainfo whose release is the
# project's version.
# Usage: install_check.sh <cmake> <build dir> <scratch dir> <project version>
set -euo pipefail

cmake=$1
build=$2
prefix=$3/prefix
version=$4
id=net.kv3manager.panel

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

entry="$prefix/share/applications/$id.desktop"
[ -f "$entry" ] || fail "no desktop entry at $entry"
key() { sed -n "s/^$1=//p" "$entry"; }
program=$(key Exec)
[ -x "$prefix/bin/$program" ] || fail "the entry runs $program, which is not installed in bin"
# Qt names the window's WM_CLASS class after the program file; e2e_window checks the running
# window against the entry.
wm_class=$(key StartupWMClass)
[ "$wm_class" = "$program" ] \
  || fail "StartupWMClass is '${wm_class}', not the program's WM_CLASS class '$program'"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
  od -An -tu1 -j16 -N8 "$1" \
    | awk '{ printf "%dx%d", $1*2^24 + $2*2^16 + $3*2^8 + $4, $5*2^24 + $6*2^16 + $7*2^8 + $8 }'
}
for size in 48 64 128; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${size} px icon at $icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] \
    || fail "the ${size} px icon is $(png_size "$icon") pixels"
done

paths=$(readelf -d "$prefix/bin/$program" | grep -E '\((RPATH|RUNPATH)\)' || true)
[ -z "$paths" ] || fail "the installed program carries a run path: $paths"

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo at $metainfo"
grep -q "<release version=\"$version\"" "$metainfo" \
  || fail "the metainfo's release is not the project's version $version"

echo "PASS: entry pairs with WM_CLASS $wm_class, icons 48, 64 and 128 px, no run path, release $version"
