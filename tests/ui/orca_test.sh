#!/usr/bin/env bash
# What a blind user hears: the real program, installed into a temporary prefix and home,
# read by the real screen reader (Orca, in Arabic) on a private display and accessibility
# bus, and driven by the keyboard alone. What Orca says is read from its debug log
# ("SPEECH OUTPUT: ..."); its speech goes to a private speech-dispatcher whose only module
# writes to a file. Run under xvfb-run with the build folder and the fake server's program.
set -u
build=$1
fake_server=$2
if [ -z "${ORCA_INNER:-}" ]; then
    export ORCA_INNER=1
    exec dbus-run-session -- "$0" "$@" 2> >(grep -v '^dbus-daemon\|SpiRegistry' >&2)
fi
tmp=$(mktemp -d)
export XDG_RUNTIME_DIR=$tmp/run HOME=$tmp/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
pids=""
trap 'exec 3>&- 2>/dev/null; kill $pids 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null || exit 1

# Orca in Arabic: a locale of the test's own.
mkdir -p "$tmp/locale"
localedef -i ar_EG -f UTF-8 "$tmp/locale/ar_EG.UTF-8" 2>/dev/null
export LOCPATH=$tmp/locale LANG=ar_EG.UTF-8 LANGUAGE=ar

# Speech that reaches a file instead of a sound card.
mkdir -p "$HOME/.config/speech-dispatcher/modules"
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
LanguageDefaultModule "ar" "file"
LanguageDefaultModule "en" "file"
LanguageDefaultModule "c" "file"
CONF
cat >"$HOME/.config/speech-dispatcher/modules/file.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $tmp/synthesised.txt"
GenericCmdDependency "printf"
AddVoice "ar" "MALE1" "ar"
AddVoice "en" "MALE1" "en"
GenericLanguage "ar" "ar" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "c" "en" "utf-8"
AddVoice "c" "MALE1" "en"
CONF

# No sound card: ALSA's null device takes what a module plays.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"

# The fake services, serving until their standard input closes.
mkfifo "$tmp/hold"
"$fake_server" "$tmp" <"$tmp/hold" >"$tmp/fake.out" &
pids="$pids $!"
exec 3>"$tmp/hold"
for _ in $(seq 100); do grep -q ready "$tmp/fake.out" 2>/dev/null && break; sleep 0.05; done

openbox >/dev/null 2>&1 &
pids="$pids $!"
failures=0
check() { # name pattern: heard since the mark, within a few seconds
    for _ in $(seq 40); do
        tail -n +"$mark" "$tmp/synthesised.txt" 2>/dev/null | grep -q -- "$2" && break
        sleep 0.2
    done
    if tail -n +"$mark" "$tmp/synthesised.txt" 2>/dev/null | grep -q -- "$2"; then
        echo "ok   $1"
    else
        echo "FAIL $1: heard [$(tail -n +"$mark" "$tmp/synthesised.txt" 2>/dev/null | tr '\n' '|')]"
        failures=$((failures + 1))
    fi
}
mark_now() { mark=$(($(grep -c '' "$tmp/synthesised.txt" 2>/dev/null) + 1)); }
keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 1.2; done; }
settle() { sleep "${1:-1.5}"; }

# One run of the program with the settings named, Orca reading it.
start() {
    mkdir -p "$HOME/Vandrel_Datas/ressources"
    "$tmp/prefix/bin/vandrel" >/dev/null 2>"$tmp/program.err" &
    program=$!
    pids="$pids $program"
    for _ in $(seq 100); do [ -d "$HOME/Vandrel_Datas/ressources/languages_codes" ] && break; sleep 0.05; done
    kill "$program"
    wait "$program" 2>/dev/null
    cp "$tmp/$1.json" "$HOME/Vandrel_Datas/ressources/services.json"
    "$tmp/prefix/bin/vandrel" >/dev/null 2>"$tmp/program.err" &
    program=$!
    pids="$pids $program"
    for _ in $(seq 100); do xdotool search --name '^Vandrel V1\.0 $' >/dev/null 2>&1 && break; sleep 0.1; done
    rm -f "$tmp/orca.log"
    PYTHONFAULTHANDLER=1 unshare --pid --fork --kill-child --mount-proc orca -d braille -u "$HOME/orca" \
        --debug-file="$tmp/orca.log" >/dev/null 2>"$tmp/orca.err" &
    orca=$!
    pids="$pids $orca"
    for _ in $(seq 100); do grep -q "Vandrel" "$tmp/synthesised.txt" 2>/dev/null && break; sleep 0.1; done
    settle 2
}
stop() {
    if [ -n "${ORCA_DEBUG:-}" ]; then
        pkill -ABRT -f bin/orca
        sleep 1
        cp "$tmp/orca.log" "$ORCA_DEBUG.$1.log"
        cp "$tmp/orca.err" "$ORCA_DEBUG.$1.err"
        cp "$tmp/synthesised.txt" "$ORCA_DEBUG.$1.spoken"
    fi
    kill -KILL "$orca" 2>/dev/null
    kill "$program" 2>/dev/null
    wait "$orca" "$program" 2>/dev/null
}

# Offline: the warning box after Enter, spoken by its caption and message; then the focus
# back on the field that had it, and spoken.
start offline
mark_now
keys Tab Tab
settle
check "the input field named when focused" "أكتب هنا النص المراد ترجمته"
xdotool type --delay 150 "Hello"
settle 0.5
mark_now
keys Return
settle 3
check "the box's caption" "تنبيه"
check "the box's message" "هذا الجهاز غير متصل بالأنترنت"
mark_now
keys Return
settle 2
check "the focus back on the field, spoken" "أكتب هنا النص المراد ترجمته"
stop offline

# Online: a translation's result is spoken, by the field's new name.
start online
keys Tab Tab
settle
xdotool type --delay 150 "Hello"
settle 0.5
mark_now
keys Return
settle 3
check "the result field by its new name" "النص المترجم و قد تمّ نسخه في الحافظة أيضا"
check "the result read out" "ar:"
# The subtitle tool from the menu, and the link box (its caption drawn with a kashida).
keys F10 Down Down Down Return
settle 2
mark_now
keys Return
settle 2
check "the link box by its caption, without the kashida" "^تنبيه"
check "the link box's message" "أنت لم تضع رابطا"
mark_now
keys Return
settle 2
check "the focus back on the link field" "ضع رابط الفيديو\|مرحبا بكم في برنامج 'ترجمة الشاشة'"
stop online

# Orca's own words aside (its start, a table's size), and the names the program's windows
# are given, nothing it hears is English.
english=$(grep -E '[A-Za-z]{2,}' "$tmp/synthesised.txt" | grep -v -E \
    '^Screen reader (on|off)|Vandrel V1\.0|^table with|SubTitle|^F10 |Hello|ar:' || true)
mark=1
if [ -z "$english" ]; then echo "ok   no English word of the program's own"; else
    echo "FAIL English heard: [$english]"; failures=$((failures + 1)); fi
grep -q 'ـ' "$tmp/synthesised.txt" && { echo "FAIL a kashida reached the speech"; failures=$((failures + 1)); }

echo "$failures failed"
[ "$failures" -eq 0 ]
