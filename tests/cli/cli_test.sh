#!/usr/bin/env bash
# The command line as a user runs it: the program installed into a temporary prefix (the
# packaged layout), its per-user settings pointed at fake services on 127.0.0.1, no display.
# Checks each command's output and exit status for each outcome, and reads the subtitle
# files back with an independent reader.
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

# A subtitle file read back by the independent reader, cue for cue against the JSON export
# of the same track: read_back FILE JSON FAILURE CHECK, where CHECK is Python over each pair
# w (the JSON's snippet) and g (the cue read).
read_back() {
    python3 "$here/srt_reader.py" "$1" >"$1.read.json" || { fail "$3: unreadable"; return; }
    python3 - "$2" "$1.read.json" "$4" <<'PY' || fail "$3"
import json, sys
want = json.load(open(sys.argv[1]))
got = json.load(open(sys.argv[2]))
assert len(want) == len(got), (len(want), len(got))
for w, g in zip(want, got):
    exec(sys.argv[3])
PY
}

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
"$vandrel" subtitles Unavailabl1 2>"$tmp/err"
check "unavailable video" 6 $?
same "the reason said once" 1 "$(grep -o 'This video is unavailable' "$tmp/err" | wc -l)"
"$vandrel" subtitles GoodVideo01 --lang fr 2>"$tmp/err"
check "no matching track" 6 $?
said "the languages offered" "no-matching-track: .*the video offers en, de"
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
    read_back "$tmp/subs.$f" "$tmp/subs.json" "$f cues differ from the JSON" '
assert w["text"] == g["text"], (w, g)
assert abs(w["start"] - g["start"]) < 0.0006, (w, g)
assert abs(w["start"] + w["duration"] - g["end"]) < 0.0006, (w, g)'
done
same "text to standard output" "Hello & welcome it's really \"fine\" line one line two" \
    "$("$vandrel" subtitles GoodVideo01 --format txt)"
same "the site's translation" "[ar] Hello" \
    "$("$vandrel" subtitles GoodVideo01 --lang en --translate-to ar --format txt)"
"$vandrel" subtitles GoodVideo01 --lang de --translate-to ar --translate-with site 2>"$tmp/err"
check "not translatable by the site" 6 $?
said "not-translatable said" "not-translatable"
same "a track the site cannot translate, by our service" "ar:مرحبا & أهلا" \
    "$("$vandrel" subtitles GoodVideo01 --lang de --translate-to ar --format txt)"

# Translated subtitles where the site refuses its translation: our service, the timings kept.
"$vandrel" subtitles TlangRefuse --format json -o "$tmp/orig.json"
"$vandrel" subtitles TlangRefuse --translate-to ar --format srt -o "$tmp/ar.srt"
check "translated subtitles" 0 $?
read_back "$tmp/ar.srt" "$tmp/orig.json" "translated cues lost their times" '
assert g["text"] == "ar:" + w["text"].replace("\n", " "), (w, g)
assert abs(w["start"] - g["start"]) < 0.0006 and abs(w["start"] + w["duration"] - g["end"]) < 0.0006'
for f in srt vtt; do
    "$vandrel" subtitles TlangRefuse --translate-to ar --bilingual --format $f -o "$tmp/both.$f"
    check "bilingual $f" 0 $?
    read_back "$tmp/both.$f" "$tmp/orig.json" "bilingual $f cues" '
lines = g["text"].split("\n")
assert lines[-1] == "ar:" + w["text"].replace("\n", " "), (w, g)
assert "\n".join(lines[:-1]) == w["text"], (w, g)'
done
same "bilingual txt" "$(printf '%s\n\n%s' "Hello & welcome it's really \"fine\" line one line two" \
    "ar:Hello & welcome ar:it's really \"fine\" ar:line one line two")" \
    "$("$vandrel" subtitles TlangRefuse --translate-to ar --bilingual --format txt | sed 's/ ar:\[Music\]//')"
same "bilingual json" "ar:Hello & welcome" "$("$vandrel" subtitles TlangRefuse --translate-to ar \
    --bilingual | python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["translation"])')"
