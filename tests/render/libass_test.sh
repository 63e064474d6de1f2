#!/usr/bin/env bash
# Right-to-left lines as players draw them: cues written by the program, drawn by ffmpeg's
# subtitles filter (libass) onto a blank frame, and the columns of ink compared. A line is in
# the right order when a part drawn alone matches the right end of the whole line.
# Usage: libass_test.sh WRITE_CUES
set -u
write_cues=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# The ink of one frame at time t: one count of lit pixels a column.
draw() { # file seconds -> $tmp/frame.raw
    ffmpeg -v error -f lavfi -i color=c=black:s=960x360:d=40 \
        -vf "subtitles=$1:force_style='FontName=Noto Naskh Arabic,FontSize=40,Outline=0,Shadow=0'" \
        -ss "$2" -frames:v 1 -f rawvideo -pix_fmt gray -y "$tmp/frame.$3.raw"
}

# Cues: the whole line, then the part that must stand at its right end.
check() { # name format marks whole part expected(right|left)
    printf '%s\n%s\n' "$4" "$5" | "$write_cues" "$2" "$3" >"$tmp/cues.$2"
    draw "$tmp/cues.$2" 5 whole && draw "$tmp/cues.$2" 15 part || { echo "FAIL $1: ffmpeg"; failures=$((failures + 1)); return; }
    got=$(python3 - "$tmp/frame.whole.raw" "$tmp/frame.part.raw" <<'PY'
import sys
W = 960
def profile(path):
    data = open(path, "rb").read()
    cols = [sum(1 for y in range(len(data) // W) if data[y * W + x] > 128) for x in range(W)]
    lit = [x for x, c in enumerate(cols) if c]
    return cols[lit[0]:lit[-1] + 1]
whole, part = profile(sys.argv[1]), profile(sys.argv[2])
n = len(part)
assert len(whole) > n, (len(whole), n)
diff = lambda a: sum(abs(x - y) for x, y in zip(a, part))
print("right" if diff(whole[-n:]) < diff(whole[:n]) else "left")
PY
)
    if [ "$got" = "$6" ]; then echo "ok   $1"; else echo "FAIL $1: the part stands at the $got end"; failures=$((failures + 1)); fi
}

for f in srt vtt; do
    check "$f: the full stop left of the Arabic text" $f embedding "هذا نص." "هذا نص" right
    check "$f: a leading Latin word at the line's right end" $f embedding "YouTube منصة فيديو" YouTube right
done
# Without an embedding libass lays the line out left to right: what the marks mend. An RLM
# alone does not reorder the runs under that base, which is why embedding is the default.
check "srt with RLM alone: the Latin word still on the wrong side" srt mark "YouTube منصة فيديو" YouTube left
check "srt without marks: the full stop on the wrong side" srt none "هذا نص." "هذا نص" left
check "srt without marks: the Latin word on the wrong side" srt none "YouTube منصة فيديو" YouTube left

echo "$failures failed"
[ "$failures" -eq 0 ]
