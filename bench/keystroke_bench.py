#!/usr/bin/env python3
"""What one key costs in the designer on a real terminal: the program runs on a pseudo-terminal
(80 x 25, xterm-256color, UTF-8) through the curses backend, with a form of 100 lines by 200
columns loaded, and every key is sent on its own once the screen has settled from the last.

For each kind of key it prints the bytes the terminal received per key (three plain runs: the
median, the least and the most of their averages, and the most one key took) and the
instructions the program executed per key (under valgrind's callgrind: the run with 2N keys
minus the run with N, over N), beside their goals.

    bench/keystroke_bench.py [path/to/teb] [--no-valgrind]
"""
import fcntl
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))

DOWN, UP, RIGHT, LEFT = "\x1b[B", "\x1b[A", "\x1b[C", "\x1b[D"
PGDN, PGUP, F4 = "\x1b[6~", "\x1b[5~", "\x1bOS"
ALT_T = "\x1bt"

# name, keys before the measured ones, the measured key (a function of its number), N,
# instruction goal, byte goal.
SCENARIOS = [
    ("unchanged (Up on line 1)", [], lambda i: UP, 10, 60000, 0),
    ("cursor move (Down/Up in the view)", [], lambda i: DOWN if i % 2 == 0 else UP, 10, 60000, 50),
    ("cursor move (Right/Left in the view)", [], lambda i: RIGHT if i % 2 == 0 else LEFT, 10,
     60000, 50),
    ("Down scrolling the view", [DOWN] * 21, lambda i: DOWN, 10, 100000, 60),
    ("Right scrolling the view", [RIGHT] * 79, lambda i: RIGHT, 10, 100000, None),
    ("PgDn/PgUp on the full form", [], lambda i: PGDN if i % 2 == 0 else PGUP, 10, 100000, 1000),
    ("Alt-T typing", [ALT_T], lambda i: "abcdefghij"[i % 10], 10, 100000, None),
]


def form_file(path):
    """A form of 100 lines by 200 columns as a designer user draws one: a double frame around
    it, a label and an entry line every few lines, a rule across every eleventh."""
    lines = []
    for n in range(1, 101):
        if n == 1:
            row = b"\xc9" + b"\xcd" * 198 + b"\xbb"
        elif n == 100:
            row = b"\xc8" + b"\xcd" * 198 + b"\xbc"
        elif n % 11 == 0:
            row = b"\xcc" + b"\xc4" * 198 + b"\xb9"
        else:
            inner = bytearray(b" " * 198)
            if n % 3 == 0:
                label = ("Item %d description" % n).encode()
                inner[2 + n % 7:2 + n % 7 + len(label)] = label
                inner[40:60] = b"_" * 20
                inner[120:140] = b"." * 20
            elif n % 3 == 1:
                label = ("Amount %d" % (n * 37)).encode()
                inner[60:60 + len(label)] = label
            row = b"\xba" + bytes(inner) + b"\xba"
        lines.append(row)
    with open(path, "wb") as f:
        f.write(b"\r\n".join(lines) + b"\r\n")


class Session:
    def __init__(self, teb, cwd, valgrind_out=None):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("NO_COLOR", None)
        argv = [teb]
        if valgrind_out:
            argv = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + valgrind_out,
                    "--quiet"] + argv

        def child_setup():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                                     cwd=cwd, env=env, preexec_fn=child_setup)
        os.close(slave)
        self.quiet = 0.6 if valgrind_out else 0.15

    def settle(self):
        """Reads until the terminal has been quiet for a while; the bytes received."""
        got = 0
        while True:
            ready, _, _ = select.select([self.master], [], [], self.quiet)
            if not ready:
                return got
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return got
            if not data:
                return got
            got += len(data)

    def send(self, keys):
        os.write(self.master, keys.encode("latin-1"))
        return self.settle()

    def end(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            while self.proc.poll() is None:
                self.settle()
                time.sleep(0.05)
        finally:
            os.close(self.master)
        self.proc.wait()


def run(teb, cwd, scenario, count, valgrind_out=None):
    """The bytes of each measured key."""
    _, setup, key, _, _, _ = scenario
    # A run that typed into the form and was ended by a signal left the form's recovery file;
    # the next start would ask about it instead of opening the form.
    for name in os.listdir(cwd):
        if name.endswith(".recovery"):
            os.remove(os.path.join(cwd, name))
    s = Session(teb, cwd, valgrind_out)
    s.settle()
    s.send(" ")  # the start-up pause
    s.send(F4)
    s.send("BENCH\r")
    for k in setup:
        s.send(k)
    sizes = [s.send(key(i)) for i in range(count)]
    s.end()
    return sizes


def total_instructions(path):
    with open(path) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("no totals in " + path)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    use_valgrind = "--no-valgrind" not in sys.argv and shutil.which("valgrind") is not None
    teb = args[0] if args else os.path.join(HERE, "..", "build", "release", "bin", "teb")
    if not os.path.exists(teb):
        sys.exit("no designer at %s: build it first (./run builds build/release)" % teb)
    teb = os.path.abspath(teb)
    work = tempfile.mkdtemp(prefix="zor-keys-")
    try:
        form_file(os.path.join(work, "BENCH.ZRK"))
        print("%-38s %22s %8s %14s %8s" % ("key", "bytes/key [min-max]", "goal", "instr/key",
                                           "goal"))
        for sc in SCENARIOS:
            name, _, _, n, instr_goal, byte_goal = sc
            runs = [run(teb, work, sc, n) for _ in range(3)]
            averages = sorted(sum(sizes) / len(sizes) for sizes in runs)
            byte_text = "%.0f [%.0f-%.0f] (max %d)" % (averages[1], averages[0], averages[-1],
                                                     max(max(sizes) for sizes in runs))
            byte_goal_text = "-" if byte_goal is None else "<= %d" % byte_goal
            instr_text = instr_goal_text = "-"
            if use_valgrind:
                out1, out2 = os.path.join(work, "cg1"), os.path.join(work, "cg2")
                run(teb, work, sc, n, out1)
                run(teb, work, sc, 2 * n, out2)
                per_key = (total_instructions(out2) - total_instructions(out1)) / n
                instr_text = "%.0f" % per_key
                instr_goal_text = "<= %d" % instr_goal
            print("%-38s %22s %8s %14s %8s" % (name, byte_text, byte_goal_text, instr_text,
                                              instr_goal_text), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
