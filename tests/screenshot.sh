#!/usr/bin/env bash
# Runs the real program on a copy of the sample drive in a real X server,
# waits for its window and saves a picture of it: qarn-main.png in OUTDIR.
# usage: screenshot.sh QARN SAMPLE_DRIVE OUTDIR
set -euo pipefail
qarn=$(realpath "$1") examples=$(realpath "$2") out=$(realpath -m "$3")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$examples/." "$work/"
cd "$work"
rm -f "$out/qarn-main.png"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash -c '
  "$1" CONFIG.SYS AUTOEXEC.BAT 2>qarn.log &
  pid=$!
  wid=
  for _ in $(seq 1 300); do
    wid=$(xdotool search --onlyvisible --name "^Qarnwell$" 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  if [ -z "$wid" ]; then echo "the main window did not appear"; cat qarn.log; kill "$pid"; exit 1; fi
  sleep 1
  import -window "$wid" "$2/qarn-main.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
' _ "$qarn" "$out"
test -s "$out/qarn-main.png"
# What the program showed came from the sample files, which it left as they were.
cmp "$examples/CONFIG.SYS" "$work/CONFIG.SYS"
echo "screenshot: $out/qarn-main.png"
