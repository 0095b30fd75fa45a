#!/usr/bin/env python3
"""Start-up: from exec to the first page of a 4 KiB file.

In rounds (medians of --runs):
  - talvo on the headless display, the first page and Esc: exec to exit;
  - `cat` of the file to /dev/null and `true`: exec to exit, the floor of
    starting any program;
  - in a pane of a private tmux server (80 x 25): `less -E` and
    `talvo -V0` on the terminal display, from the command that starts each
    to the first capture showing its whole first page (the page read back
    once, untimed, before the rounds).
Also the number of shared objects talvo maps at start, and how long the
dynamic loader takes for them (LD_DEBUG=statistics, in processor cycles).

    bench/talvo_start.py [--build build] [--runs 30]
"""
import argparse
import os
import re
import shutil
import subprocess
import tempfile

from benchlib import (TmuxPane, bigprint_env, footer, header, interleaved, make_text, median, program, run,
                      spread)


def loader_figures(talvo, work):
    """Shared objects mapped at start, and the dynamic loader's cycles."""
    env = bigprint_env(keys="Esc", LD_TRACE_LOADED_OBJECTS="1")
    objects = subprocess.run([talvo], env=env, capture_output=True, text=True).stdout.count("=>")
    env = bigprint_env(keys="Esc", LD_DEBUG="statistics")
    report = subprocess.run([talvo, "small.txt"], cwd=work, env=env, capture_output=True, text=True).stderr
    cycles = re.search(r"total startup time in dynamic loader: ([0-9,]+) cycles", report)
    return objects, int(cycles.group(1).replace(",", "")) if cycles else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build directory holding bin/talvo")
    parser.add_argument("--runs", type=int, default=30, help="rounds; medians count")
    args = parser.parse_args()

    talvo = program(args.build, "talvo")
    work = tempfile.mkdtemp(prefix="talvo-start-")
    pane = None
    try:
        make_text(os.path.join(work, "small.txt"), 4096)
        pane = TmuxPane(80, 25, work)
        terminal = {"BIGPRINT_DISPLAY": "terminal"}

        def first_page(argv, env, quit_keys):
            pane.start(argv, env)
            page = pane.settle(quiet=0.5)
            pane.stop(*quit_keys)

            def measure():
                started = pane.start(argv, env)
                seen = pane.wait(lambda s: s == page, limit=30)
                pane.stop(*quit_keys)
                if seen is None:
                    raise SystemExit(f"{argv[0]}: first page not seen")
                return seen - started
            return measure

        measures = {
            "talvo headless": lambda: run([talvo, "small.txt"], cwd=work, env=bigprint_env(keys="Esc")).wall,
            "cat": lambda: run(["cat", "small.txt"], cwd=work).wall,
            "true": lambda: run(["true"], cwd=work).wall,
            "less -E": first_page(["less", "-E", "small.txt"], {}, ["q"]),
            "talvo terminal": first_page([talvo, "-V0", "small.txt"], terminal, ["Escape"]),
        }
        header(f"start to the first page of a 4 KiB file, {args.runs} rounds, medians (min-max), ms")
        results = interleaved(measures, args.runs)
        objects, cycles = loader_figures(talvo, work)
        talvo_headless = median(results["talvo headless"])
        talvo_terminal = median(results["talvo terminal"])
        print(f"  talvo headless, first page and Esc (exec to exit)  {spread(results['talvo headless'], 1e3, 1)}")
        print(f"  cat small.txt >/dev/null                           {spread(results['cat'], 1e3, 1)}"
              f"   talvo headless / cat = {talvo_headless / median(results['cat']):.1f}")
        print(f"  true                                               {spread(results['true'], 1e3, 1)}")
        print(f"  tmux: less -E small.txt, first page                {spread(results['less -E'], 1e3, 1)}")
        print(f"  tmux: talvo -V0 small.txt, first page              {spread(results['talvo terminal'], 1e3, 1)}"
              f"   talvo / less -E = {talvo_terminal / median(results['less -E']):.2f}")
        print(f"  talvo maps {objects} shared objects at start; dynamic loader {cycles} cycles")
        footer()
    finally:
        if pane:
            pane.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
