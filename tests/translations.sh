#!/usr/bin/env bash
# Every catalogue holds every text of the forms and of the program's
# message list, each translated: lupdate over the sources (into a copy)
# finds nothing new or gone, and lrelease finds nothing unfinished.
# usage: translations.sh LUPDATE LRELEASE SOURCE_DIR
set -euo pipefail
lupdate=$1 lrelease=$2 src=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ts in "$src"/i18n/*.ts; do
  name=$(basename "$ts")
  cp "$ts" "$work/$name"
  report=$("$lupdate" "$src"/res/*.ui "$src/pm/translate.cpp" "$src/res/messages.cpp" -ts "$work/$name" \
    -no-obsolete -locations none 2>&1)
  if ! grep -q "(0 new and [0-9]* already existing)" <<<"$report" || grep -q "obsolete" <<<"$report"; then
    echo "$name does not match the sources' texts: cmake --build build --target update_translations"
    echo "$report"
    exit 1
  fi
  report=$("$lrelease" "$work/$name" -qm "$work/${name%.ts}.qm" 2>&1)
  if ! grep -q " finished and 0 unfinished)" <<<"$report"; then
    echo "$name has texts without a translation:"
    echo "$report"
    grep -B3 'type="unfinished"' "$work/$name" | grep '<source>' || true
    exit 1
  fi
  echo "$name: $(grep -o '[0-9]* finished' <<<"$report")"
done
