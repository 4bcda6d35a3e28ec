#!/usr/bin/env bash
# Installs the build into a scratch prefix and starts the installed program
# in a virtual X server on a copy of the installed sample drive: it must find
# its help library (else it opens with "Unable to initialize Help!" in an
# Error box).
# usage: install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/qarn bin/qarnctl lib/qarnwell/qarnctl-show share/qarnwell/QARN.HLP \
         share/applications/org.qarnwell.Qarnwell.desktop share/icons/hicolor/scalable/apps/org.qarnwell.Qarnwell.svg \
         share/metainfo/org.qarnwell.Qarnwell.metainfo.xml share/man/man1/qarn.1.gz share/man/man1/qarnctl.1.gz \
         share/doc/qarnwell/examples/C/CONFIG.SYS share/doc/qarnwell/examples/C/AUTOEXEC.BAT \
         share/doc/qarnwell/examples/C/OS2/PMSHELL.EXE; do
  test -f "$work/prefix/$f" || { echo "not installed: $f"; exit 1; }
done
test ! -e "$work/prefix/bin/qarnctl-show" || { echo "qarnctl-show is a helper, not a command in bin/"; exit 1; }
cp -r "$work/prefix/share/doc/qarnwell/examples/C/." "$work/"
cd "$work"
# The installed qarnctl finds its helper in lib/qarnwell.
QT_QPA_PLATFORM=offscreen "$work/prefix/bin/qarnctl" --config CONFIG.SYS --autoexec AUTOEXEC.BAT show >show.txt ||
  { echo "installed qarnctl show failed"; cat show.txt; exit 1; }
grep -q '^\[' show.txt || { echo "installed qarnctl show printed no pages"; cat show.txt; exit 1; }
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash -c '
  "$1" CONFIG.SYS AUTOEXEC.BAT 2>qarn.log &
  pid=$!
  for _ in $(seq 1 300); do
    if xdotool search --onlyvisible --name "^Error$" >/dev/null 2>&1; then
      echo "the installed program opened with an error box"; kill "$pid"; exit 1
    fi
    if xdotool search --onlyvisible --name "^Qarnwell$" >/dev/null 2>&1; then
      kill "$pid"; wait "$pid" 2>/dev/null || true; echo "installed program started with its help"; exit 0
    fi
    sleep 0.1
  done
  echo "the main window did not appear"; cat qarn.log; kill "$pid"; exit 1
' _ "$work/prefix/bin/qarn"
