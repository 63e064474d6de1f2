#!/usr/bin/env bash
# The command line as a user runs it: the program installed into a temporary prefix (the
# packaged layout), its per-user settings pointed at fake services on 127.0.0.1, no display.
# Checks each command's output and exit status for each outcome, and reads the subtitle
# files back with an independent reader.
set -u
build=$1
fake_server=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
fake=""
trap 'exec 3>&-; [ -n "$fake" ] && wait $fake 2>/dev/null; rm -rf "$tmp"' EXIT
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

"$vandrel" languages >"$tmp/langs" 2>"$tmp/err"
check "languages" 0 $?
same "catalogue lines" 249 "$(wc -l <"$tmp/langs")"
same "a catalogue line" "$(printf 'ar\tالعربية')" "$(grep '^ar	' "$tmp/langs")"
same "two user lists" 2 "$("$vandrel" languages --lists | grep -c '^#')"
use online

out=$(echo text | "$vandrel" translate --to ar)
check "translate standard input" 0 $?
same "translation of standard input" "ar:text" "$out"
same "translation of words" "fr:Hello world" "$("$vandrel" translate --to fr Hello world)"
printf 'first\nsecond' >"$tmp/in.txt"
"$vandrel" translate --to de --file "$tmp/in.txt" -o "$tmp/out.txt"
check "translate a file" 0 $?
same "translated file" "$(printf 'de:first\nde:second')" "$(cat "$tmp/out.txt")"
head -c 5001 /dev/zero | tr '\0' a >"$tmp/long.txt"
"$vandrel" translate --to de --file "$tmp/long.txt" 2>"$tmp/err"
check "too long" 3 $?
said "too-long text" "^vandrel: too-long: لا يمكن ترجمة هذا الملف"
printf 'caf\xe9' >"$tmp/latin1.txt"
"$vandrel" translate --to de --file "$tmp/latin1.txt" 2>"$tmp/err"
check "not UTF-8" 3 $?
said "unreadable text" "^vandrel: unreadable: أنت لم تختر ملفا"
"$vandrel" translate --to xx-nowhere Hello 2>/dev/null
check "unknown code" 3 $?
"$vandrel" translate Hello 2>/dev/null
check "usage error" 2 $?

"$vandrel" subtitles "https://vimeo.com/1" 2>"$tmp/err"
check "bad link" 3 $?
said "bad-link text" "^vandrel: bad-link: أنت لم تضع رابطا"
"$vandrel" subtitles NoCaptions1 2>"$tmp/err"
check "no subtitles" 6 $?
said "no-subtitles text" "^vandrel: no-transcripts: هذا الفيديو لا يحتوي"
"$vandrel" subtitles BotCheck123 2>"$tmp/err"
check "blocked video" 5 $?
said "blocked said" "^vandrel: bot-check: موقع يوتيوب يرفض الطلبات من هذا الجهاز مؤقتا"
generated="hello and welcome it's really \"fine\" line one line two"
same "the video's own track" "$generated" "$("$vandrel" subtitles ChineseFrst --format txt)"
same "a dubbed video's real track" "$generated" "$("$vandrel" subtitles DubbedVid01 --format txt)"
same "a page without visitor data" "Hello & welcome it's really \"fine\" line one line two" \
    "$("$vandrel" subtitles NoVisitor01 --format txt)"
"$vandrel" subtitles "https://youtu.be/GoodVideo01" -o "$tmp/subs.json"
check "json" 0 $?
for f in srt vtt; do
    "$vandrel" subtitles GoodVideo01 --format $f -o "$tmp/subs.$f"
    check "$f" 0 $?
    python3 "$here/srt_reader.py" "$tmp/subs.$f" >"$tmp/read.$f.json" || fail "$f unreadable"
    python3 - "$tmp/subs.json" "$tmp/read.$f.json" <<'PY' || fail "$f cues differ from the JSON"
import json, sys
want = json.load(open(sys.argv[1]))
got = json.load(open(sys.argv[2]))
assert len(want) == len(got), (len(want), len(got))
for w, g in zip(want, got):
    assert w["text"] == g["text"], (w, g)
    assert abs(w["start"] - g["start"]) < 0.0006, (w, g)
    assert abs(w["start"] + w["duration"] - g["end"]) < 0.0006, (w, g)
PY
done
same "text to standard output" "Hello & welcome it's really \"fine\" line one line two" \
    "$("$vandrel" subtitles GoodVideo01 --format txt)"
same "the site's translation" "[ar] Hello" \
    "$("$vandrel" subtitles GoodVideo01 --lang en --translate-to ar --format txt)"
"$vandrel" subtitles GoodVideo01 --lang de --translate-to ar 2>"$tmp/err"
check "not translatable" 6 $?
said "not-translatable said" "not-translatable"
"$vandrel" subtitles GoodVideo01 --format pdf 2>/dev/null
check "bad format" 2 $?
"$vandrel" --check-services >/dev/null
check "check-services" 0 $?

use blocked
"$vandrel" translate --to ar Hello 2>/dev/null
check "blocked translation" 5 $?
use offline
"$vandrel" translate --to ar Hello 2>"$tmp/err"
check "offline translation" 4 $?
said "offline text" "^vandrel: offline: هذا الجهاز غير متصل"
"$vandrel" subtitles GoodVideo01 2>/dev/null
check "offline subtitles" 4 $?

echo "$failures failed"
[ "$failures" -eq 0 ]
