#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR and checks what a desktop and a user find there.
set -euo pipefail
build=$1
with_ui=$2
# A cross build's programs run under the emulator CMake names (its words joined by blanks).
read -r -a emulator <<<"${3:-}"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"

expected=(
  bin/rezizeza-convert
  share/man/man1/rezizeza-convert.1.gz
  share/doc/rezizeza-import/copyright
  share/doc/rezizeza-import/changelog.gz
)
desktop=(
  share/applications/de.rezizeza.Import.desktop
  share/icons/hicolor/scalable/apps/de.rezizeza.Import.svg
  share/metainfo/de.rezizeza.Import.metainfo.xml
)
if [ "$with_ui" = ON ]; then
  expected+=(bin/rezizeza-import share/man/man1/rezizeza-import.1.gz "${desktop[@]}")
else
  # Without the window nothing would start from a desktop entry.
  for file in "${desktop[@]}"; do
    [ ! -e "$root/$file" ] || { echo "installed without the window: $file"; exit 1; }
  done
fi
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || { echo "missing after install: $file"; exit 1; }
done

if [ "$with_ui" = ON ]; then
  desktop-file-validate "$root/share/applications/de.rezizeza.Import.desktop"
  appstreamcli validate --no-net "$root/share/metainfo/de.rezizeza.Import.metainfo.xml"
fi
for page in "$root"/share/man/man1/*.1.gz; do
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "man warns about $page: $warnings"; exit 1; }
done

"${emulator[@]}" "$root/bin/rezizeza-convert" --help | grep -q "Aufruf: rezizeza-convert"

if [ "$with_ui" = ON ]; then
  # The installed program starts, shows its window and ends cleanly when asked to.
  export XDG_CONFIG_HOME="$stage/config" QT_QPA_PLATFORM=offscreen
  "$root/bin/rezizeza-import" &
  pid=$!
  sleep 2
  kill -0 "$pid" || { echo "rezizeza-import did not keep running"; exit 1; }
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { echo "rezizeza-import ended with status $status"; exit 1; }
  [ ! -e "$XDG_CONFIG_HOME/rezizeza-import.plist" ] || { echo "settings written on SIGTERM"; exit 1; }
fi
# The Debian package carries the same files and depends on the Qt runtime it links.
(cd "$stage" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$stage/package" >/dev/null)
deb=$(ls "$stage"/package/rezizeza-import_1.0.0_*.deb)
contents=$(dpkg-deb -c "$deb")
grep -q "usr/bin/rezizeza-convert" <<<"$contents"
if [ "$with_ui" = ON ]; then
  grep -q "usr/share/applications/de.rezizeza.Import.desktop" <<<"$contents"
fi
depends=$(dpkg-deb -f "$deb" Depends)
if [ "$with_ui" = ON ]; then
  grep -q libqt6widgets6 <<<"$depends" || { echo "package lacks the Qt dependency"; exit 1; }
fi
# The account check needs the library and the bank data its package installs.
grep -q libktoblzcheck1 <<<"$depends" || { echo "package lacks the libktoblzcheck dependency"; exit 1; }
# Debian's own checker accepts the package. The maintainer address is a placeholder until the
# project has a real one; lintian names it in the control file and in the changelog, and those
# two complaints are expected.
lintian --fail-on error,warning --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog "$deb"
echo "install check passed"
