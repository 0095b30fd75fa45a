#!/usr/bin/env python3
"""How fast talvo loads a large file against its floor, its peak memory,
and what each key command costs.

Makes a text file of CR LF lines of 0 to 80 characters (1 GiB by default)
and warms the page cache, then measures, in rounds so that a busy spell of
the machine falls on every figure alike (medians of --runs rounds):
  - talvo on the headless display through its first page and Esc, from
    exec to exit, and its peak resident memory (from /usr/bin/time);
  - in the same runs, from exec to the first page (the headless display's
    first dump, written when the first page is drawn and the viewer waits
    for a key): the time a reader waits;
  - the floor: the larger of (a) faulting in a fresh block of the file's
    size (mmap and MADV_POPULATE_WRITE, what holding the text costs before
    any work) and (b) `cat` of the file to /dev/null (reading it);
  - `wc -l` on the file, for reference;
  - the floor again with the fresh block given back (unmapped): exec to
    exit includes the kernel taking the text's memory back, which faulting
    in alone does not.
Then, with --keys, the cost of each key command on a 1 MiB file and on the
large one: pairs of keys (the command and the one that undoes it), timed
between the dumps the headless display writes at each wait for a key
(stamped by strace).
Goals: talvo at most 1.3 times the floor; peak memory at most the file size
plus 32 MiB; each key command the same cost on both files. On a busy
machine the viewer's two threads (the loader and the one faulting the block
in ahead of it) seldom run side by side; the processor times then tell more
than the wall times, and are printed beside them.

    bench/talvo_load.py [--build build] [--size-mib 1024] [--runs 7] [--keys] [--pairs 200]

The files are deleted at the end.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

from benchlib import (bigprint_env, fresh_memory_time, footer, header, interleaved, make_text, median, peak_kib, program,
                      run, spread, warm)

KEY_PAIRS = [
    ("Down / Up", "Down Up"),
    ("PgDn / PgUp", "PgDn PgUp"),
    ("End / Home", "End Home"),
    ("Right / Left", "Right Left"),
    ("F4 / F3", "F4 F3"),
    ("F6 / F5", "F6 F5"),
    ("F1 / any key", "F1 x"),
    ("F2 / F2", "F2 F2"),
]


def talvo_peak_kib(talvo, directory, name):
    """Peak resident memory of one run through the first page, in KiB."""
    return peak_kib([talvo, name], cwd=directory, env=bigprint_env(keys="Esc"))


def first_page_run(talvo, directory, name):
    """One run through the first page and Esc: the Run, and the seconds from
    exec to the first page (the modification time of the first dump)."""
    dump = tempfile.mkdtemp(prefix="first-page-", dir=directory)
    try:
        started = time.time()
        result = run([talvo, name], cwd=directory, env=bigprint_env(keys="Esc", dump=dump))
        first = min(os.stat(os.path.join(dump, entry)).st_mtime_ns for entry in os.listdir(dump)
                    if entry.endswith(".txt"))
        result.first_page = first / 1e9 - started
        return result
    finally:
        shutil.rmtree(dump, ignore_errors=True)


def key_costs(talvo, directory, name, pairs):
    """Median time of each key command. The headless display writes a dump at
    every wait for a key; strace stamps the opening of each dump, so the time
    between two stamps is one command (with its page drawn) plus one dump,
    alike on every file."""
    costs = {}
    for label, pair in KEY_PAIRS:
        dump = tempfile.mkdtemp(prefix="dumps-", dir=directory)
        trace = os.path.join(dump, "trace")
        keys = " ".join([pair] * pairs) + " Esc"
        # Only the openings stop the program (seccomp filter): stopping at
        # every call costs more in a process that holds a large block.
        subprocess.run(["strace", "-f", "--seccomp-bpf", "-qq", "-ttt", "-e", "trace=openat", "-o", trace,
                        talvo, name], cwd=directory, env=bigprint_env(keys=keys, dump=dump), check=True)
        with open(trace) as lines:  # "PID SECONDS openat(...)"
            stamps = [float(line.split()[1]) for line in lines if re.search(r'/[0-9]{4}\.txt"', line)]
        shutil.rmtree(dump)
        steps = [b - a for a, b in zip(stamps, stamps[1:])][: 2 * pairs]
        costs[label] = (statistics.median(steps[0::2]) * 1e6, statistics.median(steps[1::2]) * 1e6)
    return costs


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build directory holding bin/talvo")
    parser.add_argument("--size-mib", type=int, default=1024, help="size of the large file in MiB")
    parser.add_argument("--runs", type=int, default=7, help="rounds of measurements; medians count")
    parser.add_argument("--keys", action="store_true", help="also measure each key command on both files")
    parser.add_argument("--pairs", type=int, default=200, help="key pairs per key-cost run")
    parser.add_argument("--dir", default=tempfile.gettempdir(), help="where the files are made")
    args = parser.parse_args()

    talvo = program(args.build, "talvo")
    work = tempfile.mkdtemp(prefix="talvo-bench-", dir=args.dir)
    try:
        size = args.size_mib << 20
        print(f"making {args.size_mib} MiB of CR LF lines (0-80 characters) in {work} ...", flush=True)
        large = os.path.join(work, "large.txt")
        make_text(large, size)
        warm(large)
        header(f"loading {args.size_mib} MiB, {args.runs} rounds, medians (min-max)")
        results = interleaved({
            "fault": lambda: fresh_memory_time(size),
            "cat": lambda: run(["cat", "large.txt"], cwd=work),
            "wc": lambda: run(["wc", "-l", "large.txt"], cwd=work),
            "talvo": lambda: first_page_run(talvo, work, "large.txt"),
        }, args.runs)
        fault = [r[0] for r in results["fault"]]
        unmap = [r[1] for r in results["fault"]]
        cat = [r.wall for r in results["cat"]]
        wc = [r.wall for r in results["wc"]]
        talvo_wall = [r.wall for r in results["talvo"]]
        talvo_cpu = [r.cpu for r in results["talvo"]]
        talvo_first = [r.first_page for r in results["talvo"]]
        fault_cpu = [r[2] for r in results["fault"]]
        fault_and_back = [r[0] + r[1] for r in results["fault"]]
        peak = talvo_peak_kib(talvo, work, "large.txt") / 1024
        floor = max(median(fault), median(cat))
        ratio = median(talvo_wall) / floor
        print(f"  fault in {args.size_mib} MiB of fresh memory  {spread(fault)} s  (giving it back: {spread(unmap)} s;"
              f" processor, both: {spread(fault_cpu)} s)")
        print(f"  cat large.txt >/dev/null        {spread(cat)} s")
        print(f"  wc -l large.txt                 {spread(wc)} s")
        print(f"  talvo first page and Esc        {spread(talvo_wall)} s wall, {spread(talvo_cpu)} s processor")
        print(f"  talvo exec to first page        {spread(talvo_first)} s")
        print(f"  goal 1: talvo / max(fault in, cat) = {median(talvo_wall):.3f} / {floor:.3f} = {ratio:.2f}"
              f"  (goal <= 1.30: {'met' if ratio <= 1.3 else 'NOT met'})")
        first_ratio = median(talvo_first) / floor
        print(f"    to the first page: {median(talvo_first):.3f} / {floor:.3f} = {first_ratio:.2f}")
        back_floor = max(median(fault_and_back), median(cat))
        print(f"    exec to exit against max(fault in and give back, cat): {median(talvo_wall):.3f} / {back_floor:.3f}"
              f" = {median(talvo_wall) / back_floor:.2f}")
        print(f"    processor time, talvo / fault in and give back: {median(talvo_cpu):.3f} / {median(fault_cpu):.3f}"
              f" = {median(talvo_cpu) / median(fault_cpu):.2f}")
        print(f"  talvo peak resident {peak:.1f} MiB = file {peak - args.size_mib:+.1f} MiB"
              f"  (goal <= file + 32 MiB: {'met' if peak - args.size_mib <= 32 else 'NOT met'})")
        footer()

        if args.keys:
            make_text(os.path.join(work, "small.txt"), 1 << 20)
            small_costs = key_costs(talvo, work, "small.txt", args.pairs)
            large_costs = key_costs(talvo, work, "large.txt", args.pairs)
            print(f"\nkey command, median time from key to the next key wait (page drawn, dump written),")
            print(f"{args.pairs} pairs each:")
            print(f"  {'keys':16} {'1 MiB':>20} {f'{args.size_mib} MiB':>20}")
            for label, _ in KEY_PAIRS:
                a, b = small_costs[label]
                c, d = large_costs[label]
                print(f"  {label:16} {a:8.1f} us {b:8.1f} us {c:8.1f} us {d:8.1f} us")
            footer()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
