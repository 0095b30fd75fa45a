#!/usr/bin/env python3
"""Time of the lister's first screen on the emulated PC for directories of
many long host names sharing their start (every one needs a short alias),
sorted by name so that the whole scan, naming and sort are in the figure.

    bench/mexa_large_directory.py --bin build/bin [--counts 1000,5000,20000]
"""

import argparse
import os
import subprocess
import tempfile
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", required=True, help="directory with the host programs")
    parser.add_argument("--counts", default="1000,5000,20000")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    mexa = os.path.abspath(os.path.join(args.bin, "mexa"))
    for count in (int(c) for c in args.counts.split(",")):
        with tempfile.TemporaryDirectory(prefix="mexa-bench-") as work:
            for i in range(count):
                open(os.path.join(work, "IMG_2023_long_name_%05d.jpeg" % i), "w").close()
            env = dict(os.environ, BIGPRINT_DISPLAY="headless", BIGPRINT_KEYS="Esc", BIGPRINT_DUMP="")
            best = None
            for _ in range(args.runs):
                started = time.monotonic()
                subprocess.run([mexa, "+n"], cwd=work, env=env, check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                elapsed = time.monotonic() - started
                best = elapsed if best is None else min(best, elapsed)
            print("%6d entries: first screen after %.3f s (best of %d)" % (count, best, args.runs))


if __name__ == "__main__":
    main()
