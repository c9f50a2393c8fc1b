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

# shellcheck source=../support/check.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check.sh"

for program in hv7140k-tool hv7140k-sim hv7140k; do
  if [ -e "$root/usr/bin/$program" ]; then
    check "$program --version" grep -qx "$program $version" <("$root/usr/bin/$program" --version)
    check "$program --version names the licence" grep -q "^License GPLv3+: GNU GPL version 3 or later" \
      <("$root/usr/bin/$program" --version)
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

# The window in English finds its translation where the package puts it, beside bin/.
english() {
  env XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen HV7140K_QUIT_WHEN_SHOWN=1 \
    timeout 120 "$root/usr/bin/hv7140k-tool" --lang en 2>"$work/english.err"
  local status=$?
  cat "$work/english.err"
  [ "$status" -eq 0 ] && ! grep -q "missing" "$work/english.err"
}
check "hv7140k-tool --lang en finds its translation" english

# The plugins, where the programs look for them from bin/, with every library they need.
plugins() {
  local plugin found
  for plugin in hv7140k-mqtt hv7140k-plot hv7140k-soilplot hv7140k-tcp; do
    found=$(find "$root/usr/lib" -path "*/hv7140k-tool/$plugin.so")
    [ -n "$found" ] || { echo "$plugin.so is missing"; return 1; }
    ! ldd "$found" | grep "not found"
  done
}
check "plugins in place" plugins

# A serial line's start does not load Qt's network module; a tcp:// line finds the plugin that
# does, and gets as far as the device server that is not there.
tcp_plugin() {
  local status=0
  ! readelf -d "$root/usr/bin/hv7140k" | grep -i "network"
  env XDG_CONFIG_HOME="$config" "$root/usr/bin/hv7140k" measure --port tcp://127.0.0.1:1 \
    2>"$work/tcp.err" || status=$?
  cat "$work/tcp.err"
  [ "$status" -eq 4 ] && grep -q "^hv7140k: tcp://127.0.0.1:1: Connection refused" "$work/tcp.err"
}
check "hv7140k loads Qt Network only for tcp://" tcp_plugin

# Mistyped at a text console, over ssh or in a unit: an unknown option is bad usage, not a crash
# for want of a display.
bogus() {
  local status=0
  env QT_QPA_PLATFORM= DISPLAY= WAYLAND_DISPLAY= "$root/usr/bin/hv7140k-tool" --bogus \
    2>"$work/bogus.err" || status=$?
  cat "$work/bogus.err"
  [ "$status" -eq 2 ] && grep -q "Unknown option 'bogus'" "$work/bogus.err"
}
check "hv7140k-tool --bogus without a display" bogus

