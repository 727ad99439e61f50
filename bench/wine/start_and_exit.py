#!/usr/bin/env python3
"""keyburn.exe's start and end under Wine, side by side with a bare Win32 window.

Runs, in turn, `keyburn.exe --simulate --startup-probe` (in a scratch working folder),
bare_window.exe (bench/wine/bare_window.cpp: the same imports and manifest, one window,
ending with it shown as keyburn.exe does) and `bare_window.exe --destroy` (the same
closing its window first), each under Wine on an Xvfb display of its own, and times from outside each
process:
  start: from spawning the process to its line on standard output (keyburn.exe's first
         run status text, the bare window's "window shown");
  end:   from that line to the process's exit (the probe ends keyburn.exe at once, the
         bare window closes its window at once).
It also keeps the time each program says it took inside the process (the "ms after
start" of its line). The first run of each is a warm-up that is not counted; the
wineserver of the prefix is started first and kept running, so no run pays for starting
it. Prints each figure's minimum, median and maximum, and the floor keyburn.exe is held
to: start within 1.5 x (the bare window's start + 100 ms, the run's first tick), end
within 1.5 x the bare window's end.

Usage: bench/wine/start_and_exit.py [--runs N] [--build build/windows] [--keep-server 0]
                                    [--keyburn-before OLD/keyburn.exe]
--keyburn-before: a second keyburn.exe (an older build) timed in the same turns.
Needs wine, wineserver and Xvfb; the Wine prefix is the build's (scripts/windows-tests
makes it) unless WINEPREFIX is set.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(rb"([0-9.]+) ms after start")


def start_display():
    """An Xvfb display of our own, its number chosen by Xvfb (-displayfd): lock files in
    /tmp cannot see a display another root (a container, a chroot) has taken, and a
    client would then reach that display, or none. Gives (process, number) once the
    server takes connections."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1600x1200x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number.isdigit():
        xvfb.kill()
        sys.exit("start_and_exit: Xvfb did not start")
    return xvfb, int(number)


def display_answers(env):
    """Whether the display in env takes an X client: a run without one measures Wine
    without its X11 driver's work, much faster than any real start."""
    return subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def run_once(command, env, cwd, timeout=60):
    """Spawns command; gives (seconds to its first line, seconds from it to exit,
    milliseconds the program itself reported, exit status)."""
    spawned = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               stdin=subprocess.DEVNULL, env=env, cwd=cwd)
    line = process.stdout.readline()
    said = time.monotonic()
    # The end is the process's exit, not the end of its output: programs Wine starts
    # beside it (the desktop, services) inherit the pipe and may hold it open longer.
    status = process.wait(timeout=timeout)
    ended = time.monotonic()
    process.stdout.close()
    match = LINE.search(line)
    inside = float(match.group(1)) if match else float("nan")
    if not match:
        print(f"no timing line from {command[1]}: {line!r}", file=sys.stderr)
    return said - spawned, ended - said, inside, status


def summary(values):
    return (f"{min(values):7.3f} {statistics.median(values):7.3f} {max(values):7.3f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--build", default="build/windows")
    parser.add_argument("--keep-server", type=int, default=1,
                        help="1: one wineserver kept running for all runs (default); "
                             "0: each run starts its own, as a first start does")
    parser.add_argument("--keyburn-before", default=None,
                        help="an older keyburn.exe, timed in the same turns")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    wine = shutil.which("wine") or shutil.which("wine64")
    env = dict(os.environ)
    env.setdefault("WINEPREFIX", os.path.join(build, "wineprefix"))
    env["WINEDEBUG"] = env.get("WINEDEBUG", "-all")
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;winemenubuilder.exe=d"
    xvfb, display = start_display()
    server = None
    scratch = tempfile.mkdtemp(prefix="keyburn-start-")
    try:
        env["DISPLAY"] = f":{display}"
        if shutil.which("xdpyinfo") and not display_answers(env):
            sys.exit(f"start_and_exit: the display :{display} takes no client")
        if arguments.keep_server:
            server = subprocess.Popen(["wineserver", "-f", "-p"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
        programs = {
            "keyburn.exe": [wine, os.path.join(build, "keyburn.exe"), "--workdir",
                            "Z:" + scratch, "--simulate", "--startup-probe"],
            "bare window": [wine, os.path.join(build, "bare_window.exe")],
            "bare window --destroy": [wine, os.path.join(build, "bare_window.exe"), "--destroy"],
        }
        if arguments.keyburn_before:
            programs["keyburn.exe before"] = [wine, os.path.abspath(arguments.keyburn_before),
                                              "--workdir", "Z:" + scratch, "--simulate",
                                              "--startup-probe"]
        figures = {name: {"start": [], "end": [], "inside": []} for name in programs}
        for round_number in range(arguments.runs + 1):
            for name, command in programs.items():
                if not arguments.keep_server:
                    subprocess.run(["wineserver", "-w"], env=env)
                start, end, inside, status = run_once(command, env, scratch)
                if status != 0:
                    print(f"{name} ended with status {status}", file=sys.stderr)
                if round_number == 0:
                    continue  # the warm-up
                figures[name]["start"].append(start)
                figures[name]["end"].append(end)
                figures[name]["inside"].append(inside / 1000.0)
        load = os.getloadavg()[0]
        print(f"{arguments.runs} runs each in turn after a warm-up, load average {load:.1f}, "
              f"wineserver {'kept running' if arguments.keep_server else 'started by each run'}")
        print(f"{'seconds':44}   min  median     max")
        for name in programs:
            print(f"{name + ' start (spawn to its line)':44}{summary(figures[name]['start'])}")
            print(f"{name + ' start inside the process':44}{summary(figures[name]['inside'])}")
            print(f"{name + ' end (its line to exit)':44}{summary(figures[name]['end'])}")
        keyburn, bare = figures["keyburn.exe"], figures["bare window"]
        start_bound = 1.5 * (statistics.median(bare["start"]) + 0.1)
        end_bound = 1.5 * statistics.median(bare["end"])
        start = statistics.median(keyburn["start"])
        end = statistics.median(keyburn["end"])
        print(f"keyburn.exe start {start:.3f} s against 1.5 x (floor + 0.1 s) = {start_bound:.3f} s: "
              f"{'within' if start <= start_bound else 'OVER'}")
        print(f"keyburn.exe end {end:.3f} s against 1.5 x floor = {end_bound:.3f} s: "
              f"{'within' if end <= end_bound else 'OVER'}")
    finally:
        if server is not None:
            subprocess.run(["wineserver", "-k"], env=env)
            server.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
