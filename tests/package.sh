#!/usr/bin/env bash
# Builds the Debian package from the build into a scratch folder and checks
# it as a distribution would: lintian (errors fail; warnings are listed),
# the desktop entry and the AppStream metadata inside it, and the run-time
# dependencies the libraries' links do not show.
# usage: package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
for tool in cpack lintian appstreamcli desktop-file-validate dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/qarnwell_*.deb)
dbgs=("$work"/qarnwell-dbg_*.deb)
deb=${debs[0]} dbg=${dbgs[0]}
test -f "$deb" || { echo "no package built"; ls "$work"; exit 1; }
test -f "$dbg" || { echo "no package of debug symbols built"; ls "$work"; exit 1; }

# lintian fails on an error; warnings stay visible in the output.
lintian --tag-display-limit 0 --fail-on error "$deb" "$dbg"

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed -e 's/^ *//' -e 's/[ (].*//')
for need in libqt6svg6 qt6-qpa-plugins libqt6widgets6 libc6; do
  grep -qx "$need" <<<"$names" || { echo "Depends lacks $need: $depends"; exit 1; }
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.qarnwell.Qarnwell.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.qarnwell.Qarnwell.metainfo.xml"
appstreamcli validate-tree --no-net "$root"  # the metainfo with the desktop entry it launches
# The metainfo launches the desktop entry that is shipped, and names the licence.
grep -q '<launchable type="desktop-id">org.qarnwell.Qarnwell.desktop</launchable>' \
  "$root/usr/share/metainfo/org.qarnwell.Qarnwell.metainfo.xml"
grep -q '^License: Expat' "$root/usr/share/doc/qarnwell/copyright"
# The programs go in stripped; their symbols are in the -dbg package under
# the build id each program names.
dpkg-deb -x "$dbg" "$work/dbg"
for program in usr/bin/qarn usr/bin/qarnctl usr/lib/qarnwell/qarnctl-show; do
  id=$(readelf -n "$root/$program" | sed -n 's/.*Build ID: //p')
  test -n "$id" || { echo "$program has no build id"; exit 1; }
  if readelf -S "$root/$program" | grep -q '\.symtab\|\.debug_info'; then echo "$program is not stripped"; exit 1; fi
  readelf -S "$work/dbg/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" 2>/dev/null | grep -q '\.debug_info' ||
    { echo "no debug symbols for $program"; exit 1; }
done
echo "package checked: $(basename "$deb") $(basename "$dbg")"
