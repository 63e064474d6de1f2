#!/usr/bin/env bash
# The command line against what users really have: Debian's tinyproxy and microsocks as
# proxies, cookie files written by curl and by Python, lists from pipes, an interrupt in the
# middle of a save, and two batches sharing one folder.
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

settings() { # python expression over s, the online settings: the settings in force
    python3 - "$tmp/online.json" "$1" >"$HOME/Vandrel_Datas/ressources/services.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
exec(sys.argv[2])
print(json.dumps(s))
PY
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 100); do (exec 9<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return; sleep 0.05; done; }
no_secret() { # name secret: nothing the program said holds it
    if grep -qF -- "$2" "$tmp/err" "$tmp/out" 2>/dev/null; then fail "$1: the secret was shown"; else echo "ok   $1"; fi
}
"$vandrel" languages >/dev/null 2>&1 # makes the per-user copy

# --- Real proxies: tinyproxy with Basic authentication, microsocks with a user.
http_port=$(free_port)
cat >"$tmp/tinyproxy.conf" <<CONF
User nobody
Group nogroup
Port $http_port
Listen 127.0.0.1
Timeout 30
MaxClients 20
BasicAuth alice Tiny9Pass7Word
CONF
tinyproxy -d -c "$tmp/tinyproxy.conf" >"$tmp/tinyproxy.log" 2>&1 &
servers="$servers $!"
socks_port=$(free_port)
socks_password='So#ck/s?5@x'
microsocks -i 127.0.0.1 -p "$socks_port" -u bob -P "$socks_password" >/dev/null 2>&1 &
servers="$servers $!"
wait_port "$http_port"
wait_port "$socks_port"
dead=$(free_port)

while read -r name proxy status kind; do
    settings "s['network']['proxy'] = '$proxy'"
    echo text | "$vandrel" translate --to ar >"$tmp/out" 2>"$tmp/err"
    check "translate through $name" "$status" $?
    [ "$kind" = "-" ] && same "translated through $name" "ar:text" "$(cat "$tmp/out")"
    [ "$kind" = "-" ] || said "$name told by name" "^vandrel: $kind: "
    no_secret "$name: no password shown" "Pass7Word"
    no_secret "$name: no password shown" "ck/s?5"
    "$vandrel" subtitles GoodVideo01 --format txt >"$tmp/out" 2>"$tmp/err"
    check "subtitles through $name" "$status" $?
    [ "$kind" = "-" ] || said "$name told by name to the subtitles" "^vandrel: .*$kind"
done <<LIST
tinyproxy http://alice:Tiny9Pass7Word@127.0.0.1:$http_port 0 -
tinyproxy-wrong-password http://alice:Wrong9Pass7Word@127.0.0.1:$http_port 4 proxy-refused
microsocks socks5h://bob:$socks_password@127.0.0.1:$socks_port 0 -
microsocks-wrong-password socks5h://bob:Wrong@127.0.0.1:$socks_port 4 proxy-refused
dead-http http://alice:Tiny9Pass7Word@127.0.0.1:$dead 4 proxy-unreachable
dead-socks socks5h://bob:$socks_password@127.0.0.1:$dead 4 proxy-unreachable
LIST
said "the proxy's text" "تعذّر الاتصال بالوكيل (proxy) المحدد في الإعدادات"
settings "s['network']['proxy'] = 'socks5h://bob:$socks_password@127.0.0.1:$socks_port'"
"$vandrel" --check-services >"$tmp/out" 2>"$tmp/err"
check "check through microsocks" 0 $?
no_secret "check: no password with # / ? @" "ck/s?5"
said_out() { grep -q -- "$2" "$tmp/out" && echo "ok   $1" || fail "$1: [$(cat "$tmp/out")]"; }
said_out "check: the proxy apart from its time" "socks5h://127.0.0.1:$socks_port  *0 ms"
said_out "check: the visitor data apart from its time" "from sw.js_data  *0 ms"

# --- Cookie files as real tools write them.
settings "s['transcript']['cookies_file'] = '$tmp/jar.txt'"
python3 - "$tmp/jar.txt" <<'PY'
import http.cookiejar, sys
jar = http.cookiejar.MozillaCookieJar(sys.argv[1])
def cookie(name, value, expires):
    return http.cookiejar.Cookie(0, name, value, None, False, "127.0.0.1", False, False, "/",
                                 True, False, expires, expires is None, None, None, {})
