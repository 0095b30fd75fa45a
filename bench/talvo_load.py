#!/usr/bin/env python3
"""How fast talvo loads a large file, and what each key command costs.

Makes a text file of CR LF lines of 0 to 80 characters (1 GiB by default)
in a temporary directory, then measures on a warm page cache, in the same
run:
  - `wc -l` on the file (best of --runs);
  - talvo on the headless display through its first page and Esc (best of
    --runs), with its peak resident memory from /usr/bin/time;
  - the time it takes to fault in as much fresh memory as the text needs,
    which bounds from below any loader that holds the text in memory;
  - the cost of each key command on a 1 MiB file and on the large one:
    pairs of keys (the command and the one that undoes it), timed between
    the dumps the headless display writes at each wait for a key (stamped
    by strace).
Goals: talvo at most 2.0 times `wc -l`; peak memory at most the file size
plus 32 MiB; each key command the same cost on both files.

    bench/talvo_load.py [--build build] [--size-mib 1024] [--runs 3] [--pairs 200]

The files are deleted at the end.
"""
import argparse
import mmap
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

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


def make_text(path, size):
    """CR LF lines of 0-80 letters, exactly size bytes."""
    rng = random.Random(20240601)
    letters = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789.,;:-"
    pool = []
    for _ in range(8192):
        n = rng.randint(0, 80)
        pool.append(("".join(rng.choice(letters) for _ in range(n)) + "\r\n").encode())
    written = 0
    with open(path, "wb") as out:
        while True:
            chunk = b"".join(rng.choices(pool, k=200000))
            if written + len(chunk) > size:
                break
            out.write(chunk)
            written += len(chunk)
        rest = size - written
        tail = []
        while rest >= 2:
            n = min(80, rest - 2)
            if rest - (n + 2) == 1:
                n -= 1
            tail.append(b"t" * n + b"\r\n")
            rest -= n + 2
        out.write(b"".join(tail))


def warm(path):
    with open(path, "rb") as f:
        while f.read(1 << 24):
            pass


def run_timed(command, cwd=None, env=None):
    """Wall time and processor time (user + system) of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command} ended with status {status}")
    return wall, usage.ru_utime + usage.ru_stime


def best_time(command, runs, cwd=None, env=None):
    """Best wall time and best processor time of several runs."""
    results = [run_timed(command, cwd, env) for _ in range(runs)]
    return min(r[0] for r in results), min(r[1] for r in results)


MADV_POPULATE_WRITE = getattr(mmap, "MADV_POPULATE_WRITE", 23)


def fresh_memory_time(size):
    """Time to fault in size bytes of fresh anonymous memory: what holding the
    text in memory costs this machine before any work. The kernel faults the
    pages in on request; where it cannot, one byte a page is written."""
    start = time.perf_counter()
    block = mmap.mmap(-1, size)
    try:
        block.madvise(MADV_POPULATE_WRITE)
    except OSError:
        for at in range(0, size, mmap.PAGESIZE):
            block[at] = 1
    elapsed = time.perf_counter() - start
    block.close()
    return elapsed


def talvo_env(keys, dump=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith("BIGPRINT_")}
    env["BIGPRINT_DISPLAY"] = "headless"
    env["BIGPRINT_KEYS"] = keys
    if dump:
        env["BIGPRINT_DUMP"] = dump
    return env


def talvo_peak_kib(talvo, directory, name):
    """Peak resident memory of one run through the first page, in KiB."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%M", talvo, name],
                       cwd=directory, env=talvo_env("Esc"), check=True)
        return int(report.read().split()[-1])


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
                        talvo, name], cwd=directory, env=talvo_env(keys, dump), check=True)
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
    parser.add_argument("--runs", type=int, default=3, help="runs of each measurement; the best counts")
    parser.add_argument("--pairs", type=int, default=200, help="key pairs per key-cost run")
    parser.add_argument("--dir", default=tempfile.gettempdir(), help="where the files are made")
    args = parser.parse_args()

    talvo = os.path.abspath(os.path.join(args.build, "bin", "talvo"))
    if not os.access(talvo, os.X_OK):
        sys.exit(f"{talvo}: not built")
    work = tempfile.mkdtemp(prefix="talvo-bench-", dir=args.dir)
    try:
        size = args.size_mib << 20
        print(f"making {args.size_mib} MiB of CR LF lines (0-80 characters) in {work} ...", flush=True)
        make_text(os.path.join(work, "large.txt"), size)
        make_text(os.path.join(work, "small.txt"), 1 << 20)
        warm(os.path.join(work, "large.txt"))

        large = os.path.join(work, "large.txt")
        wc_wall, wc_cpu = best_time(["wc", "-l", "large.txt"], args.runs, cwd=work)
        wall, cpu = best_time([talvo, "large.txt"], args.runs, cwd=work, env=talvo_env("Esc"))
        peak = talvo_peak_kib(talvo, work, "large.txt")
        fresh = min(fresh_memory_time(size) for _ in range(args.runs))
        print(f"wc -l                      {wc_wall:8.3f} s wall {wc_cpu:8.3f} s processor")
        print(f"talvo first page and Esc   {wall:8.3f} s wall {cpu:8.3f} s processor"
              f"   {wall / wc_wall:5.2f} x wc -l wall, {cpu / max(wc_cpu, 1e-3):5.2f} x processor   (goal <= 2.00)")
        print(f"fault in {args.size_mib} MiB of fresh memory {fresh:8.3f} s wall (a floor for holding the text)")
        print(f"talvo peak resident        {peak / 1024:8.1f} MiB = file {peak / 1024 - args.size_mib:+.1f} MiB"
              f"   (goal <= file + 32 MiB)")

        small_costs = key_costs(talvo, work, "small.txt", args.pairs)
        large_costs = key_costs(talvo, work, "large.txt", args.pairs)
        print(f"\nkey command, median time from key to the next key wait (page drawn, dump written),")
        print(f"{args.pairs} pairs each:")
        print(f"  {'keys':16} {'1 MiB':>20} {f'{args.size_mib} MiB':>20}")
        for label, _ in KEY_PAIRS:
            a, b = small_costs[label]
            c, d = large_costs[label]
            print(f"  {label:16} {a:8.1f} us {b:8.1f} us {c:8.1f} us {d:8.1f} us")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
