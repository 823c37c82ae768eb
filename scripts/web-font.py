#!/usr/bin/python3
"""Cuts a font down to the characters that the given text files hold, with printable ASCII and
the common punctuation always in: the browser build's interface font.

Usage: web-font.py SOURCE_FONT OUT.ttf TEXT_FILE...
"""
import sys

from fontTools import subset  # Debian: python3-fonttools


def main():
    source, out, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("…—–‘’“”·×°€£¥©®")
    for path in files:
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars.update(c for c in f.read() if ord(c) >= 0x80)
    text = "".join(sorted(chars))
    subset.main([source, "--font-number=0", f"--output-file={out}", f"--text={text}", "--layout-features=*",
                 "--no-hinting", "--desubroutinize"])


if __name__ == "__main__":
    main()
