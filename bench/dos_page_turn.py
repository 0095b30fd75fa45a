#!/usr/bin/env python3
"""Time of a page turn of the DOS programs under DOSBox at a fixed cycle
count: the viewer shows a long text and takes PgDn a number of times (or
the lister lists 300 names and takes Space), and KEYCAP notes for each
wait for a key the emulated milliseconds since it handed over the key
before (BIOS tick count plus timer channel 0's count within the tick, well
under a millisecond of resolution). The figures are emulated time: DOSBox
runs the given number of instructions per emulated millisecond, whatever
the host's speed.

    bench/dos_page_turn.py --dos-dir build/dos [--program talvo|mexa]
        [--cycles 3000] [--machine ega] [--zoom 0] [--pages 20]
"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "dos"))
import dosbox_harness  # noqa: E402

TEXT = b"".join(b"%5d The quick brown fox jumps over the lazy dog; pack my box with five dozen jugs.\r\n" % i
                for i in range(1, 3001))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--dos-dir", required=True)
    parser.add_argument("--cycles", type=int, action="append")
    parser.add_argument("--machine", action="append")
    parser.add_argument("--zoom", type=int, action="append")
    parser.add_argument("--pages", type=int, default=20)
    parser.add_argument("--program", choices=["talvo", "mexa"], default="talvo")
    args = parser.parse_args()
    if not dosbox_harness.dosbox_available():
        print("dosbox is not installed")
        return 77
    program = [n for n in (args.program.upper() + ".COM", args.program.upper() + ".EXE")
               if os.path.exists(os.path.join(args.dos_dir, n))][0]
    files = [os.path.join(args.dos_dir, "KEYCAP.COM"), os.path.join(args.dos_dir, program)]
    listing = {"LIST": None}
    listing.update({"LIST/F%03d.TXT" % i: b"x" * i for i in range(300)})
    print("%-9s %6s %4s %6s %8s %8s %8s" % ("machine", "cycles", "zoom", "pages", "mean ms", "min ms", "max ms"))
    for machine in args.machine or ["ega"]:
        for cycles in args.cycles or [3000]:
            for zoom in args.zoom if args.zoom is not None else [0]:
                if args.program == "talvo":
                    keys = " ".join(["PgDn"] * args.pages + ["Esc", "Esc"])
                    command, extra = "%s -V%d BENCH.TXT" % (program, zoom), {"BENCH.TXT": TEXT}
                else:
                    keys = " ".join(["F2"] * zoom + ["Space"] * args.pages + ["Esc"])
                    command, extra = "%s +n LIST\\*.*" % program, listing
                shots = dosbox_harness.run(files, command, machine=machine, cycles=cycles, keys=keys,
                                           extra_files=extra, timeout=600)
                if args.program == "mexa":
                    shots = shots[zoom:]
                # Snapshot k+1 follows the k-th page key.
                turns = [s.since_key_ms for s in shots[1:1 + args.pages] if s.event == "key"]
                if not turns:
                    print("%-9s %6d %4d: no page turns seen" % (machine, cycles, zoom))
                    continue
                print("%-9s %6d %4d %6d %8.1f %8d %8d" % (machine, cycles, zoom, len(turns),
                                                          statistics.mean(turns), min(turns), max(turns)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