before=$(requests)
"$vandrel" subtitles GoodVideo01 --translate-to xx-nowhere 2>/dev/null
check "unknown translation code" 3 $?
same "nothing sent for an unknown code" "$before" "$(requests)"

# Many videos: the files, the stop at the block, the summary, and a second run going on.
printf '# a batch\nGoodVideo01\n\nNoCaptions1\nBotCheck123\nChineseFrst\n' >"$tmp/batch.txt"
"$vandrel" subtitles --from "$tmp/batch.txt" -o "$tmp/batch" --interval 0 --format srt \
    2>"$tmp/err"
check "batch stopped by a block" 5 $?
said "the stop said" "stopped after 1 saved; BotCheck123 was refused; 1 remain"
said "the per-item failure said" "NoCaptions1: no-transcripts"
same "batch files" "GoodVideo01.srt" "$(ls "$tmp/batch")"
touch -d '2001-01-01' "$tmp/batch/GoodVideo01.srt"
printf 'GoodVideo01\nNoCaptions1\nChineseFrst\nDubbedVid01\n' >"$tmp/batch.txt"
start=$(date +%s.%N)
"$vandrel" subtitles --from "$tmp/batch.txt" -o "$tmp/batch" --interval 1 --format srt \
    2>/dev/null
check "batch going on" 6 $?
elapsed=$(python3 -c "import sys; print(float(sys.argv[2]) - float(sys.argv[1]) >= 2)" "$start" "$(date +%s.%N)")
same "three fetches spaced by a second" True "$elapsed"
same "batch files after" "ChineseFrst.srt DubbedVid01.srt GoodVideo01.srt" "$(ls "$tmp/batch" | xargs)"
same "an existing file kept" 2001 "$(date -r "$tmp/batch/GoodVideo01.srt" +%Y)"
"$vandrel" subtitles GoodVideo01 NoCaptions1 2>/dev/null
check "several videos need a folder" 2 $?
"$vandrel" subtitles GoodVideo01 --format pdf 2>/dev/null
check "bad format" 2 $?
"$vandrel" --check-services >"$tmp/check"
check "check-services" 0 $?
said_in() { grep -q -- "$2" "$3" && echo "ok   $1" || fail "$1: [$(cat "$3")]"; }
said_in "check names the at step" "single at" "$tmp/check"
said_in "check says where the visitor data came from" "visitor data.*from sw.js_data" \
    "$tmp/check"

# Input refused, and nothing sent for it.
before=$(requests)
printf 'caf\xe9' | "$vandrel" translate --to ar 2>"$tmp/err"
check "standard input not UTF-8" 3 $?
said "not-utf8 said" "^vandrel: not-utf8: "
"$vandrel" translate --to ar "$(printf 'caf\xe9')" 2>/dev/null
check "words not UTF-8" 3 $?
"$vandrel" translate --to ar --file "$tmp/in.txt" extra words 2>/dev/null
check "a file and words" 2 $?
"$vandrel" subtitles GoodVideo01 -o "$tmp/nowhere/x.srt" 2>/dev/null
check "subtitles to a missing folder" 3 $?
same "nothing sent for refused input" "$before" "$(requests)"

# Standard input longer than one request: in pieces, joined in order.
for i in $(seq 700); do echo "line $i of the text"; done >"$tmp/long_in.txt"
before=$(requests)
"$vandrel" translate --to de <"$tmp/long_in.txt" >"$tmp/long_out.txt"
check "long standard input" 0 $?
same "translated in order" "$(sed 's/^/de:/' "$tmp/long_in.txt")" "$(cat "$tmp/long_out.txt")"
same "in three requests and a probe" 4 $(($(requests) - before))