jar.set_cookie(cookie("LOGIN_INFO", "AFmmF2sw", None)) # a session cookie: empty expiry
jar.set_cookie(cookie("SAPISID", "sapisid-value/A", 4102444800))
jar.save(ignore_discard=True)
PY
chmod 600 "$tmp/jar.txt"
printf '\xef\xbb\xbf' | cat - "$tmp/jar.txt" >"$tmp/jar.bom" && mv "$tmp/jar.bom" "$tmp/jar.txt"
chmod 600 "$tmp/jar.txt"
before=$(requests)
"$vandrel" subtitles GoodVideo01 --format txt >"$tmp/out" 2>"$tmp/err"
check "signed in with Python's jar, with a byte-order mark" 0 $?
same "nothing to say of a good private jar" "" "$(cat "$tmp/err")"
same "signed in: page, player and track" 4 $(($(requests) - before)) # and the probe
no_secret "no cookie value shown" "AFmmF2sw"
chmod 644 "$tmp/jar.txt"
"$vandrel" subtitles GoodVideo01 --format txt >"$tmp/out" 2>"$tmp/err"
check "a jar others can read" 0 $?
said "others can read it, said once" "can be read by other users.*chmod 600"
same "said in one line" 1 "$(wc -l <"$tmp/err")"
chmod 600 "$tmp/jar.txt"
sed -i 's/AFmmF2sw/rotated/' "$tmp/jar.txt"
"$vandrel" subtitles GoodVideo01 --format txt >"$tmp/out" 2>"$tmp/err"
check "cookies expired, the guest route saves" 0 $?
said "the expired cookies said" "cookies-expired: ملف الكوكيز لم يعد صالحا"
"$vandrel" subtitles BotCheck123 --format txt >"$tmp/out" 2>"$tmp/err"
check "both routes refused" 5 $?
said "both reasons" "bot-check: .*signed in: cookies-expired"
# curl's own jar of the site's cookies: read, and known to hold no session.
curl -s -c "$tmp/jar.txt" -o /dev/null "$(python3 -c "import json; print(json.load(open('$tmp/online.json'))['transcript']['origin'])")/watch?v=GoodVideo01"
chmod 600 "$tmp/jar.txt"
"$vandrel" subtitles GoodVideo01 --format txt >"$tmp/out" 2>"$tmp/err"
check "curl's jar" 0 $?
said "a jar without a session said" "holds no signed-in session"
settings ""

# --- Lists as a shell gives them, and interrupted saves.
printf '\xef\xbb\xbfGoodVideo01  # the keynote\nhttps://youtu.be/ChineseFrst#t=1\n' |
    "$vandrel" subtitles --from - -o "$tmp/piped" --interval 0 --format srt 2>"$tmp/err"
check "a list from a pipe" 0 $?
same "both saved" "ChineseFrst.srt GoodVideo01.srt" "$(ls "$tmp/piped" | xargs)"
said "the summary, not on a terminal" "^vandrel: 2 saved, 0 kept, 0 failed of 2"
"$vandrel" subtitles --from <(echo DubbedVid01) -o "$tmp/piped" --interval 0 --format srt 2>/dev/null
check "a list from a process substitution" 0 $?

touch "$tmp/piped/.NoCaptions1.srt.Ab12Cd" "$tmp/piped/.DubbedVid01.srt.Zz99Yy"
"$vandrel" subtitles --force --from <(printf 'DubbedVid01\nNoCaptions1\n') -o "$tmp/piped" \
    --interval 0 --format srt 2>/dev/null
same "leftover temporary files removed" "" "$(ls -A "$tmp/piped" | grep '^\.' | xargs)"

# SIGINT while the file is being written: held in its flush to disk.
strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=3000000 \
    "$vandrel" subtitles GoodVideo01 -o "$tmp/piped/int.srt" --format srt 2>/dev/null &
tracer=$!
for _ in $(seq 200); do ls -A "$tmp/piped" | grep -q '^\.int\.srt\.' && break; sleep 0.02; done
pkill -INT -f "subtitles GoodVideo01 -o $tmp/piped/int.srt" --newest
wait $tracer
check "interrupted save" 130 $?
same "no temporary file left" "" "$(ls -A "$tmp/piped" | grep '^\.' | xargs)"
[ -e "$tmp/piped/int.srt" ] && fail "the interrupted file was written"

# Two batches into one folder: each video fetched once.
ids=$(for i in $(seq 10); do printf 'Shared%05d\n' "$i"; done)
before=$(requests)
"$vandrel" subtitles --from <(echo "$ids") -o "$tmp/shared" --interval 0.2 2>"$tmp/err.a" &
first=$!
"$vandrel" subtitles --from <(echo "$ids") -o "$tmp/shared" --interval 0.2 2>"$tmp/err.b"
wait $first
same "every video saved" 10 "$(ls "$tmp/shared" | wc -l)"
fetched=$(($(requests) - before))
[ "$fetched" -le 34 ] && echo "ok   each video fetched once ($fetched requests)" ||
    fail "two batches fetched videos twice: $fetched requests"
grep -q "another run is fetching it\|kept" "$tmp/err.a" "$tmp/err.b" 2>/dev/null || true

# A folder on a read-only disk: the system's reason.
mkdir -p "$tmp/ro"
if mount -t tmpfs -o ro tmpfs "$tmp/ro" 2>/dev/null; then
    "$vandrel" subtitles GoodVideo01 ChineseFrst -o "$tmp/ro/sub" 2>"$tmp/err"
    check "a read-only disk" 3 $?
    said "the system's reason" "read-only file system"
    umount "$tmp/ro"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
