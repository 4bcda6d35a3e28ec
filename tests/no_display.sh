#!/usr/bin/env bash
# Without a display the program says so in one line and fails, without a crash.
qarn=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$qarn" CONFIG.SYS 2>err.txt
rc=$?
cat err.txt
[ "$rc" -eq 1 ] || { echo "exit code $rc, wanted 1"; exit 1; }
[ "$(wc -l <err.txt)" -eq 1 ] || { echo "wanted one line"; exit 1; }
grep -q '^qarn: no display to open' err.txt
