#!/usr/bin/env python3
"""Runs the real show (demo3-probe) on a private X server and prints, per scene, what it cost and how
smoothly it ran: CPU over wall time of the show and of the X server, present intervals (mean, p1,
p50, p99, max), lost retrace ticks, audio drift against the steady clock, and peak memory; then how
far each order position's first picture came after its first sound.

  tools/realtime_probe/measure.py RUN_DIR [--screen 1920x1080] [--window WxH | --full-screen]
                                          [--audio dummy|disk|none|pulse] [--seconds N] [--log FILE]
                                          [--env NAME=VALUE ...]

Without --seconds the show plays to its end (order position 29). --window resizes the window once
it shows; --full-screen switches it with Alt+Enter under a window manager. --audio sets SDL's audio
driver (`none`: no output opens and the show plays silently); `pulse` starts a private PulseAudio
server whose null sink the show plays into, and records that sink's monitor (docs/MEASURING.md
tells how the times are taken). The timestamps of
CLOCK_MONOTONIC are shared with the probe's log, so CPU samples, recordings and log events line up.
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pulse_monitor  # noqa: E402

TICK_NS = 1e12 / 70086
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# The last three positions only wait, with the credits on screen.
SCENES = [("plasma", 0, 2), ("water", 3, 11), ("stars", 12, 19), ("pictures", 20, 24), ("credits", 25, 25),
          ("idle", 26, 28)]
# `none` names no driver SDL has, so no output opens and the show plays silently, as on a machine
# without sound.
SDL_DRIVERS = {"dummy": "dummy", "disk": "disk", "none": "none", "pulse": "pulseaudio"}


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


def start_window_manager(display, work):
    """Full screen on X is a request to the window manager."""
    env = dict(os.environ, DISPLAY=display)
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(work, "openbox.log"), "w"))
    end = time.monotonic() + 10
    while time.monotonic() < end:
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True)
        if "window id" in out.stdout:
            return manager
        time.sleep(0.1)
    sys.exit("openbox did not start")


def find_window(display, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^demo3$"],
                             env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
        if out.stdout.strip():
            return out.stdout.split()[0]
        time.sleep(0.1)
    return None


def shape_window(args, display):
    """The window as asked: resized, or full screen. SDL may make the window anew for its renderer
    just after showing it, so it is looked for again after a moment."""
    time.sleep(1)
    window = find_window(display)
    if not window:
        return
    xdotool = ["xdotool"] + (["windowsize", window] + args.window.split("x") if args.window
                             else ["key", "--window", window, "alt+Return"])
    subprocess.run(xdotool, env=dict(os.environ, DISPLAY=display))


class Run:
    """What one run of the probe left: CPU samples, peak memory, the log's events, and for the sound
    server the recording of its sink."""

    def __init__(self, args, work):
        self.args = args
        self.samples = []  # (monotonic ns, show cpu s, X server cpu s)
        self.peak = 0
        self.loads = [os.getloadavg()[0]]
        self.monitor = None
        self.sink_latencies = []
        xvfb, display = start_xvfb(args.screen, work)
        helpers = [xvfb]
        server = None
        try:
            if args.full_screen:
                helpers.append(start_window_manager(display, work))
            env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER=SDL_DRIVERS[args.audio],
                       SDL_DISKAUDIOFILE=os.path.join(work, "audio.raw"))
            env.pop("WAYLAND_DISPLAY", None)
            if args.audio == "pulse":
                server = pulse_monitor.PulseServer(work)
                env["PULSE_SERVER"] = server.server
                self.monitor = pulse_monitor.MonitorRecorder(server.server)
                self.monitor.start()
            for pair in args.env:
                name, _, value = pair.partition("=")
                env[name] = value
            self._play(env, display, xvfb.pid, server, work)
        finally:
            if self.monitor:
                self.monitor.stop()
            if server:
                server.stop()
            for helper in reversed(helpers):
                helper.terminate()
                helper.wait()
        self.loads.append(os.getloadavg()[0])
        self.notes, self.presents, self.audio, self.statuses, self.song, self.first_sound = read_log(args.log)

    def _play(self, env, display, x_pid, server, work):
        args = self.args
        probe = subprocess.Popen([os.path.abspath(os.path.join(args.run_dir, "demo3-probe")), args.log],
                                 cwd=args.run_dir, env=env, stdin=subprocess.DEVNULL,
                                 stdout=open(os.path.join(work, "stdout"), "w"),
                                 stderr=open(os.path.join(work, "stderr"), "w"))
        shaped = not (args.window or args.full_screen)
        started = time.monotonic()
        next_latency = started + 5
        try:
            while probe.poll() is None:
                try:
                    self.samples.append((time.monotonic_ns(), cpu_seconds(probe.pid), cpu_seconds(x_pid)))
                    self.peak = max(self.peak, peak_kb(probe.pid))
                except (FileNotFoundError, ProcessLookupError, IndexError):
                    pass
                if not shaped:
                    shape_window(args, display)
                    shaped = True
                if server and time.monotonic() > next_latency:
                    latency = server.sink_latency_ms()
                    if latency is not None:
                        self.sink_latencies.append(latency)
                    next_latency += 10
                if args.seconds and time.monotonic() - started > args.seconds:
                    probe.send_signal(signal.SIGINT)
                    args.seconds = None
                time.sleep(0.2)
        finally:
            if probe.poll() is None:
                probe.kill()
        if probe.returncode != 0:
            sys.exit(f"demo3-probe ended with status {probe.returncode}: "
                     + open(os.path.join(work, "stdout")).read() + open(os.path.join(work, "stderr")).read())


def read_log(path):
    notes, presents, audio, statuses, song = [], [], [], [], []
    first_sound = None
    with open(path) as f:
        for line in f:
            fields = line.split()
            if fields[0] == "present":
                presents.append((int(fields[1]), int(fields[2])))
            elif fields[0] == "audio":
                audio.append(tuple(int(x) for x in fields[1:5]))
            elif fields[0] == "status":
                statuses.append((int(fields[1]), int(fields[2]), int(fields[3])))
            elif fields[0] == "song":
                song.append((int(fields[1]), (int(fields[2]), int(fields[3]))))
            elif fields[0] == "first-sound":
                first_sound = int(fields[1])
            else:
                notes.append(line.strip())
    if not presents or not statuses:
        sys.exit(f"the probe's log {path} holds no presents or no status")
    return notes, presents, audio, statuses, song, first_sound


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


def row(name, begin, end, run):
    wall = (end - begin) / 1e9
    show_cpu = cpu_at(run.samples, end, 1) - cpu_at(run.samples, begin, 1)
    x_cpu = cpu_at(run.samples, end, 2) - cpu_at(run.samples, begin, 2)
    starts = [p[0] for p in run.presents if begin <= p[0] < end]
    intervals = [(b - a) / 1e6 for a, b in zip(starts, starts[1:])]
    # A gap of many ticks is a scene waiting on purpose, not a lost tick.
    lost = sum(round(d * 1e6 / TICK_NS) - 1 for d in intervals if 1.5 * TICK_NS / 1e6 < d < 10 * TICK_NS / 1e6)
    heard = sum(frames / rate for t, frames, rate, _ in run.audio if begin <= t < end)
    drift = (heard - wall) * 1000
    cells = [name, f"{wall:.1f}", f"{100 * show_cpu / wall:.1f}", f"{100 * x_cpu / wall:.1f}", str(len(starts))]
    if intervals:
        cells += [f"{sum(intervals) / len(intervals):.3f}"] + [f"{percentile(intervals, p):.3f}" for p in (1, 50, 99)]
        cells += [f"{max(intervals):.3f}", str(lost)]
    else:
        cells += ["-"] * 6
    cells.append(f"{drift:+.1f}")
    return "| " + " | ".join(cells) + " |"


def handed_at(audio, frame):
    """When the buffer holding this stream frame was handed to the device, at the frame's place in it."""
    for when, frames, rate, first in audio:
        if first >= 0 and first <= frame < first + frames:
            return when + (frame - first) * 10**9 // rate
    return None


