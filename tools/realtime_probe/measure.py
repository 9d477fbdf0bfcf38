#!/usr/bin/env python3
"""Runs the real show (demo3-probe) on a private X server and prints, per scene, what it cost and how
smoothly it ran: CPU over wall time of the show and of the X server, present intervals (mean, p1,
p50, p99, max), lost retrace ticks, audio drift against the steady clock, and peak memory.

  tools/realtime_probe/measure.py RUN_DIR [--screen 1920x1080] [--window WxH] [--audio dummy]
                                          [--seconds N] [--log FILE] [--env NAME=VALUE ...]

Without --seconds the show plays to its end (order position 29). --window resizes the window once
it shows (1920x1080 on a 1920x1080 screen draws as much as full screen does). --audio sets
SDL_AUDIODRIVER (disk writes to a scratch file). The timestamps of CLOCK_MONOTONIC are shared with
the probe's log, so CPU samples and log events line up.
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

TICK_NS = 1e12 / 70086
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
SCENES = [("plasma", 0, 2), ("water", 3, 11), ("stars", 12, 19), ("pictures", 20, 24), ("credits", 25, 28)]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def start_xvfb(screen, work):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen + "x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                            stderr=open(os.path.join(work, "xvfb.log"), "w"))
    os.close(write_end)
    # The number and its line end may come in two writes; the server ends if the second finds the
    # pipe closed.
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        sys.exit("Xvfb did not start: " + open(os.path.join(work, "xvfb.log")).read())
    return xvfb, ":" + number.decode().strip()


def find_window(display, pid, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^demo3$"],
                             env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
        if out.stdout.strip():
            return out.stdout.split()[0]
        time.sleep(0.1)
    return None


def run_show(args, work):
    xvfb, display = start_xvfb(args.screen, work)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER=args.audio,
               SDL_DISKAUDIOFILE=os.path.join(work, "audio.raw"))
    env.pop("WAYLAND_DISPLAY", None)
    for pair in args.env:
        name, _, value = pair.partition("=")
        env[name] = value
    probe = subprocess.Popen([os.path.abspath(os.path.join(args.run_dir, "demo3-probe")), args.log],
                             cwd=args.run_dir, env=env, stdin=subprocess.DEVNULL,
                             stdout=open(os.path.join(work, "stdout"), "w"),
                             stderr=open(os.path.join(work, "stderr"), "w"))
    samples = []  # (monotonic ns, show cpu s, X server cpu s)
    peak = 0
    resized = args.window is None
    started = time.monotonic()
    try:
        while probe.poll() is None:
            try:
                samples.append((time.monotonic_ns(), cpu_seconds(probe.pid), cpu_seconds(xvfb.pid)))
                peak = max(peak, peak_kb(probe.pid))
            except (FileNotFoundError, ProcessLookupError, IndexError):
                pass
            if not resized:
                window = find_window(display, probe.pid)
                if window:
                    width, height = args.window.split("x")
                    subprocess.run(["xdotool", "windowsize", window, width, height],
                                   env=dict(os.environ, DISPLAY=display))
                resized = True
            if args.seconds and time.monotonic() - started > args.seconds:
                probe.send_signal(signal.SIGINT)
                args.seconds = None
            time.sleep(0.2)
    finally:
        if probe.poll() is None:
            probe.kill()
        xvfb.terminate()
        xvfb.wait()
    if probe.returncode != 0:
        sys.exit(f"demo3-probe ended with status {probe.returncode}: "
                 + open(os.path.join(work, "stdout")).read() + open(os.path.join(work, "stderr")).read())
    return samples, peak


def read_log(path):
    notes, presents, audio, statuses = [], [], [], []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if fields[0] == "present":
                presents.append((int(fields[1]), int(fields[2])))
            elif fields[0] == "audio":
                audio.append((int(fields[1]), int(fields[2]), int(fields[3])))
            elif fields[0] == "status":
                statuses.append((int(fields[1]), int(fields[2]), int(fields[3])))
            else:
                notes.append(line.strip())
    return notes, presents, audio, statuses


def cpu_at(samples, when, column):
    """The CPU seconds at a time, interpolated between the samples around it."""
    before = max((s for s in samples if s[0] <= when), default=samples[0])
    after = min((s for s in samples if s[0] >= when), default=samples[-1])
    if after[0] == before[0]:
        return before[column]
    part = (when - before[0]) / (after[0] - before[0])
    return before[column] + part * (after[column] - before[column])


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p / 100 * len(ordered)))]


def scene_spans(statuses, end):
    """(name, begin, end) of each scene, by the first status poll at each of its positions."""
    spans = []
    for name, first, last in SCENES:
        times = [t for t, position, _ in statuses if first <= position <= last]
        later = [t for t, position, _ in statuses if position > last]
        if times:
            spans.append((name, times[0], later[0] if later else end))
    return spans


def row(name, begin, end, samples, presents, audio):
    wall = (end - begin) / 1e9
    show_cpu = cpu_at(samples, end, 1) - cpu_at(samples, begin, 1)
    x_cpu = cpu_at(samples, end, 2) - cpu_at(samples, begin, 2)
    starts = [p[0] for p in presents if begin <= p[0] < end]
    intervals = [(b - a) / 1e6 for a, b in zip(starts, starts[1:])]
    # A gap of many ticks is a scene waiting on purpose, not a lost tick.
    lost = sum(round(d * 1e6 / TICK_NS) - 1 for d in intervals if 1.5 * TICK_NS / 1e6 < d < 10 * TICK_NS / 1e6)
    heard = sum(frames / rate for t, frames, rate in audio if begin <= t < end)
    drift = (heard - wall) * 1000
    cells = [name, f"{wall:.1f}", f"{100 * show_cpu / wall:.1f}", f"{100 * x_cpu / wall:.1f}", str(len(starts))]
    if intervals:
        cells += [f"{sum(intervals) / len(intervals):.3f}"] + [f"{percentile(intervals, p):.3f}" for p in (1, 50, 99)]
        cells += [f"{max(intervals):.3f}", str(lost)]
    else:
        cells += ["-"] * 6
    cells.append(f"{drift:+.1f}")
    return "| " + " | ".join(cells) + " |"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("run_dir")
    parser.add_argument("--screen", default="1920x1080")
    parser.add_argument("--window")
    parser.add_argument("--audio", default="dummy")
    parser.add_argument("--seconds", type=float)
    parser.add_argument("--log")
    parser.add_argument("--env", action="append", default=[])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        args.log = os.path.abspath(args.log or os.path.join(work, "probe.log"))
        samples, peak = run_show(args, work)
        notes, presents, audio, statuses = read_log(args.log)
    if not presents or not statuses:
        sys.exit("the probe's log holds no presents or no status")
    end = max(presents[-1][1], statuses[-1][0])
    print(" ".join(notes) + f"; screen {args.screen}" + (f", window {args.window}" if args.window else ""))
    print()
    print("| scene | wall s | show CPU % | X server CPU % | presents | mean ms | p1 ms | p50 ms | p99 ms "
          "| max ms | lost ticks | audio drift ms |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for name, begin, finish in scene_spans(statuses, end):
        print(row(name, begin, finish, samples, presents, audio))
    print(row("whole show", statuses[0][0], end, samples, presents, audio))
    print()
    print(f"peak resident memory {peak / 1024:.1f} MB")


if __name__ == "__main__":
    main()