# Special output paths: kind, content and status afterwards.
out=$tmp/outputs
mkdir -p "$out/folder" "$out/locked"
chmod 755 "$tmp" "$out"
chmod 555 "$out/locked"
echo old >"$out/target.txt"
ln -s target.txt "$out/link.txt"
mkfifo "$out/fifo"
mknod "$out/null" c 1 3
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
while IFS='|' read -r name path status kind content; do
    reader=""
    if [ "$kind" = fifo ]; then
        cat "$path" >"$tmp/fifo.read" &
        reader=$!
    fi
    runner=()
    [ "$name" = "unwritable folder" ] && runner=("${as_user[@]}")
    "${runner[@]}" "$vandrel" translate --to fr -o "$path" hello 2>"$tmp/err"
    check "-o $name" "$status" $?
    [ -n "$reader" ] && wait "$reader"
    case $kind in
    link) [ -L "$path" ] && [ "$(cat "$out/target.txt")" = "$content" ] ||
        fail "-o $name: the link or its target" ;;
    fifo) [ -p "$path" ] && [ "$(cat "$tmp/fifo.read")" = "$content" ] ||
        fail "-o $name: the FIFO or its reader" ;;
    device) [ -c "$path" ] || fail "-o $name: no longer a device" ;;
    folder) [ -d "$path" ] || fail "-o $name: no longer a folder" ;;
    none) [ ! -e "$path" ] || fail "-o $name: a file was made" ;;
    esac
    [ "$status" = 0 ] || said "-o $name said why" "^vandrel: output: cannot write .*: $content"
done <<ROWS
symlink|$out/link.txt|0|link|fr:hello
FIFO with a reader|$out/fifo|0|fifo|fr:hello
character device|$out/null|0|device|
folder|$out/folder|3|folder|it is a folder
missing folder|$out/nowhere/x.txt|3|none|no such folder
unwritable folder|$out/locked/x.txt|3|none|permission denied
ROWS

use blocked
"$vandrel" translate --to ar Hello 2>/dev/null
check "blocked translation" 5 $?
use offline
"$vandrel" translate --to ar Hello 2>"$tmp/err"
check "offline translation" 4 $?
said "offline text" "^vandrel: offline: هذا الجهاز غير متصل"
same "the offline failure in one line" 1 "$(wc -l <"$tmp/err")"
"$vandrel" subtitles GoodVideo01 2>/dev/null
check "offline subtitles" 4 $?

# The user's cookies file: used when it is one, said in one line when it is not.
with_cookies() { # FILE: online settings naming FILE as the cookies file
    python3 - "$tmp/online.json" "$1" >"$HOME/Vandrel_Datas/ressources/services.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
s["transcript"]["cookies_file"] = sys.argv[2]
print(json.dumps(s))
PY
}
printf '# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t0\tSID\tTOPSECRET\n' >"$tmp/cookies.txt"
with_cookies "$tmp/cookies.txt"
"$vandrel" --check-services >"$tmp/check" 2>"$tmp/err"
said_in "check says a cookies file is in use" "cookies file.*in use" "$tmp/check"
said_in "check names the proxy" "proxy.*none" "$tmp/check"
grep -q TOPSECRET "$tmp/check" "$tmp/err" && fail "the cookies were printed"
mkdir -p "$tmp/cookies-folder"
head -c 1048577 /dev/zero | tr '\0' a >"$tmp/cookies-big.txt"
for bad in "$tmp/cookies-folder" "$tmp/cookies-big.txt"; do
    with_cookies "$bad"
    "$vandrel" subtitles GoodVideo01 --format txt >/dev/null 2>"$tmp/err"
    check "a cookies file that is not one ($(basename "$bad"))" 0 $?
    said "said in one line" "^vandrel: settings: the cookies file.*(the command goes on without it)"
    same "one line" 1 "$(wc -l <"$tmp/err")"
done
use online

# Lists as batch input: whole, in order, each list's failures by name, resumable.
site=https://www.youtube.com
"$vandrel" subtitles "$site/playlist?list=PLold120videos" --max 6 -o "$tmp/playlist" --interval 0 \
    2>"$tmp/err"
check "a playlist with a deleted video" 6 $?
same "the playlist's first six, the deleted one told" "5" "$(ls "$tmp/playlist" | wc -l)"
said "the deleted video reported" "unavailable"
said "the list's length said" "PLold120videos: 6 videos"
"$vandrel" subtitles "$site/@fakechannel/shorts" "$site/watch?list=RDGoodVideo01" --max 3 \
    -o "$tmp/lists" --interval 0 --format txt 2>"$tmp/err"
