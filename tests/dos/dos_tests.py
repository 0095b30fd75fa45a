#!/usr/bin/env python3
"""The DOS build under DOSBox: the platform smoke program on each machine
type, and the programs' screens compared with the host's emulated PC.
Exits 77 (skipped) when DOSBox is not installed."""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dosbox_harness  # noqa: E402

SKIPPED = 77
MACHINES = ("hercules", "cga", "ega")

SMOKE_TEXT = b"first line\r\nsecond line\r\nthird\n\x1aafter the end\n"


def smoke(dos_dir):
    """Every platform operation on every machine type, read back from the
    smoke program's screen."""
    failures = []
    for machine in MACHINES:
        shots = dosbox_harness.run(
            [os.path.join(dos_dir, "KEYCAP.COM"), os.path.join(dos_dir, "SMOKE.COM")],
            'SMOKE.COM SMOKE.TXT "two words"', machine=machine, keys="a F1",
            extra_files={"SMOKE.TXT": SMOKE_TEXT, "OTHER.TXT": b"abc", "SUBDIR": None})
        rows, _ = shots[-1].text_cells()
        rows = [r.rstrip() for r in rows]
        mono = machine == "hercules"
        ega = "0003 0009" if machine == "ega" else "FF10 FFFF"
        expected = [
            "smoke argc 3 [SMOKE.TXT] [two words] mode %d cols 80 crtc %s ega %s"
            % (7 if mono else 3, "3B4" if mono else "3D4", ega),
            "libc 41 cases, 0 failed",
            "status SMOKE.TXT: 1 size %d regular 1" % len(SMOKE_TEXT),
            "status SUBDIR: 1 regular 0; NOSUCH.TXT: 0",
            "read 29 bytes 3 lines 0 CR first [first line]",
            "open NOSUCH.TXT: -1",
            None,  # the find, in directory order
            "far free 1 alloc 1 used 100032 pattern 1 zero 1 end 79 7A 00",
            None,  # the delay
            "keys:",
            "key 1E61 waiting 1",
            "key 3B00 waiting 1",
            "smoke done",
        ]
        for i, want in enumerate(expected):
            if want is not None and rows[i] != want:
                failures.append("%s row %d: want %r, got %r" % (machine, i, want, rows[i]))
        found = rows[6].split()
        if found[:3] != ["find", "*.TXT", "2:"] or sorted(found[3:]) != ["OTHER.TXT:3:20", "SMOKE.TXT:%d:20" % len(SMOKE_TEXT)]:
            failures.append("%s find: %r" % (machine, rows[6]))
        ticks = re.fullmatch(r"delay 550 ms: (\d+) ticks", rows[8])
        if not ticks or not 9 <= int(ticks.group(1)) <= 11:
            failures.append("%s delay: %r" % (machine, rows[8]))
        keys = [s.key for s in shots if s.event == "key"]
        if keys != [0x1E61, 0x3B00]:
            failures.append("%s: key waits %r" % (machine, keys))
        if (shots[-1].cursor_row, shots[-1].cursor_col) != (13, 0):
            failures.append("%s: cursor %d,%d" % (machine, shots[-1].cursor_row, shots[-1].cursor_col))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("what", choices=["smoke"])
    parser.add_argument("--dos-dir", required=True)
    args = parser.parse_args()
    if not dosbox_harness.dosbox_available():
        print("dosbox is not installed: DOS tests skipped")
        return SKIPPED
    failures = smoke(args.dos_dir)
    for f in failures:
        print("FAIL:", f)
    print("%s: %s" % (args.what, "FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
