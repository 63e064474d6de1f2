# The setup every command-line test shares, sourced with the build folder and the fake
# server's program as $1 and $2: the program installed into a temporary prefix (the packaged
# layout), the fake services started in a process of their own, no display, and the checks.
set -u
build=$1
fake_server=$2
tmp=$(mktemp -d)
fake=""
servers="" # further servers a test starts, stopped at the end
trap 'exec 3>&-; [ -n "$servers" ] && kill $servers 2>/dev/null; [ -n "$fake" ] && wait $fake 2>/dev/null; rm -rf "$tmp"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export HOME=$tmp/home
mkdir -p "$HOME"
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null || exit 1
vandrel=$tmp/prefix/bin/vandrel

# The fakes serve until their standard input closes.
mkfifo "$tmp/hold"
"$fake_server" "$tmp" <"$tmp/hold" >"$tmp/fake.out" &
fake=$!
exec 3>"$tmp/hold"
for _ in $(seq 100); do grep -q ready "$tmp/fake.out" 2>/dev/null && break; sleep 0.05; done

failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
check() { # name expected-status actual-status
    if [ "$2" = "$3" ]; then echo "ok   $1"; else fail "$1: status $3, expected $2"; fi
}
same() { # name expected actual
    if [ "$2" = "$3" ]; then echo "ok   $1"; else fail "$1: got [$3], expected [$2]"; fi
}
said() { # name pattern: the last standard error holds it
    if grep -q -- "$2" "$tmp/err"; then echo "ok   $1"; else fail "$1: [$(cat "$tmp/err")]"; fi
}
use() { cp "$tmp/$1.json" "$HOME/Vandrel_Datas/ressources/services.json"; }
requests() { # how many requests reached the fakes so far
    local before
    before=$(grep -c '^requests' "$tmp/fake.out")
    echo count >&3
    for _ in $(seq 100); do
        [ "$(grep -c '^requests' "$tmp/fake.out")" -gt "$before" ] && break
        sleep 0.02
    done
    grep '^requests' "$tmp/fake.out" | tail -1 | cut -d' ' -f2
}

