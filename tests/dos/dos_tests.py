#!/usr/bin/env python3
"""The DOS build under DOSBox: the platform smoke program on each machine
type, and the programs' screens compared with the host's emulated PC.
Exits 77 (skipped) when DOSBox is not installed."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dosbox_harness  # noqa: E402
import screen_pictures  # noqa: E402

SKIPPED = 77
MACHINES = ("hercules", "cga", "ega")

SMOKE_TEXT = b"first line\r\nsecond line\r\nthird\n\x1aafter the end\n"


def smoke(dos_dir):
    """Every platform operation on every machine type, read back from the
    smoke program's screen."""
    failures = []
    for machine in MACHINES:
        shots = dosbox_harness.run(
            [os.path.join(dos_dir, "KEYCAP.COM"), os.path.join(dos_dir, "SMOKE.EXE")],
            'SMOKE.EXE SMOKE.TXT "two words"', machine=machine, keys="a F1",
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
            "key 1E61 waiting 0",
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
        # A snapshot at the wait for the first key only: the second was in
        # the buffer when it was read.
        keys = [s.key for s in shots if s.event == "key"]
        if keys != [0x1E61]:
            failures.append("%s: key waits %r" % (machine, keys))
        if (shots[-1].cursor_row, shots[-1].cursor_col) != (13, 0):
            failures.append("%s: cursor %d,%d" % (machine, shots[-1].cursor_row, shots[-1].cursor_col))
    # Graphics memory as KEYCAP saves it: bands of ten lines, band n in
    # colour n of the mode.
    for machine, mode, colours in [("cga", 4, 4), ("cga", 6, 2), ("ega", 0x0D, 16), ("ega", 0x0E, 16),
                                   ("ega", 0x10, 16)]:
        shots = dosbox_harness.run(
            [os.path.join(dos_dir, "KEYCAP.COM"), os.path.join(dos_dir, "SMOKE.EXE")],
            "SMOKE.EXE /G %X" % mode, machine=machine, keys="Esc")
        width, height, rows = screen_pictures.snapshot_pixels(shots[0])
        if colours == 4:
            palette = screen_pictures.CGA_MODE4
        elif colours == 2:
            palette = [screen_pictures.BLACK, screen_pictures.BRIGHT]
        else:
            palette = screen_pictures.RGBI
        wrong = [(x, y) for y in range(height) for x in (0, width // 2, width - 1)
                 if rows[y][x] != palette[(y // 10) % colours]]
        if shots[0].mode != mode or wrong:
            failures.append("%s mode %Xh: snapshot mode %Xh, %d wrong pixels %s" % (
                machine, mode, shots[0].mode, len(wrong), wrong[:3]))
    return failures


# Runs compared between the host's emulated PC and DOSBox: program, its
# arguments, the key script and the files in its directory. Every run goes
# on each machine type.
LONG_TEXT = b"".join(b"line %d of a text long enough for several pages\r\n" % i for i in range(1, 61))
WRAP_TEXT = b"".join(b"Line %d: " % i + b"a few words of prose that run well past the edge of a row, " * (1 + i % 3)
                    + b"\r\n" for i in range(1, 13)) + b"A last line without a line end"
DIFFERENTIAL_RUNS = [
    ("talvo", "", "Esc", {}),
    ("talvo", "-Q", "Esc", {}),
    ("talvo", "NOSUCH.TXT", "Esc Esc", {}),
    ("talvo", "A.TXT", "PgDn PgDn Down Right End Home PgUp F1 Esc x Esc Esc", {"A.TXT": LONG_TEXT}),
    # The text-mode read: CRs dropped wherever they stand, Ctrl-Z ends the
    # text; CR-only line ends leave no line end; a directory is no file.
    # Paged at zoom level 0, and at every graphics level through the zoom
    # key.
    ("talvo", "-V0 A.TXT", "PgDn End F3 Right Esc", {"A.TXT": LONG_TEXT}),
    ("talvo", "-V1 A.TXT", "PgDn F2 PgDn F2 PgDn F2 PgDn F2 F1 Esc Esc", {"A.TXT": LONG_TEXT}),
    # Automatic paging every 700 ms: the key that arrives at 1600 ms waits
    # in the buffer until the pass at 2100 ms finds it, ends the mode and
    # is used for nothing else, so the program never waits for it.
    ("talvo", "-A700 -V0 A.TXT", "F7 wait:1600 Space Esc", {"A.TXT": LONG_TEXT}),
    # Wrapped lines: at zoom level 0 and at a graphics level, through the
    # zoom key, wrapping switched off and on again.
    ("talvo", "-V0 -W W.TXT", "PgDn Down Down Up End PgUp Tab F2 F2 Home F8 F8 Down Esc", {"W.TXT": WRAP_TEXT}),
    ("talvo", "-V2 /W W.TXT", "PgDn PgDn Up End F2 F2 F2 F2 PgUp F8 Right F8 Esc", {"W.TXT": WRAP_TEXT}),
    ("talvo", "B.TXT", "PgDn Esc", {"B.TXT": b"one\r\ntw\ro\r\nthree\n\x1afour\r\n"}),
    ("talvo", "C.TXT", "Esc Esc", {"C.TXT": b"one\rtwo\rthree\r"}),
    ("talvo", "SUBDIR", "Esc Esc", {"SUBDIR": None}),
    # The lister in a directory of its own (the run's directory also holds
    # the harness's files), sorted, as the two directories' orders differ;
    # no subdirectory, whose size DOSBox gives as the host's (DOS gives 0).
    ("mexa", "+n/s SUBDIR\\*.*", "Space Space Esc",
     {"SUBDIR": None, "SUBDIR/A.TXT": LONG_TEXT, "SUBDIR/B.TXT": b"b", "SUBDIR/C": b""}),
    ("mexa", "?", "Space Space Space Space Esc", {}),
    ("mexa", "/sV3 SUBDIR\\*.TXT", "F2 Space Esc", {"SUBDIR": None, "SUBDIR/A.TXT": b"a", "SUBDIR/B.TXT": b"b"}),
]


def parse_host_dump(path):
    """(header fields, text rows, attribute rows, picture or None)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    head = dict(item.split("=", 1) for item in lines[0].split())
    rows = int(head.get("rows", 0))
    png = path[:-4] + ".png"
    picture = screen_pictures.read_png(png) if os.path.exists(png) else None
    return head, lines[1:1 + rows], lines[1 + rows:1 + 2 * rows], picture


def run_host(host_bin, program, arguments, keys, files, adapter):
    """(dumps, exit status) of a run on the host's headless display."""
    with tempfile.TemporaryDirectory(prefix="host-") as work:
        for name, data in files.items():
            if data is None:
                os.makedirs(os.path.join(work, name))
            else:
                with open(os.path.join(work, name), "wb") as f:
                    f.write(data)
        dumps = os.path.join(work, "dumps")
        env = dict(os.environ, BIGPRINT_DISPLAY="headless", BIGPRINT_ADAPTER=adapter, BIGPRINT_KEYS=keys,
                   BIGPRINT_DUMP=dumps, LANG="C.UTF-8")
        status = subprocess.run([os.path.abspath(os.path.join(host_bin, program))] + arguments.split(), cwd=work,
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60).returncode
        if not os.path.isdir(dumps):
            return [], status
        return [parse_host_dump(os.path.join(dumps, n))
                for n in sorted(os.listdir(dumps)) if n.endswith(".txt")], status


def compare_screens(label, host, dos):
    """Differences between the host's dumps and DOSBox's snapshots."""
    out = []
    if len(host) != len(dos):
        out.append("%s: %d screens on the host, %d under DOSBox" % (label, len(host), len(dos)))
    for i, ((head, chars, attrs, picture), shot) in enumerate(zip(host, dos), 1):
        where = "%s screen %d" % (label, i)
        if head["event"] != shot.event:
            out.append("%s: event %s on the host, %s under DOSBox" % (where, head["event"], shot.event))
        if head["mode"] == "hgc" or int(head.get("cols", 0)) == 0:
            if head["mode"] != "hgc" and head["mode"] != str(shot.mode):
                out.append("%s: mode %s on the host, %d under DOSBox" % (where, head["mode"], shot.mode))
                continue
            pixels = screen_pictures.snapshot_pixels(shot, hercules_graphics=head["mode"] == "hgc")
            if picture is None or pixels is None:
                out.append("%s: graphics mode %s without a picture to compare" % (where, head["mode"]))
                continue
            found = screen_pictures.compare_pictures(picture, pixels)
            if found:
                out.append("%s: picture: %s" % (where, found))
            continue
        if head["mode"] != str(shot.mode):
            out.append("%s: mode %s on the host, %d under DOSBox" % (where, head["mode"], shot.mode))
            continue
        cursor = "%d,%d" % (shot.cursor_row, shot.cursor_col)
        if head["cursor"] != cursor and head["event"] == "exit":
            out.append("%s: cursor %s on the host, %s under DOSBox" % (where, head["cursor"], cursor))
        dos_chars, dos_attrs = shot.text_cells(int(head["cols"]), int(head["rows"]))
        for r, (a, b) in enumerate(zip(chars, dos_chars)):
            if a != b:
                out.append("%s row %d text:\n  host  |%s|\n  dosbox|%s|" % (where, r, a, b))
        for r, (a, b) in enumerate(zip(attrs, dos_attrs)):
            if a != b:
                out.append("%s row %d attributes:\n  host  |%s|\n  dosbox|%s|" % (where, r, a, b))
    return out


def defaults_run(dos_dir, host_bin, only=None):
    """Copies of both viewers with new defaults set by talvo-defaults (zoom
    level 0, a page-down every 800 ms, wrapped lines): the same screens on
    the host and under DOSBox, starting on the text screen."""
    tool = os.path.join(host_bin, "talvo-defaults")
    com = os.path.join(dos_dir, "TALVO.COM")
    if not os.path.exists(tool) or not os.path.exists(com) or (only and "ega" not in only):
        return []
    failures = []
    with tempfile.TemporaryDirectory(prefix="defaults-") as work:
        host_copy, dos_copy = os.path.join(work, "talvo"), os.path.join(work, "TALVO.COM")
        shutil.copy(os.path.join(host_bin, "talvo"), host_copy)
        shutil.copy(com, dos_copy)
        for path in (host_copy, dos_copy):
            subprocess.run([tool, "--zoom", "0", "--delay", "800", "--wrap", "on", path], check=True,
                           stdout=subprocess.DEVNULL)
        keys, files = "F7 wait:1000 Space Esc", {"A.TXT": LONG_TEXT}
        label = "talvo with new defaults on ega"
        host, status = run_host(work, "talvo", "A.TXT", keys, files, "ega")
        dos = dosbox_harness.run([os.path.join(dos_dir, "KEYCAP.COM"), dos_copy], "TALVO.COM A.TXT", machine="ega",
                                 keys=keys, extra_files=files)
        failures += compare_screens(label, host, dos)
        if not host or host[0][0]["mode"] != "3":
            failures.append("%s: the first page is not on the text screen" % label)
        if status != dos[-1].exit_code:
            failures.append("%s: exit status %d on the host, errorlevel %d under DOSBox"
                            % (label, status, dos[-1].exit_code))
        print("%s: %d/%d screens, %s" % (label, len(host), len(dos), "differs" if failures else "same"))
    return failures


def differential(dos_dir, host_bin, only=None):
    failures = []
    # The viewer's default-settings block stays patchable in its file.
    for path in (os.path.join(dos_dir, n) for n in ("TALVO.COM", "TALVO.EXE")):
        if os.path.exists(path) and open(path, "rb").read().count(b"PARM=221500xxxxx\0") != 1:
            failures.append("%s: the block PARM=221500xxxxx is not in the file once" % path)
    for program, arguments, keys, files in DIFFERENTIAL_RUNS:
        built = [os.path.join(dos_dir, program.upper() + ext) for ext in (".COM", ".EXE")]
        built = [path for path in built if os.path.exists(path)]
        if not built or not os.path.exists(os.path.join(host_bin, program)):
            print("%s not built: skipped" % program)
            continue
        com = built[0]
        for machine in MACHINES:
            if only and machine not in only:
                continue
            label = "%s %s [%s] on %s" % (program, arguments, keys, machine)
            host, status = run_host(host_bin, program, arguments, keys, files, machine)
            dos = dosbox_harness.run([os.path.join(dos_dir, "KEYCAP.COM"), com],
                                     ("%s %s" % (os.path.basename(com), arguments)).strip(), machine=machine,
                                     keys=keys, extra_files=files)
            found = compare_screens(label, host, dos)
            # A failed run is status 1 on the host and errorlevel 1 on DOS.
            if status != dos[-1].exit_code:
                found.append("%s: exit status %d on the host, errorlevel %d under DOSBox"
                             % (label, status, dos[-1].exit_code))
            print("%s: %d/%d screens, %s" % (label, len(host), len(dos), "differs" if found else "same"))
            failures += found
    failures += defaults_run(dos_dir, host_bin, only)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("what", choices=["smoke", "differential"])
    parser.add_argument("--dos-dir", required=True)
    parser.add_argument("--host-bin", help="directory with the host programs (differential)")
    parser.add_argument("--machine", action="append", help="only these machine types")
    args = parser.parse_args()
    if not dosbox_harness.dosbox_available():
        print("dosbox is not installed: DOS tests skipped")
        return SKIPPED
    if args.what == "smoke":
        failures = smoke(args.dos_dir)
    else:
        failures = differential(args.dos_dir, args.host_bin, args.machine)
    for f in failures:
        print("FAIL:", f)
    print("%s: %s" % (args.what, "FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
