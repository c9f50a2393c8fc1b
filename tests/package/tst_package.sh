#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a technician gets it: made by CPack from this build, unpacked with
# dpkg-deb, every program in it run, and its desktop entry, metadata and manuals checked by their
# own validators.
#
#   tst_package.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package, found: ${debs[*]}"; exit 1; }
root=$work/root
dpkg-deb -x "${debs[0]}" "$root"
version=$(dpkg-deb -f "${debs[0]}" Version)

fail=0
check() { # description, command...
  local what=$1; shift
  if "$@" >"$work/out.log" 2>&1; then
    echo "ok   $what"
  else
    echo "FAIL $what"; sed 's/^/     /' "$work/out.log"; fail=1
  fi
}

for program in hv7140k-tool hv7140k-sim hv7140k; do
  if [ -e "$root/usr/bin/$program" ]; then
    check "$program --version" grep -qx "$program $version" <("$root/usr/bin/$program" --version)
    check "$program manual" man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/$program.1.gz"
  elif [ "$program" != hv7140k ]; then
    echo "FAIL $program is missing"; fail=1
  fi
done

# The window to its first painted frame, with settings of its own: a saved port that does not
# open is no obstacle, and no message box waits for a click.
config=$work/config
mkdir -p "$config/hv7140k-tool"
printf '16,9600\r\n' >"$config/hv7140k-tool/comm.set"
check "hv7140k-tool shows its window" env XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen \
  HV7140K_QUIT_WHEN_SHOWN=1 timeout 120 "$root/usr/bin/hv7140k-tool"

unit=$root/lib/systemd/system/hv7140k-publish@.service
check "publish service unit" test -f "$unit"
if command -v systemd-analyze >/dev/null; then
  # Checked in the package's own tree, as on a system that has it: an instance's configuration
  # from the example, and the system's targets that the unit is ordered against.
  mkdir -p "$root/etc/hv7140k/publish"
  cp "$root/usr/share/doc/hv7140k-tool/examples/publish.conf.example" \
    "$root/etc/hv7140k/publish/test.conf"
  cp /lib/systemd/system/*.target "$root/lib/systemd/system/"
  check "publish service unit verified" systemd-analyze verify --man=no --root="$root" \
    hv7140k-publish@test.service
fi
check "desktop entry" desktop-file-validate "$root"/usr/share/applications/*.desktop
check "AppStream metadata" appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
check "icons" test -f "$root/usr/share/icons/hicolor/scalable/apps/hv7140k-tool.svg" -a \
  -f "$root/usr/share/icons/hicolor/48x48/apps/hv7140k-tool.png"
exit $fail