check "a channel's tab and a mix" 0 $?
same "every video of both, once" "6" "$(ls "$tmp/lists" | wc -l)"
said "the mix said endless" "never ends"
"$vandrel" subtitles "$site/@fakechannel/shorts" 2>"$tmp/err"
check "a list needs a folder" 2 $?
"$vandrel" subtitles "$site/watch?v=GoodVideo01&list=PLnew250videos" --format txt >/dev/null
check "a watch link with a list is one video" 0 $?
"$vandrel" subtitles "$site/@nobody" -o "$tmp/none" 2>"$tmp/err"
check "an unknown handle" 3 $?
said "not-found said" "^vandrel: not-found: "
"$vandrel" subtitles "$site/playlist?list=PLprivatelist" -o "$tmp/none" 2>"$tmp/err"
check "a private playlist" 6 $?
said "private-playlist said" "^vandrel: private-playlist: "
# Stopped by a block at the fourth video, then run again once the site answers.
"$vandrel" subtitles "$site/playlist?list=PLblocksat003" -o "$tmp/resume" --interval 0 2>"$tmp/err"
check "a list stopped by a block" 5 $?
same "the three before the block" "Pb000000000.json Pb000000001.json Pb000000002.json" \
    "$(ls "$tmp/resume" | xargs)"
touch -d '2001-01-01' "$tmp/resume/Pb000000000.json"
echo unblock >&3
"$vandrel" subtitles "$site/playlist?list=PLblocksat003" -o "$tmp/resume" --interval 0 2>"$tmp/err"
check "the list run again" 0 $?
same "the list whole" 6 "$(ls "$tmp/resume" | wc -l)"
same "a file saved before kept" 2001 "$(date -r "$tmp/resume/Pb000000000.json" +%Y)"

# Which track: listed without a fetch, a priority list of languages, manual tracks only.
"$vandrel" subtitles --list GoodVideo01 >"$tmp/list" 2>"$tmp/err"
check "tracks listed" 0 $?
same "one line a track, the chosen one marked" "$(printf 'en\tEnglish\tmanual\ttranslatable\tdefault
en\tEnglish (auto-generated)\tgenerated\ttranslatable
de\tGerman\tmanual')" "$(cat "$tmp/list")"
same "the priority list's choice marked" "de" \
    "$("$vandrel" subtitles --list --lang fr,de,en GoodVideo01 | grep default | cut -f1)"
same "no default when nothing fits" "" \
    "$("$vandrel" subtitles --list --exclude-generated --lang en ChineseFrst | grep default)"
same "several videos, each under its id" "# GoodVideo01 # ChineseFrst" \
    "$("$vandrel" subtitles --list GoodVideo01 ChineseFrst | grep '^#' | tr '\n' ' ' | sed 's/ $//')"
same "the first language with a track" "مرحبا & أهلا" \
    "$("$vandrel" subtitles GoodVideo01 --lang fr,de,en --format txt | sed 's/ *$//')"
same "manual before generated in a language" "Hello & welcome it's really \"fine\" line one line two" \
    "$("$vandrel" subtitles GoodVideo01 --lang ar,en --format txt)"
same "manual tracks only" "中文字幕" \
    "$("$vandrel" subtitles ChineseFrst --exclude-generated --format txt | sed 's/ *$//')"
"$vandrel" subtitles ChineseFrst --exclude-generated --lang en 2>"$tmp/err"
check "no manual track" 6 $?
said "the languages offered" "no-matching-track: .*the video offers zh-Hans, en"

# A generated track's rolling cues: clipped in SubRip and WebVTT, as sent in JSON.
"$vandrel" subtitles ChineseFrst -o "$tmp/asr.json"
for f in srt vtt; do
    "$vandrel" subtitles ChineseFrst --format $f -o "$tmp/asr.$f"
    check "generated $f" 0 $?
    python3 - "$tmp/asr.json" <<'PY' || fail "the site's JSON lost its rolling times"
