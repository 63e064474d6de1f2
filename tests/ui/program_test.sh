#!/usr/bin/env bash
# Starts the real program under the virtual display, with a window manager as on a desktop,
# and checks its two start-up lines, its fixed 800 x 600 main window and a clean standard
# error, and the help viewer's clean standard error.
set -u
program=$1
out=$(mktemp)
err=$(mktemp)
wm=""
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 0.5
fi
"$program" >"$out" 2>"$err" &
pid=$!
trap 'kill $pid $wm 2>/dev/null; rm -f "$out" "$err"' EXIT
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Vandrel V1\.0 $' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no main window"; cat "$out"; exit 1; }
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
echo "$geometry" | grep -q 'Geometry: 800x600' || { echo "wrong size"; exit 1; }
root=$(cd "$(dirname "$0")/../.." && pwd)
expected="Chemin du fichier d'aide: $root/ressources/help/help.htm
Chemin du fichier de données: $root/ressources/languages_codes/langs_t.json"
actual=$(head -n 2 "$out")
[ "$actual" = "$expected" ] || { echo "start-up lines differ:"; echo "$actual"; exit 1; }
sleep 1
# The network library is loaded on the first request, not at start-up.
if grep -q libcurl "/proc/$pid/maps"; then echo "libcurl is mapped at start-up"; exit 1; fi
[ ! -s "$err" ] || { echo "standard error is not empty:"; cat "$err"; exit 1; }
echo "start-up lines, window and standard error as expected"

# The help viewer's program, beside it, maps its window without a word on standard error.
viewer="$(dirname "$program")/vandrel-help-viewer"
"$viewer" "$root/ressources/help/help.htm" 2>"$err" &
viewer_pid=$!
trap 'kill $pid $viewer_pid $wm 2>/dev/null; rm -f "$out" "$err"' EXIT
for _ in $(seq 100); do
    xdotool search --pid "$viewer_pid" --onlyvisible 2>/dev/null | grep -q . && break
    sleep 0.1
done
sleep 1
kill "$viewer_pid" 2>/dev/null
wait "$viewer_pid" 2>/dev/null
[ ! -s "$err" ] || { echo "the help viewer wrote on standard error:"; cat "$err"; exit 1; }
echo "the help viewer's standard error is empty"
