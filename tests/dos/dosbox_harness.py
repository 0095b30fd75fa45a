#!/usr/bin/env python3
"""Runs DOS programs under DOSBox, headless, with their keys taken from a
script and the screen saved at every wait for a key (KEYCAP.COM), and turns
the snapshots into the same text dumps the host's headless display writes.

Used by the DOSBox tests (dos_tests.py) and by hand:

    dosbox_harness.py --dos-dir build/dos --machine ega --keys "PgDn Esc" \
        --file README.TXT --out dumps/ -- TALVO.COM README.TXT
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

# Key words as INT 16h AH=00h returns them (AH scan code, AL character).
NAMED_KEYS = {
    "Esc": 0x011B, "Enter": 0x1C0D, "Tab": 0x0F09, "ShiftTab": 0x0F00,
    "Shift+Tab": 0x0F00, "Space": 0x3920, "Backspace": 0x0E08,
    "Up": 0x4800, "Down": 0x5000, "Left": 0x4B00, "Right": 0x4D00,
    "Home": 0x4700, "End": 0x4F00, "PgUp": 0x4900, "PgDn": 0x5100,
    "Ins": 0x5200, "Del": 0x5300,
    "Ctrl+Home": 0x7700, "Ctrl+End": 0x7500, "Ctrl+Left": 0x7300, "Ctrl+Right": 0x7400,
    "Ctrl+PgUp": 0x8400, "Ctrl+PgDn": 0x7600, "CtrlBreak": 0x0000,
}
for _n in range(1, 11):
    NAMED_KEYS["F%d" % _n] = (0x3A + _n) << 8
# Scan codes of the main keyboard for character keys.
_ROWS = [("1234567890-=", 0x02), ("qwertyuiop[]", 0x10), ("asdfghjkl;'`", 0x1E), ("\\zxcvbnm,./", 0x2B)]
_SHIFTED = {"!": "1", "@": "2", "#": "3", "$": "4", "%": "5", "^": "6", "&": "7", "*": "8", "(": "9",
            ")": "0", "_": "-", "+": "=", "{": "[", "}": "]", ":": ";", '"': "'", "~": "`", "|": "\\",
            "<": ",", ">": ".", "?": "/"}
WAIT_WORD = 0xFFFE


def char_key(c):
    base = _SHIFTED.get(c, c.lower())
    for row, first in _ROWS:
        if base in row:
            return (first + row.index(base)) << 8 | ord(c)
    if c == " ":
        return 0x3920
    return ord(c) & 0xFF


def key_words(script):
    """A key script as the host's headless display reads it (names
    separated by blanks, a single character for that key, 0xSSCC for a key
    word, and wait:MS to make the next key arrive MS milliseconds after the
    one before was taken) as KEYCAP's 16-bit words."""
    words = []
    for token in script.split():
        if token in NAMED_KEYS:
            words.append(NAMED_KEYS[token])
        elif token.startswith("wait:"):
            ms = int(token[5:])
            while ms > 0:
                words += [WAIT_WORD, min(ms, 0xFFFD)]
                ms -= min(ms, 0xFFFD)
        elif len(token) == 4 and token.startswith("Alt") and token[3].isalpha():
            words.append(char_key(token[3].lower()) & 0xFF00)
        elif len(token) == 1:
            words.append(char_key(token))
        elif token.lower().startswith("0x"):
            words.append(int(token, 16))
        else:
            raise ValueError("unknown key %r" % token)
    return words


# CP437 as the host shows it: the graphic forms of codes 01h-1Fh and 7Fh.
_LOW = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
CP437 = [(_LOW[i] if i < 32 else bytes([i]).decode("cp437")) for i in range(256)]
CP437[0x7F] = "⌂"
CP437[0x00] = " "

HEADER = struct.Struct("<4sBBBBHHHBBIHHHHHHIB27x")
VIDEO_BYTES = 0x8000


