#!/usr/bin/env python3
"""Time of the lister's first screen on the emulated PC for directories of
many long host names sharing their start (every one needs a short alias),
sorted by name (+n) so that the whole scan, naming and sort are in the
figure, against `ls -f` (unsorted) and `ls` (sorted) listing the same
directory to /dev/null.

`mexa +n` runs on the headless display through its first screen and Esc,
exec to exit. Each count is measured in rounds (medians of --runs); then
the lister's peak resident memory in one more run (from /usr/bin/time),
beside its peak in a directory of three files: the scan's memory should
stay near what the lister keeps (at most 1000 entries), plus the names
themselves.

    bench/mexa_large_directory.py [--build build] [--counts 100000,1000000] [--runs 5]
"""

import argparse
import os
import shutil
import tempfile

from benchlib import bigprint_env, footer, header, interleaved, median, peak_kib, program, run, spread


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="build directory holding bin/mexa")
    parser.add_argument("--counts", default="100000", help="directory sizes, separated by commas")
    parser.add_argument("--runs", type=int, default=5, help="rounds; medians count")
    parser.add_argument("--dir", default=tempfile.gettempdir(), help="where the directories are made")
    args = parser.parse_args()
    mexa = program(args.build, "mexa")
    header(f"the lister's first screen, {args.runs} rounds, medians (min-max), s")
    small = tempfile.mkdtemp(prefix="mexa-bench-", dir=args.dir)
    for name in ("a.txt", "b.txt", "Long File Name.text"):
        open(os.path.join(small, name), "w").close()
    small_peak = peak_kib([mexa, "+n"], cwd=small, env=bigprint_env(keys="Esc")) / 1024
    shutil.rmtree(small, ignore_errors=True)
    print(f"  peak resident memory in a directory of 3 files: {small_peak:.1f} MiB")
    for count in (int(c) for c in args.counts.split(",")):
        work = tempfile.mkdtemp(prefix="mexa-bench-", dir=args.dir)
        try:
            for i in range(count):
                open(os.path.join(work, "IMG_2023_long_name_%05d.jpeg" % i), "w").close()
            env = bigprint_env(keys="Esc")
            results = interleaved({
                "mexa": lambda: run([mexa, "+n"], cwd=work, env=env).wall,
                "ls -f": lambda: run(["ls", "-f"], cwd=work).wall,
                "ls": lambda: run(["ls"], cwd=work).wall,
            }, args.runs)
            m = median(results["mexa"])
            print(f"  {count} entries:")
            print(f"    mexa +n, first screen and Esc  {spread(results['mexa'])}")
            print(f"    ls -f                          {spread(results['ls -f'])}   mexa / ls -f = "
                  f"{m / median(results['ls -f']):.2f}")
            print(f"    ls                             {spread(results['ls'])}   mexa / ls = "
                  f"{m / median(results['ls']):.2f}")
            peak = peak_kib([mexa, "+n"], cwd=work, env=env) / 1024
            print(f"    mexa peak resident memory      {peak:.1f} MiB  ({(peak - small_peak) * 1048576 / count:.0f}"
                  f" bytes an entry above 3 files)")
        finally:
            shutil.rmtree(work, ignore_errors=True)
    footer()


if __name__ == "__main__":
    main()