def picture_at(run, place):
    """The end of the first present drawn after the first poll that saw this (position, row), if it
    came within two ticks: later, the scene was waiting (a fade, a still picture) rather than
    drawing that poll's frame."""
    polled = next((t for t, p, r in run.statuses if (p, r) == place), None)
    if polled is None:
        return None
    shown = next((end for begin, end in run.presents if begin >= polled), None)
    return shown if shown is not None and shown - polled < 2 * TICK_NS else None


def modelled_latency_ns(run):
    """How long after its hand-over the program takes a frame to be heard, from the output's note."""
    for note in run.notes:
        words = note.split()
        if words[0] == "audio-output" and "latency" in words:
            return int(words[words.index("latency") + 1]) * 10**9 // int(words[words.index("rate") + 1])
    sys.exit("the probe's log does not say which sound output played")


def heard_times(run):
    """{(position, row): when its first frame was heard}: played by the sink for the sound server; for the
    others, which play to nobody (SDL's dummy and disk drivers, the silent output), when the program
    takes it to be heard."""
    heard = {}
    for frame, place in run.song:
        if run.monitor is not None:
            if run.first_sound is None or run.monitor.first_sound is None:
                sys.exit("no sound reached the sink's monitor")
            heard[place] = run.monitor.play_time_ns(run.monitor.first_sound + frame - run.first_sound)
        else:
            handed = handed_at(run.audio, frame)
            heard[place] = handed + modelled_latency_ns(run) if handed is not None else None
    return heard


