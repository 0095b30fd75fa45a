#!/usr/bin/env python3
"""Time until the end of a large file is on screen: talvo against the
viewers a person would pick instead, in the same terminal, in the same run.

Makes a 1 GiB file of CR LF lines (0-80 characters) and warms the page
cache, then in a pane of a private tmux server (80 x 25) starts, in rounds
(medians of --runs):
  - `talvo -V0 large.txt` with End sent at once (taken when loading ends):
    timed until the pane shows the page End gives, read back once, untimed,
    before the rounds (its status row names the top line of that last page);
  - `less -N +G large.txt`: until the last line is shown with its number;
  - `vim -R +$ -u NONE large.txt`: until vim's file message shows the
    number of lines (with -u NONE vim shows no ruler; the message is where
    the number stands).
Each is timed from the command that starts it in the pane to the first
capture of the pane (tmux capture-pane, through a control-mode client)
that shows it. Also talvo on the headless display, End and Esc, exec to
exit. Reports each viewer's ratio to talvo's terminal figure.

    bench/talvo_last_line.py [--build build] [--size-mib 1024] [--runs 5]
"""
import argparse
import os
import re
import shutil
import tempfile

from benchlib import (TmuxPane, bigprint_env, count_lines, footer, header, interleaved, make_text, median,
                      program, run, spread, warm)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build directory holding bin/talvo")
    parser.add_argument("--size-mib", type=int, default=1024)
    parser.add_argument("--runs", type=int, default=5, help="rounds; medians count")
    parser.add_argument("--dir", default=tempfile.gettempdir(), help="where the file is made")
    parser.add_argument("--no-vim", action="store_true", help="leave vim out (it takes the longest)")
    args = parser.parse_args()

    talvo = program(args.build, "talvo")
    work = tempfile.mkdtemp(prefix="talvo-last-line-", dir=args.dir)
    pane = None
    try:
        print(f"making {args.size_mib} MiB of CR LF lines in {work} ...", flush=True)
        make_text(os.path.join(work, "large.txt"), args.size_mib << 20)
        lines = count_lines(os.path.join(work, "large.txt"))
        warm(os.path.join(work, "large.txt"))
        pane = TmuxPane(80, 25, work)
        terminal = bigprint_env(display="terminal")
        terminal = {k: v for k, v in terminal.items() if k.startswith("BIGPRINT_")}

        # The page End gives, read back once: loading, the first page, End,
        # and the pane left alone until it stops changing.
        pane.start([talvo, "-V0", "large.txt"], terminal)
        pane.settle(quiet=1.0)
        pane.keys("End")
        end_page = pane.settle(quiet=1.0)
        pane.stop("Escape")

        last_number = re.compile(rb"^ *%d " % lines, re.M)
        line_count = re.compile(rb"\b%d(L| lines)\b" % lines)

        def in_pane(argv, env, keys, shown, quit_keys):
            def measure():
                swap = os.path.join(work, ".large.txt.swp")
                if os.path.exists(swap):
                    os.remove(swap)
                started = pane.start(argv, env)
                if keys:
                    pane.keys(*keys)
                seen = pane.wait(shown, limit=300)
                pane.stop(*quit_keys)
                if seen is None:
                    raise SystemExit(f"{argv[0]}: not on screen after 300 s")
                return seen - started
            return measure

        measures = {
            "talvo": in_pane([talvo, "-V0", "large.txt"], terminal, ["End"], lambda s: s == end_page, ["Escape"]),
            "less": in_pane(["less", "-N", "+G", "large.txt"], {}, [], lambda s: last_number.search(s) is not None,
                            ["q"]),
            "talvo headless": lambda: run([talvo, "large.txt"], cwd=work, env=bigprint_env(keys="End Esc")).wall,
        }
        if not args.no_vim:
            measures["vim"] = in_pane(["vim", "-R", "+$", "-u", "NONE", "large.txt"], {}, [],
                                      lambda s: line_count.search(s) is not None, ["Escape", ":q!", "Enter"])
        header(f"time until the end of a {args.size_mib} MiB file ({lines} lines) is on screen, tmux 80x25,"
               f" {args.runs} rounds, medians (min-max)")
        results = interleaved(measures, args.runs)
        anchor = median(results["talvo"])
        print(f"  talvo -V0, End                 {spread(results['talvo'])} s")
        print(f"  less -N +G                     {spread(results['less'])} s   talvo / less = "
              f"{anchor / median(results['less']):.2f}")
        if "vim" in results:
            print(f"  vim -R +$ -u NONE              {spread(results['vim'])} s   talvo / vim = "
                  f"{anchor / median(results['vim']):.2f}")
        print(f"  talvo headless, End and Esc    {spread(results['talvo headless'])} s (exec to exit)")
        footer()
    finally:
        if pane:
            pane.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