import json, sys
j = json.load(open(sys.argv[1]))
assert j[0]["start"] + j[0]["duration"] > j[1]["start"], j
PY
    python3 "$here/srt_reader.py" "$tmp/asr.$f" | python3 -c '
import json, sys
cues = json.load(sys.stdin)
assert len(cues) >= 3, cues
for a, b in zip(cues, cues[1:]):
    assert a["end"] <= b["start"], (a, b)' || fail "generated $f cues overlap"
done

# Right-to-left lines embedded, never in JSON; the setting's other choices.
same "an Arabic line embedded" "$(printf '\u202bمرحبا & أهلا\u202c')" \
    "$("$vandrel" subtitles GoodVideo01 --lang de --format srt | sed -n 3p)"
same "no marks in JSON" 0 "$("$vandrel" subtitles GoodVideo01 --lang de | grep -c $'\u202b')"
for marks in mark none; do
    python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); d["subtitles"] = {"rtl_marks": sys.argv[2]}; json.dump(d, open(sys.argv[3], "w"))' \
        "$tmp/online.json" $marks "$tmp/$marks.json"
    use $marks
    "$vandrel" subtitles GoodVideo01 --lang de --format srt | sed -n 3p >"$tmp/line"
    same "rtl_marks $marks" "$([ $marks = mark ] && printf '\u200f')مرحبا & أهلا" "$(cat "$tmp/line")"
done
use online

# Subtitle files from anywhere: cue by cue, in their own format, every timing kept.
printf '1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there,\r\nmy friend.\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000 X1:10 X2:20 Y1:5 Y2:9\r\n<i>In italics</i>\r\n\r\n3\r\n00:00:05,000 --> 00:00:06,000\r\n{\\an8}On top\r\n\r\n4\r\n00:00:07,000 --> 00:00:08,000\r\na <b>bold</b> word\r\n' >"$tmp/talk.srt"
printf 'WEBVTT - a talk\nKind: captions\n\nSTYLE\n::cue { color: yellow }\n\nNOTE kept as it is\n\nintro\n00:01.000 --> 00:02.000 align:start line:10%%\nFish &amp; chips\n\n00:00:03.000 --> 00:00:04.000\n<i>Bye</i>\n' >"$tmp/talk.vtt"
python3 -c '
for i in range(400):
    print(f"{i + 1}\n00:{i // 60:02d}:{i % 60:02d},000 --> 00:{i // 60:02d}:{i % 60:02d},900\nCue number {i} of a long talk\n")' >"$tmp/long.srt"
