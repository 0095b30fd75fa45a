#!/usr/bin/env python3
"""Page turns as a person feels them: in a real terminal (a pane of a
private tmux server, 80 x 25), the time from sending PgDn (tmux send-keys)
to the next page fully drawn (read back by capture-pane), for talvo at zoom
level 0 and at a graphics level, against less paging the same file in the
same pane.

For each viewer the pages are first read back untimed: the viewer started,
PgDn sent, and the pane left until it stops changing, --pages times. Then
the viewer is started again and each PgDn is timed until the pane shows
exactly the page read back for it. The graphics level is drawn with chafa's
block symbols (BIGPRINT_PICTURES=symbols), as a terminal without sixel or
kitty graphics shows it. Medians over every page of --runs passes.

    bench/talvo_keys_tmux.py [--build build] [--pages 20] [--runs 3] [--level 2]
"""
import argparse
import os
import shutil
import tempfile
import time

from benchlib import TmuxPane, footer, header, make_text, median, program, spread


def page_turns(pane, argv, env, quit_keys, pages, runs):
    """Seconds from each PgDn to its page fully drawn."""
    pane.start(argv, env)
    pane.settle(quiet=1.0)
    expected = []
    for _ in range(pages):
        pane.keys("NPage")
        expected.append(pane.settle(quiet=0.5))
    pane.stop(*quit_keys)
    if len(set(expected)) != pages:
        raise SystemExit(f"{argv[0]}: PgDn did not give {pages} different pages")
    turns = []
    for _ in range(runs):
        pane.start(argv, env)
        pane.settle(quiet=0.5)
        for page in expected:
            sent = time.perf_counter()
            pane.keys("NPage")
            seen = pane.wait(lambda s: s == page, limit=30)
            if seen is None:
                raise SystemExit(f"{argv[0]}: a page was not drawn as read back")
            turns.append(seen - sent)
        pane.stop(*quit_keys)
    return turns


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build", help="build directory holding bin/talvo")
    parser.add_argument("--pages", type=int, default=20, help="PgDn per pass")
    parser.add_argument("--runs", type=int, default=3, help="timed passes per viewer")
    parser.add_argument("--level", type=int, default=2, help="the graphics zoom level (1-4)")
    args = parser.parse_args()

    talvo = program(args.build, "talvo")
    work = tempfile.mkdtemp(prefix="talvo-keys-")
    pane = None
    try:
        make_text(os.path.join(work, "text.txt"), 1 << 20)
        pane = TmuxPane(80, 25, work)
        header(f"PgDn to the page fully drawn, tmux 80x25, {args.pages} pages x {args.runs} passes,"
               " medians (min-max), ms")
        terminal = {"BIGPRINT_DISPLAY": "terminal", "BIGPRINT_PICTURES": "symbols"}
        viewers = [
            ("less", ["less", "text.txt"], {}, ["q"]),
            ("talvo -V0", [talvo, "-V0", "text.txt"], terminal, ["Escape"]),
            (f"talvo -V{args.level}", [talvo, f"-V{args.level}", "text.txt"], terminal, ["Escape"]),
        ]
        results = {}
        for label, argv, env, quit_keys in viewers:
            results[label] = page_turns(pane, argv, env, quit_keys, args.pages, args.runs)
        anchor = median(results["less"])
        for label, turns in results.items():
            print(f"  {label:12} {spread(turns, 1e3, 1):>22}   / less = {median(turns) / anchor:.2f}")
        footer()
    finally:
        if pane:
            pane.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