class Snapshot:
    """One KEYCAP snapshot: the BIOS state and the video memory."""

    def __init__(self, path):
        data = open(path, "rb").read()
        (magic, _version, event, self.mode, self.rows_m1, self.columns, self.crtc, cursor, self.char_height,
         planes, self.ticks, self.pit, self.key, self.sequence, self.equipment, self.ega_bx,
         self.ega_cx, self.since_key_ms, self.exit_code) = HEADER.unpack_from(data)
        if magic != b"KCAP":
            raise ValueError("%s: not a snapshot" % path)
        self.event = {1: "key", 2: "exit"}.get(event, "?")
        self.cursor_row, self.cursor_col = cursor >> 8, cursor & 0xFF
        at = HEADER.size
        self.mono_memory = data[at:at + VIDEO_BYTES]
        self.colour_memory = data[at + VIDEO_BYTES:at + 2 * VIDEO_BYTES]
        at += 2 * VIDEO_BYTES
        self.planes = [data[at + i * VIDEO_BYTES:at + (i + 1) * VIDEO_BYTES] for i in range(planes)]

    @property
    def time_ms(self):
        """Time since midnight in milliseconds from the tick count and the
        timer's count within the tick."""
        return (self.ticks * 65536 + (65536 - self.pit if self.pit else 0)) * 1000.0 / 1193182.0

    def text_rows(self):
        return self.rows_m1 + 1 if self.rows_m1 >= 24 else 25

    def text_memory(self):
        return self.mono_memory if self.crtc == 0x3B4 else self.colour_memory

    def text_cells(self, columns=None, rows=None):
        """The text screen as (characters, attributes): lists of strings,
        characters as Unicode and attributes as two hex digits a cell."""
        columns = columns or self.columns
        rows = rows or self.text_rows()
        memory = self.text_memory()
        chars, attrs = [], []
        for r in range(rows):
            line = memory[r * columns * 2:(r + 1) * columns * 2]
            chars.append("".join(CP437[line[i]] for i in range(0, len(line), 2)))
            attrs.append("".join("%02X" % line[i + 1] for i in range(0, len(line), 2)))
        return chars, attrs

    def dump_text(self):
        chars, attrs = self.text_cells()
        head = "event=%s mode=%d cols=%d rows=%d cursor=%d,%d time=%d" % (
            self.event, self.mode, self.columns, self.text_rows(), self.cursor_row, self.cursor_col,
            round(self.time_ms))
        return "\n".join([head] + chars + attrs) + "\n"


def dosbox_available():
    return shutil.which("dosbox") is not None


def run(dos_files, command, machine="ega", cycles=20000, keys="", extra_files=None, timeout=120,
        keep=None):
    """Runs KEYCAP KEYS.BIN <command> in a fresh directory holding dos_files
    (paths) and extra_files (name -> bytes); returns the snapshots in order."""
    work = keep or tempfile.mkdtemp(prefix="dosbox-")
    os.makedirs(work, exist_ok=True)
    try:
        for path in dos_files:
            shutil.copy(path, os.path.join(work, os.path.basename(path).upper()))
        for name, data in (extra_files or {}).items():
            target = os.path.join(work, name)
            if data is None:
                os.makedirs(target, exist_ok=True)
            else:
                with open(target, "wb") as f:
                    f.write(data)
        with open(os.path.join(work, "KEYS.BIN"), "wb") as f:
            f.write(b"".join(struct.pack("<H", w) for w in key_words(keys)))
        conf = os.path.join(work, "run.conf")
        with open(conf, "w") as f:
            f.write("[sdl]\noutput=surface\n[dosbox]\nmachine=%s\nmemsize=4\n"
                    "[cpu]\ncore=normal\ncputype=386\ncycles=fixed %d\n[mixer]\nnosound=true\n"
                    "[speaker]\npcspeaker=false\n"
                    "[autoexec]\nmount c \"%s\"\nc:\nKEYCAP.COM KEYS.BIN %s > KEYCAP.OUT\nexit\n"
                    % (machine, cycles, work, command))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        started = time.monotonic()
        try:
            subprocess.run(["dosbox", "-conf", conf, "-noconsole", "-exit"], env=env, timeout=timeout,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=work)
        except subprocess.TimeoutExpired:
            raise RuntimeError("DOSBox did not finish within %d s (%s)" % (timeout, command))
        elapsed = time.monotonic() - started
        names = sorted(n for n in os.listdir(work) if n.upper().startswith("D") and n.upper().endswith(".BIN"))
        shots = [Snapshot(os.path.join(work, n)) for n in names]
        if not shots or shots[-1].event != "exit":
            raise RuntimeError("%s: no exit snapshot (KEYCAP did not run)" % command)
        # Out of keys, the host ends the program without an exit dump.
        if len(shots) >= 2 and shots[-2].event == "key" and shots[-2].key == 0xFFFF:
            shots.pop()
        for s in shots:
            s.wall_seconds = elapsed
        return shots
    finally:
        if keep is None:
            shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--dos-dir", required=True, help="directory with KEYCAP.COM and the programs")
    parser.add_argument("--machine", default="ega", choices=["hercules", "cga", "ega", "vgaonly"])
    parser.add_argument("--cycles", type=int, default=20000)
    parser.add_argument("--keys", default="")
    parser.add_argument("--file", action="append", default=[], help="extra file copied in")
    parser.add_argument("--out", help="directory for NNNN.txt dumps")
    parser.add_argument("--keep", help="run in this directory and keep it")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    program = args.command[0].upper()
    files = [os.path.join(args.dos_dir, "KEYCAP.COM"), os.path.join(args.dos_dir, program)] + args.file
    shots = run(files, " ".join(args.command), args.machine, args.cycles, args.keys, keep=args.keep)
    for i, shot in enumerate(shots, 1):
        text = shot.dump_text()
        if args.out:
            os.makedirs(args.out, exist_ok=True)
            with open(os.path.join(args.out, "%04d.txt" % i), "w", encoding="utf-8") as f:
                f.write(text)
        else:
            sys.stdout.write(text)


if __name__ == "__main__":
    main()
