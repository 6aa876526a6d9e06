#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a configured build into a staging prefix outside every tree and runs the installed
# game headless from /, as a user of the package would; then hides the installed data and
# checks that the game stops with the folders it tried instead of reading the source tree.
# Usage: staged_install.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
stage="$(mktemp -d "${TMPDIR:-/tmp}/hoopdrop-stage.XXXXXX")"
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/usr" >/dev/null
bin="$(find "$stage/usr" -type f -name hoopdrop -perm -u+x | head -n 1)"
[ -n "$bin" ] || { echo "FAIL: no hoopdrop binary installed under $stage/usr"; exit 1; }
data="$(find "$stage/usr/share" -type d -name hoopdrop -path '*share*' \
        -exec test -d '{}/jsonmeta' ';' -print | head -n 1)"
[ -n "$data" ] || { echo "FAIL: no data folder installed under $stage/usr/share"; exit 1; }
echo "installed: ${bin#"$stage"} with data in ${data#"$stage"}"

# A home of its own: the run saves where a user's game would, without touching the real one.
run() {
  (cd / && env -i PATH=/usr/bin:/bin HOME="$stage/home" SDL_AUDIODRIVER=dummy \
     SDL_VIDEODRIVER=dummy "$bin" "$@")
}
out="$(run --headless --seconds 5 --json)"
echo "$out" | grep -q '"frames":300' || { echo "FAIL: unexpected summary: $out"; exit 1; }
[ -f "$stage/home/.local/share/hoopdrop/settings.sqlite3" ] ||
  { echo "FAIL: no save written under the home"; exit 1; }
echo "ok: the installed game ran 5 s headless from /"

mv "$data" "$data.away"
set +e
err="$(run --headless --seconds 1 2>&1 >/dev/null)"
code=$?
set -e
mv "$data.away" "$data"
[ "$code" -eq 6 ] || { echo "FAIL: without its data the game exited $code: $err"; exit 1; }
echo "$err" | grep -qF "${data}" ||
  { echo "FAIL: the error does not name the data folder it tried: $err"; exit 1; }
echo "ok: without its data the game stops with: $err"

apps="$stage/usr/share/applications/hoopdrop.desktop"
meta="$stage/usr/share/metainfo/hoopdrop.metainfo.xml"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$apps"; fi
if command -v appstreamcli >/dev/null; then appstreamcli validate --no-net "$meta" >/dev/null; fi
for size in 16 22 24 32 48 64 128 256 512; do
  [ -f "$stage/usr/share/icons/hicolor/${size}x${size}/apps/hoopdrop.png" ] ||
    { echo "FAIL: no ${size}px icon"; exit 1; }
done
[ -f "$stage/usr/share/icons/hicolor/scalable/apps/hoopdrop.svg" ] || { echo "FAIL: no SVG icon"; exit 1; }
echo "ok: desktop entry, metainfo and icons installed and valid"
