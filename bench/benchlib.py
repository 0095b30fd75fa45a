"""What the benchmarks share: test files, timed runs, medians, and a pane of
a private tmux server read back through a control-mode client.

These machines are shared and noisy: every figure is the median of several
runs, every goal a ratio against an anchor measured in the same run, and
each benchmark prints the load average before and after it.
"""
import mmap
import os
import random
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def header(title):
    print(f"{title}\n  {os.cpu_count()} processors, load average {load_average()} (1, 5, 15 min)", flush=True)


def footer():
    print(f"  load average at the end {load_average()}", flush=True)


def program(build, name):
    path = os.path.abspath(os.path.join(build, "bin", name))
    if not os.access(path, os.X_OK):
        sys.exit(f"{path}: not built")
    return path


def bigprint_env(display="headless", keys=None, dump=None, **extra):
    """The environment of a run: no BIGPRINT_ setting of the caller's."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("BIGPRINT_")}
    env["BIGPRINT_DISPLAY"] = display
    if keys is not None:
        env["BIGPRINT_KEYS"] = keys
    if dump is not None:
        env["BIGPRINT_DUMP"] = dump
    env.update(extra)
    return env


def make_text(path, size, seed=20240601):
    """CR LF lines of 0-80 letters, exactly size bytes."""
    rng = random.Random(seed)
    letters = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789.,;:-"
    pool = []
    for _ in range(8192):
        n = rng.randint(0, 80)
        pool.append(("".join(rng.choice(letters) for _ in range(n)) + "\r\n").encode())
    written = 0
    with open(path, "wb") as out:
        while True:
            chunk = b"".join(rng.choices(pool, k=min(200000, max(1, (size - written) // 100))))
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


def count_lines(path):
    lines = 0
    with open(path, "rb") as f:
        while block := f.read(1 << 24):
            lines += block.count(b"\n")
    return lines


def warm(path):
    """Brings the file into the page cache."""
    with open(path, "rb") as f:
        while f.read(1 << 24):
            pass


class Run:
    """Wall time, processor time (user + system) and peak resident memory
    (KiB) of one process. The peak is the larger of the child's and this
    process's at the time it was started (the kernel carries it over the
    exec): for a small figure, start the child from a small process."""

    def __init__(self, wall, cpu, peak_kib):
        self.wall, self.cpu, self.peak_kib = wall, cpu, peak_kib


def run(command, cwd=None, env=None, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL, ok=(0,)):
    start = time.perf_counter()
    child = subprocess.Popen(command, cwd=cwd, env=env, stdout=stdout, stdin=stdin)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in ok:
        sys.exit(f"{command} ended with status {code}")
    return Run(wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss)


def peak_kib(command, cwd=None, env=None):
    """Peak resident memory of one run, in KiB, from /usr/bin/time: a small
    process of its own, since a child started by this one would report this
    process's peak when that is higher."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%M"] + command,
                       cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL)
        return int(report.read().split()[-1])


def median(values):
    return statistics.median(values)


def spread(values, scale=1.0, digits=3):
    """'median (min-max)' of values times scale."""
    return f"{median(values) * scale:.{digits}f} ({min(values) * scale:.{digits}f}-{max(values) * scale:.{digits}f})"


def interleaved(measures, runs):
    """Runs each measure (name -> function returning seconds or a Run) once per
    round, runs rounds, so that a busy spell of the machine falls on all of
    them alike; a dict of name -> list of results."""
    results = {name: [] for name in measures}
    for _ in range(runs):
        for name, measure in measures.items():
            results[name].append(measure())
    return results


MADV_POPULATE_WRITE = getattr(mmap, "MADV_POPULATE_WRITE", 23)


def fresh_memory_time(size):
    """Seconds to fault in size bytes of fresh anonymous memory (mmap and
    MADV_POPULATE_WRITE; one byte a page where the kernel cannot), the
    seconds to give it back, and the processor time of both."""
    used = os.times()
    start = time.perf_counter()
    block = mmap.mmap(-1, size)
    try:
        block.madvise(MADV_POPULATE_WRITE)
    except OSError:
        for at in range(0, size, mmap.PAGESIZE):
            block[at] = 1
    faulted = time.perf_counter()
    block.close()
    given_back = time.perf_counter()
    now = os.times()
    return faulted - start, given_back - faulted, (now.user - used.user) + (now.system - used.system)