for c in "talk.srt|de:Hello there, my friend.|<i>de:In italics</i>|{\\an8}de:On top|de:a bold word" \
    "talk.vtt|de:Fish & chips|<i>de:Bye</i>" "long.srt|"; do
    IFS='|' read -r name texts <<<"$c"
    out=$tmp/out.${name##*.}
    "$vandrel" translate --to de --file "$tmp/$name" -o "$out" 2>"$tmp/err"
    check "$name translated" 0 $?
    [ "$name" = talk.srt ] && said "a tag inside the text dropped, said" \
        "^vandrel: tags inside the text of cue 4 .*dropped"
    same "$name: every timing line kept" "$(grep -- '-->' "$tmp/$name" | tr -d '\r')" "$(grep -- '-->' "$out")"
    python3 "$here/srt_reader.py" "$out" | python3 -c '
import json, sys
texts = sys.argv[1].split("|") if sys.argv[1] else []
cues = json.load(sys.stdin)
got = [c["text"].replace("\n", " ") for c in cues]
if texts:
    assert got == texts, got
else:
    assert len(got) == 400 and all(t.startswith("de:Cue number") for t in got), got[:3]' "$texts" ||
        fail "$name: the cues read back"
done
"$vandrel" translate --to de --file "$tmp/talk.vtt" | grep -q '^NOTE kept as it is$' &&
    "$vandrel" translate --to de --file "$tmp/talk.vtt" | grep -q '^::cue { color: yellow }$'
check "WebVTT's blocks kept" 0 $?
"$vandrel" translate --to de --bilingual --file "$tmp/talk.srt" -o "$tmp/both.srt"
same "bilingual: the original lines, then the translation" "Hello there,|my friend.|de:Hello there, my friend." \
    "$(python3 "$here/srt_reader.py" "$tmp/both.srt" | python3 -c 'import json, sys; t = json.load(sys.stdin)[0]["text"].split("\n"); print(t[0] + "|" + t[1] + "|" + " ".join(t[2:]))')"
printf '1\n00:00:01,000 --> 00:00:02,000\nok\n\n2\n00:00:03 --> 4\nbroken\n' >"$tmp/broken.srt"
before=$(requests)
"$vandrel" translate --to de --file "$tmp/broken.srt" 2>"$tmp/err"
check "a broken subtitle file" 3 $?
said "refused at its line" "^vandrel: bad-subtitles: not SubRip, line 6: "
same "nothing sent for a broken file" "$before" "$(requests)"

# Other engines when Google refuses: every translator, the subtitle cues, by name.
use engines
same "the text translator through DeepL" "deepl:Hello" "$("$vandrel" translate --to ar Hello)"
printf 'one\n\ntwo\n' >"$tmp/notes.txt"
same "the file translator through DeepL" "$(printf 'deepl:one\n\ndeepl:two')" \
    "$("$vandrel" translate --to ar --file "$tmp/notes.txt")"
same "a subtitle file through DeepL" "deepl:Hello there, my friend." \
    "$("$vandrel" translate --to ar --file "$tmp/talk.srt" 2>/dev/null | sed -n '3,4p' | tr '\n' ' ' | sed 's/ $//')"
"$vandrel" subtitles TlangRefuse --translate-to ar --format txt >"$tmp/cues.txt" 2>"$tmp/err"
check "subtitles translated through DeepL" 0 $?
same "the cues through DeepL" "deepl:Hello & welcome" "$(cut -c1-21 "$tmp/cues.txt")"
same "--engine forces one" "libre:Hello" "$("$vandrel" translate --to ar --engine libretranslate Hello)"
"$vandrel" translate --to ar --engine ollama Hello 2>"$tmp/err"
check "an engine the settings lack" 3 $?
said "said by name" "^vandrel: engine: no ollama engine"
"$vandrel" --check-services >"$tmp/check" 2>"$tmp/err"
said_in "each engine checked, its key by its end" "^translate  deepl (key …1:fx)  *works" "$tmp/check"
said_in "LibreTranslate checked" "^translate  libretranslate  *works" "$tmp/check"
chmod 644 "$HOME/Vandrel_Datas/ressources/services.json"
"$vandrel" translate --to ar Hello >/dev/null 2>"$tmp/err"
said "a readable key said" "^vandrel: settings: the settings file .* holds a translation engine's key and can be read by other users .*chmod 600"
use refusing
"$vandrel" translate --to ar Hello 2>"$tmp/err"
check "every engine refusing" 5 $?
said "each refusal by name" "google.*deepl (key …0003).*quota.*libretranslate (key …y-01).*Invalid API key.*ollama missing-model.*ollama pull"
"$vandrel" --check-services >"$tmp/check" 2>&1
said_in "quota said" "deepl (key …0003)  *quota used up" "$tmp/check"
said_in "key refused said" "libretranslate (key …y-01)  *key refused" "$tmp/check"
said_in "model missing said" "ollama missing-model  *model missing" "$tmp/check"
for key in good-key-0001 quota-key wrong-key-01; do
    ! grep -rq -- "$key" "$tmp/err" "$tmp/check" "$tmp/cues.txt" || fail "the key $key was shown"
done
use online

# No command and no display: one line, the usage status.
"$vandrel" 2>"$tmp/err" >/dev/null
check "no display" 2 $?
said "no display said" "^vandrel: usage: the window needs a display"
same "no display in one line" 1 "$(wc -l <"$tmp/err")"
"$vandrel" languages >/dev/full 2>"$tmp/err"
check "output lost" 6 $?
said "output lost said" "cannot write to standard output: no space left on device"

echo "$failures failed"
[ "$failures" -eq 0 ]