doc=$root/usr/share/doc/hv7140k-tool
copyright_is_gpl() {
  grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$doc/copyright" &&
    grep -qx "License: GPL-3+" "$doc/copyright" &&
    grep -q "/usr/share/common-licenses/GPL-3" "$doc/copyright" &&
    ! grep -qi "all rights reserved" "$doc/copyright"
}
check "copyright names the GPL" copyright_is_gpl
check "AppStream licence" grep -q "<project_license>GPL-3.0-or-later</project_license>" \
  "$root"/usr/share/metainfo/*.metainfo.xml

# The placeholders of the maker's details, in no file of the package (compressed ones read
# uncompressed, the programs' bytes too) and in none of its control fields.
no_placeholders() {
  local found=0 file
  while IFS= read -r -d '' file; do
    if { case "$file" in *.gz) zcat "$file" ;; *) cat "$file" ;; esac; } |
      grep -aqiE '示例厂商|example\.com|000-00000000'; then
      echo "$file"; found=1
    fi
  done < <(find "$root" -type f -print0)
  if dpkg-deb -I "${debs[0]}" | grep -aiE '示例厂商|example\.com|000-00000000'; then found=1; fi
  [ "$found" -eq 0 ]
}
check "no placeholder maker" no_placeholders

check "depends on a Chinese font" grep -qF "fonts-noto-cjk | fonts-wqy-microhei" \
  <(dpkg-deb -f "${debs[0]}" Depends)

# Compressed as Debian wants: gzip -9n, with neither name nor time stamp in the header.
compressed_readme() {
  [ "$(od -An -tx1 -N8 "$doc/README.gz" | tr -d ' ')" = 1f8b080000000000 ] &&
    zcat "$doc/README.gz" | grep -q "^Diagnostics: 通信诊断" &&
    [ ! -e "$doc/README.md" ]
}
check "README.gz, the user's part" compressed_readme
check "manual describes 通信诊断" grep -q "^\.SH THE DIAGNOSTICS WINDOW" \
  <(zcat "$root/usr/share/man/man1/hv7140k-tool.1.gz")
check "manual's example sets the station" grep -q "设备地址" \
  <(zcat "$root/usr/share/man/man1/hv7140k-tool.1.gz" | sed -n '/^\.SH EXAMPLES/,/^\.SH/p')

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
  # A line into a broker is exposed little: at most 2.0 on systemd's scale of 10.
  check "publish service unit hardened" systemd-analyze security --offline=yes --root="$root" \
    --threshold=20 hv7140k-publish@test.service
fi

# The maintainer scripts, run by dpkg in a root of the test's own, a systemctl that notes what
# it is asked standing in for systemd: the package's removal stops every gateway and disables
# the instances an administrator enabled.
removed() {
  local installed=$work/installed log=$work/systemctl.log wants
  wants=$installed/etc/systemd/system/multi-user.target.wants
  mkdir -p "$installed/var/lib/dpkg/info" "$installed/var/lib/dpkg/updates" \
    "$installed/run/systemd/system" "$work/stub" "$wants"
  : >"$installed/var/lib/dpkg/status"
  printf '#!/bin/sh\necho "$*" >>"%s"\n' "$log" >"$work/stub/systemctl"
  chmod +x "$work/stub/systemctl"
  local dpkg=(env PATH="$work/stub:$PATH" dpkg --root="$installed" --force-script-chrootless
    --force-depends)
  "${dpkg[@]}" -i "${debs[0]}" || return 1
  ln -s /lib/systemd/system/hv7140k-publish@.service "$wants/hv7140k-publish@field1.service"
  "${dpkg[@]}" -r hv7140k-tool || return 1
  grep -qx 'stop hv7140k-publish@\*\.service' "$log" || { echo "not stopped:"; cat "$log"; return 1; }
  [ ! -L "$wants/hv7140k-publish@field1.service" ] || { echo "still enabled"; return 1; }
}
if [ "$(id -u)" -eq 0 ]; then
  check "removal stops and disables the gateways" removed
else
  echo "skip removal stops and disables the gateways: dpkg installs as root only"
fi

# Stack clash protection and control-flow protection in everything that was compiled, and the
# branch targets that -fcf-protection marks in every program and plugin of the package.
hardened() {
  local flag file count
  [ -f "$build/compile_commands.json" ] || { echo "no compile_commands.json in $build"; return 1; }
  for flag in -fstack-clash-protection -fcf-protection; do
    count=$(grep '"command"' "$build/compile_commands.json" | grep -vc -e "$flag" || true)
    [ "$count" -eq 0 ] || { echo "$count file(s) compiled without $flag"; return 1; }
  done
  [ "$(uname -m)" = x86_64 ] || return 0
  while IFS= read -r -d '' file; do
    count=$(objdump -d --no-show-raw-insn "$file" | grep -c endbr64 || true)
    echo "$file: $count branch targets marked"
    [ "$count" -ge 20 ] || return 1
  done < <(find "$root/usr/bin" "$root/usr/lib" -type f \( -perm -u+x -o -name '*.so' \) -print0)
}
check "programs built hardened" hardened
check "desktop entry" desktop-file-validate "$root"/usr/share/applications/*.desktop
check "AppStream metadata" appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
check "icons" test -f "$root/usr/share/icons/hicolor/scalable/apps/hv7140k-tool.svg" -a \
  -f "$root/usr/share/icons/hicolor/48x48/apps/hv7140k-tool.png"
exit $fail