class TmuxPane:
    """One pane of a private tmux server, of a fixed size, with a control-mode
    client for commands and captures (no process started per capture), so a
    pane can be read back every fraction of a millisecond."""

    def __init__(self, columns, rows, cwd, env=None):
        self.dir = tempfile.mkdtemp(prefix="bench-tmux-")
        self.socket = os.path.join(self.dir, "socket")
        environment = dict(env or {})
        environment.setdefault("LANG", "C.UTF-8")
        command = ["tmux", "-S", self.socket, "-f", "/dev/null", "new-session", "-d", "-x", str(columns),
                   "-y", str(rows), "-c", cwd]
        for k, v in environment.items():
            command += ["-e", f"{k}={v}"]
        subprocess.run(command + ["sleep 100000"], check=True)
        subprocess.run(["tmux", "-S", self.socket, "set-option", "-g", "window-size", "manual"], check=True)
        subprocess.run(["tmux", "-S", self.socket, "set-option", "-g", "remain-on-exit", "on"], check=True)
        subprocess.run(["tmux", "-S", self.socket, "set-option", "-g", "escape-time", "0"], check=True)
        self.client = subprocess.Popen(["tmux", "-S", self.socket, "-C", "attach"], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, bufsize=0)
        self.reader = self.client.stdout
        self.buffer = b""
        self.command("refresh-client -f no-output")
        self.cwd = cwd

    def _line(self):
        while b"\n" not in self.buffer:
            data = os.read(self.reader.fileno(), 1 << 16)
            if not data:
                raise RuntimeError("tmux control client ended")
            self.buffer += data
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line

    def command(self, text):
        """Runs one tmux command; its output lines."""
        self.client.stdin.write(text.encode() + b"\n")
        while not self._line().startswith(b"%begin"):
            pass
        out = []
        while True:
            line = self._line()
            if line.startswith(b"%end") or line.startswith(b"%error"):
                if line.startswith(b"%error"):
                    raise RuntimeError(f"tmux: {text}: {out}")
                return out
            out.append(line)

    def start(self, argv, env=None):
        """Starts argv in the pane in place of whatever runs there; the time
        the command was sent."""
        words = []
        for k, v in (env or {}).items():
            words += ["-e", f"{k}={v}"]
        command = " ".join(shlex.quote(a) for a in argv)
        sent = time.perf_counter()
        self.command("respawn-pane -k -c " + shlex.quote(self.cwd) + " " +
                     " ".join(shlex.quote(w) for w in words) + " " + shlex.quote("exec " + command))
        return sent

    def capture(self):
        return b"\n".join(self.command("capture-pane -p"))

    def keys(self, *names):
        self.command("send-keys " + " ".join(names))

    def dead(self):
        return self.command("display-message -p '#{pane_dead}'") == [b"1"]

    def pid(self):
        return int(self.command("display-message -p '#{pane_pid}'")[0])

    def wait(self, condition, limit=120.0):
        """Captures until condition(capture) holds; the time it first held, or
        None after limit seconds."""
        end = time.perf_counter() + limit
        while time.perf_counter() < end:
            screen = self.capture()
            now = time.perf_counter()
            if condition(screen):
                return now
        return None

    def settle(self, quiet=0.5, limit=120.0):
        """Captures until the pane has not changed for quiet seconds; the
        last capture."""
        end = time.perf_counter() + limit
        last, since = None, time.perf_counter()
        while time.perf_counter() < end:
            screen = self.capture()
            now = time.perf_counter()
            if screen != last:
                last, since = screen, now
            elif now - since >= quiet:
                return screen
            time.sleep(0.01)
        return last

    def stop(self, *quit_keys, limit=30.0):
        """Ends what runs in the pane: the quit keys, then a kill if need be;
        waits until the process is gone (its memory freed)."""
        if not self.dead():
            pid = self.pid()
            if quit_keys:
                self.keys(*quit_keys)
            end = time.perf_counter() + limit
            while not self.dead() and time.perf_counter() < end:
                time.sleep(0.01)
            if not self.dead():
                self.command("respawn-pane -k " + shlex.quote("exec sleep 100000"))
            while os.path.exists(f"/proc/{pid}"):
                time.sleep(0.01)

    def close(self):
        try:
            self.client.stdin.close()
            self.client.wait(timeout=5)
        except Exception:
            self.client.kill()
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], stderr=subprocess.DEVNULL)
        subprocess.run(["rm", "-rf", self.dir])
