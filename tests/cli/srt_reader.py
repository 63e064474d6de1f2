#!/usr/bin/env python3
"""An independent reader of SubRip and WebVTT, as a player reads them: prints the cues of
FILE as JSON ([{"text", "start", "end"}], times in seconds), or fails on a malformed file."""
import json
import re
import sys

TIME = r"(\d{2,}):(\d{2}):(\d{2})[,.](\d{3})"


def seconds(h, m, s, ms):
    return int(h) * 3600 + int(m) * 60 + int(s) + int(ms) / 1000


def read(path):
    text = open(path, encoding="utf-8").read()
    vtt = path.lower().endswith(".vtt")
    if vtt:
        assert text.startswith("WEBVTT\n"), "no WEBVTT header"
        text = text[len("WEBVTT\n"):]
    cues = []
    for block in [b for b in text.strip("\n").split("\n\n") if b.strip()]:
        lines = block.split("\n")
        if re.fullmatch(r"\d+", lines[0]):
            number, lines = int(lines[0]), lines[1:]
            assert number == len(cues) + 1, f"cue {number} out of order"
        m = re.fullmatch(TIME + r" --> " + TIME, lines[0])
        assert m, f"bad timing line {lines[0]!r}"
        assert (lines[0][8] == ".") == vtt, "wrong millisecond separator"
        body = "\n".join(lines[1:])
        assert body, "a cue without text"
        if vtt:
            body = body.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")
        cues.append({"text": body, "start": seconds(*m.group(1, 2, 3, 4)),
                     "end": seconds(*m.group(5, 6, 7, 8))})
    return cues


if __name__ == "__main__":
    json.dump(read(sys.argv[1]), sys.stdout, ensure_ascii=False)
