#!/usr/bin/env bash
# Installs the built program into a temporary prefix and starts it, under the virtual
# display, with a temporary home folder: it must run in the packaged layout.
set -u
build=$1
tmp=$(mktemp -d)
trap 'kill $pid 2>/dev/null; rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null || exit 1
mkdir -p "$tmp/home"
HOME="$tmp/home" "$tmp/prefix/bin/vandrel" >"$tmp/out" 2>&1 &
pid=$!
for _ in $(seq 100); do
    [ "$(wc -l <"$tmp/out")" -ge 2 ] && xdotool search --name '^Vandrel V1\.0 $' >/dev/null 2>&1 && break
    sleep 0.1
done
data="$tmp/home/Vandrel_Datas"
expected="Chemin du fichier d'aide: $data/ressources/help/help.htm
Chemin du fichier de données: $data/ressources/languages_codes/langs_t.json"
actual=$(head -n 2 "$tmp/out")
[ "$actual" = "$expected" ] || { echo "start-up lines differ:"; cat "$tmp/out"; exit 1; }
cmp "$data/version.txt" "$tmp/prefix/share/vandrel/ressources/version.txt" || exit 1
cmp "$data/ressources/languages_codes/langs_t.json" \
    "$tmp/prefix/share/vandrel/ressources/languages_codes/langs_t.json" || exit 1
xdotool search --name '^Vandrel V1\.0 $' >/dev/null || { echo "no main window"; exit 1; }
# The help viewer's program, where the installed program looks for it, shows the page.
viewer="$tmp/prefix/libexec/vandrel/vandrel-help-viewer"
[ -x "$viewer" ] || { echo "no help viewer at $viewer"; exit 1; }
"$viewer" "$data/ressources/help/help.htm" >/dev/null 2>&1 &
viewer_pid=$!
trap 'kill $pid $viewer_pid 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do
    xdotool search --onlyvisible --class vandrel-help-viewer >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --onlyvisible --class vandrel-help-viewer >/dev/null || { echo "no help viewer window"; exit 1; }
echo "packaged layout in $data as expected"
