#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# package_test.sh <build folder>: makes the Debian package with CPack and
# checks it as a packager would: it holds every piece in its place, its
# copyright file names every map's source, lintian finds no error, and the
# program it installs answers. Skipped (77) without the Debian tools.
set -eu
build=$1
for tool in cpack dpkg-deb lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (scripts/deps installs it): skipped"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/heliovex_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/contents"

id=org.heliovex.Heliovex
for path in usr/bin/heliovex usr/libexec/heliovex/Heliovex \
    usr/share/heliovex/Heliovex.wld usr/share/heliovex/Heliovexsmall.wld \
    usr/share/heliovex/Bitmaps/credits.txt \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/man/man1/heliovex.1.gz \
    usr/share/doc/heliovex/copyright usr/share/doc/heliovex/changelog.Debian.gz; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
for size in 16 32 48 64 128 256; do
  grep -qx "usr/share/icons/hicolor/${size}x${size}/apps/$id.png" "$work/contents" ||
    fail "the package lacks the ${size}x${size} icon"
done

dpkg-deb -x "$deb" "$work/root"
# Every map source of the credits is named in the copyright file.
grep -E '^[^ ].*:$' "$work/root/usr/share/heliovex/Bitmaps/credits.txt" | sed 's/:$//' |
  while read -r source; do
    grep -qF " $source:" "$work/root/usr/share/doc/heliovex/copyright" ||
      fail "the copyright file does not name $source"
  done
file "$work/root/usr/share/icons/hicolor/48x48/apps/$id.png" | grep -q '48 x 48' ||
  fail "the 48x48 icon is not 48 x 48 pixels"

lintian --fail-on error "$deb" \
  >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian found errors"; }
cat "$work/lintian.log"

# The installed launcher starts the installed program.
version=$("$work/root/usr/bin/heliovex" --version) || fail "heliovex --version failed"
case "$version" in "Heliovex 3.7"*) ;; *) fail "heliovex --version said: $version" ;; esac
echo "package $(basename "$deb") passes"
