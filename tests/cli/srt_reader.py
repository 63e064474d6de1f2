#!/usr/bin/env python3
"""An independent reader of SubRip and WebVTT, as a player reads them: prints the cues of
FILE as JSON ([{"text", "start", "end", "settings"}], times in seconds), or fails on a
malformed file. WebVTT's header, NOTE, STYLE and REGION blocks and cue identifiers are
skipped, as players skip them."""
import json
import re
import sys

TIME = r"(\d{2,}):(\d{2}):(\d{2}),(\d{3})"
VTT_TIME = r"(?:(\d{2,}):)?(\d{2}):(\d{2})\.(\d{3})"


def seconds(h, m, s, ms):
    return int(h or 0) * 3600 + int(m) * 60 + int(s) + int(ms) / 1000


def read(path):
    text = open(path, encoding="utf-8").read()
    vtt = path.lower().endswith(".vtt")
    blocks = [b for b in text.strip("\n").split("\n\n") if b.strip()]
    if vtt:
        assert blocks and re.match(r"WEBVTT($|[ \t\n])", blocks[0]), "no WEBVTT header"
        blocks = [b for b in blocks[1:] if not re.match(r"(NOTE|STYLE|REGION)($|[ \t\n])", b)]
    cues = []
    for block in blocks:
        lines = block.split("\n")
        if not vtt and re.fullmatch(r"\d+", lines[0]):
            number, lines = int(lines[0]), lines[1:]
            assert number == len(cues) + 1, f"cue {number} out of order"
        elif vtt and "-->" not in lines[0]:
            lines = lines[1:]  # the cue's identifier
        if vtt:
            m = re.fullmatch(VTT_TIME + r"[ \t]+-->[ \t]+" + VTT_TIME + r"([ \t].*)?", lines[0])
        else:
            m = re.fullmatch(TIME + r" --> " + TIME + r"( .*)?", lines[0])
        assert m, f"bad timing line {lines[0]!r}"
        body = "\n".join(lines[1:])
        assert body, "a cue without text"
        if vtt:
            body = body.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")
        cues.append({"text": body, "start": seconds(*m.group(1, 2, 3, 4)),
                     "end": seconds(*m.group(5, 6, 7, 8)), "settings": (m.group(9) or "").strip()})
    return cues


if __name__ == "__main__":
    json.dump(read(sys.argv[1]), sys.stdout, ensure_ascii=False)