def summary(values):
    """Percentiles rather than the extremes: a row first seen by a poll that came late (the show was
    busy fading) says nothing of how the status follows the sound."""
    return (f"mean {sum(values) / len(values):+.1f} ms, p1 {percentile(values, 1):+.1f}, "
            f"p50 {percentile(values, 50):+.1f}, p99 {percentile(values, 99):+.1f}")


def offset_lines(run):
    heard = heard_times(run)
    by_position, by_row, spreads, waits = [], [], [], []
    for frame, place in run.song:
        shown = picture_at(run, place)
        if place == (0, 0) or shown is None or heard[place] is None:
            continue
        offset = (shown - heard[place]) / 1e6
        by_row.append(offset)
        if place[1] == 0:
            by_position.append(offset)
        if run.monitor is not None:
            spreads.append(run.monitor.timing_spread_ms(run.monitor.first_sound + frame - run.first_sound))
            waits.append((heard[place] - handed_at(run.audio, frame)) / 1e6)
    if not by_row:
        return ["no row change with a picture after it"]
    how = ("played by the null sink (its monitor's timing)" if run.monitor is not None
           else f"taken as heard ({modelled_latency_ns(run) / 1e6:.1f} ms after its hand-over)")
    lines = [f"sound to picture, from a row's first frame {how} to the end of the first present after the "
             f"poll that saw it:"]
    if by_position:
        lines.append(f"  over {len(by_position)} order positions: {summary(by_position)}")
    lines.append(f"  over {len(by_row)} rows: {summary(by_row)}")
    if run.monitor is not None:
        latency = (f"{min(run.sink_latencies):.1f} to {max(run.sink_latencies):.1f} ms"
                   if run.sink_latencies else "not read")
        lines.append(f"from hand-over to play: {summary(waits)}")
        lines.append(f"null sink latency as the server reports it: {latency}; spread of the monitor's "
                     f"timing of a frame (p5 to p95): at most {max(spreads):.2f} ms")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("run_dir")
    parser.add_argument("--screen", default="1920x1080")
    shape = parser.add_mutually_exclusive_group()
    shape.add_argument("--window")
    shape.add_argument("--full-screen", action="store_true")
    parser.add_argument("--audio", default="dummy", choices=sorted(SDL_DRIVERS))
    parser.add_argument("--seconds", type=float)
    parser.add_argument("--log")
    parser.add_argument("--env", action="append", default=[])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        args.log = os.path.abspath(args.log or os.path.join(work, "probe.log"))
        run = Run(args, work)
    end = max(run.presents[-1][1], run.statuses[-1][0])
    shape = "full screen" if args.full_screen else f"window {args.window}" if args.window else "window as opened"
    print(" ".join(run.notes) + f"; screen {args.screen}, {shape}; load average {run.loads[0]:.1f} before, "
          f"{run.loads[1]:.1f} after, on {os.cpu_count()} cores")
    print()
    print("| scene | wall s | show CPU % | X server CPU % | presents | mean ms | p1 ms | p50 ms | p99 ms "
          "| max ms | lost ticks | audio drift ms |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for name, begin, finish in scene_spans(run.statuses, end):
        print(row(name, begin, finish, run))
    print(row("whole show", run.statuses[0][0], end, run))
    print()
    print(f"peak resident memory {run.peak / 1024:.1f} MB")
    for line in offset_lines(run):
        print(line)


if __name__ == "__main__":
    main()
