#!/usr/bin/env bash
# The real program read through the accessibility bus of a private D-Bus session, as a
# screen reader reads it, and driven by the keyboard alone (tests/ui/screen_reader.py).
# Run under xvfb-run.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${A11Y_INNER:-}" ]; then
    export A11Y_INNER=1
    exec dbus-run-session -- "$0" "$@" 2> >(grep -v '^dbus-daemon\|SpiRegistry' >&2)
fi
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
export HOME
HOME=$(mktemp -d)
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR" "$HOME"' EXIT
openbox >/dev/null 2>&1 &
sleep 0.5
"$program" >/dev/null 2>&1 &
pid=$!
/usr/bin/python3 "$here/screen_reader.py"
