#!/usr/bin/env bash
# Starts the real program under the virtual display and checks its two start-up lines and
# its fixed 800 x 600 main window.
set -u
program=$1
out=$(mktemp)
"$program" >"$out" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -f "$out"' EXIT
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
echo "start-up lines and window as expected"
