#!/usr/bin/env python3
"""Measures the web page in headless Chromium without a GPU, the sound into a private sound server.

  tools/web_probe/measure_page.py BUILD_DIR cost [--size 1280x800 ...]
  tools/web_probe/measure_page.py BUILD_DIR sound [--seed 1]

`cost` plays the show in the page and, at the same time, the desktop show full screen on a private X
server of the same size (tools/realtime_probe/measure.py), and prints the processor time of each over
the water scene (order positions 3 to 11): Chromium's processes by kind, demo3 and its X server, and
the one over the other. Both run together so that the machine's load weighs on both alike.

`sound` plays the whole show in the page, records the sound server's output and compares it with the
capture's WAV of the same seed: each run of zero samples in the recording that the WAV does not have
at that place (within one step of 16 bits) is a gap, which shifts the rest of the music by its length. Prints the gaps, the shift
and the underruns the page counted.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(source, "tools", "realtime_probe"))
import pulse_monitor  # noqa: E402

# The water scene: from the first poll of position 3 to the first of 12.
FIRST, END = 3, 12


def page_run(build, size, first, end, seed, server, work):
    """Starts tests/web/page_cost.js playing the show at `size` into the sound server."""
    env = dict(os.environ, PULSE_SERVER=server.server, HOME=work)
    return subprocess.Popen(["node", os.path.join(source, "tests", "web", "page_cost.js"),
                             os.path.join(build, "web", "site"), size, str(first), str(end), str(seed)],
                            env=env, stdout=subprocess.PIPE, text=True)


def desktop_water_row(output):
    """demo3's and its X server's CPU % in measure.py's row for the water scene."""
    for line in output.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if cells and cells[0] == "water":
            return float(cells[2]), float(cells[3])
    raise RuntimeError("measure.py gave no water row:\n" + output)


def cost(args, work):
    print(f"load average before: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    for size in args.size:
        os.makedirs(os.path.join(work, size))
        server = pulse_monitor.PulseServer(os.path.join(work, size))
        try:
            page = page_run(args.build, size, FIRST, END, args.seed, server, work)
            # The desktop show is started as the page is; measure.py stops it after the water scene.
            desktop = subprocess.run([sys.executable, os.path.join(source, "tools", "realtime_probe", "measure.py"),
                                      os.path.join(args.build, "run"), "--screen", size, "--full-screen",
                                      "--audio", "pulse", "--seconds", "100"],
                                     capture_output=True, text=True, check=True)
            page_out, _ = page.communicate(timeout=600)
        finally:
            server.stop()
        measured = json.loads(page_out.strip().splitlines()[-1])
        show, x_server = desktop_water_row(desktop.stdout)
        kinds = ", ".join(f"{kind} {value}" for kind, value in measured["byProcess"].items() if value >= 0.1)
        print(f"{size}, water scene: page {measured['cpuPercent']:.1f} % ({kinds}; "
              f"{measured['paintsPerSecond']} paints a second), demo3 {show:.1f} % + X server {x_server:.1f} % "
              f"= {show + x_server:.1f} %: {measured['cpuPercent'] / (show + x_server):.1f} times")
    print(f"load average after: {os.getloadavg()[0]:.1f}")


def zero_runs(samples, shortest):
    """(start, length) of each run of at least `shortest` frames whose samples are all zero."""
    silent = np.all(samples == 0, axis=1).astype(np.int8)
    edges = np.diff(np.concatenate(([0], silent, [0])))
    starts = np.flatnonzero(edges == 1)
    ends = np.flatnonzero(edges == -1)
    return [(s, e - s) for s, e in zip(starts, ends) if e - s >= shortest]


def sound(args, work):
    run_dir = os.path.join(args.build, "run")
    wav_path = os.path.join(work, "music.wav")
    subprocess.run([os.path.join(run_dir, "demo3-capture"), "--seed", str(args.seed), "--wav", wav_path],
                   cwd=run_dir, check=True, capture_output=True)
    with wave.open(wav_path) as wav:
        reference = np.frombuffer(wav.readframes(wav.getnframes()), np.int16).reshape(-1, 2)
    server = pulse_monitor.PulseServer(work)
    recording_path = os.path.join(work, "recording.raw")
    try:
        recorder = subprocess.Popen(["parec", "--server", server.server, "-d", "demo3.monitor", "--raw",
                                     "--format=s16le", "--rate=48000", "--channels=2"],
                                    stdout=open(recording_path, "wb"))
        page = page_run(args.build, "1280x800", 0, 30, args.seed, server, work)
        page_out, _ = page.communicate(timeout=900)
        time.sleep(1)
        recorder.terminate()
        recorder.wait()
    finally:
        server.stop()
    measured = json.loads(page_out.strip().splitlines()[-1])
    recording = np.fromfile(recording_path, np.int16).reshape(-1, 2)
    # The recording's music begins at its first sound, the WAV's at its own.
    begin = int(np.flatnonzero(np.any(recording != 0, axis=1))[0])
    song = int(np.flatnonzero(np.any(reference != 0, axis=1))[0])
    shift = begin - song
    gaps = []
    for start, length in zero_runs(recording, args.shortest):
        at = start - shift
        if at < song or at >= len(reference):
            continue
        # The browser's way from 16 bits to its float samples and back to the server's 16 bits may turn
        # a sample of 1 into 0: the fade's last, quietest steps are silence within that.
        if np.any(np.abs(reference[at:at + length].astype(np.int32)) > 1):
            gaps.append((start, length))
            shift += length
    last = np.flatnonzero(np.any(recording != 0, axis=1))[-1] - (begin - song)
    print(f"recorded {len(recording) / 48000:.1f} s, the music {(last - song) / 48000:.1f} s of the capture's "
          f"{len(reference) / 48000:.1f} s; load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    print(f"gaps: {len(gaps)}" + "".join(f"\n  at {s / 48000:.3f} s: {n} zero frames" for s, n in gaps))
    print(f"music shifted by {shift - (begin - song)} frames; the page counted {measured['audio']['underruns']} "
          f"underruns over {measured['seconds']} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("what", choices=["cost", "sound"])
    parser.add_argument("--size", action="append", help="page and screen size, WIDTHxHEIGHT")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--shortest", type=int, default=16, help="frames of zeros that count as a gap")
    args = parser.parse_args()
    args.size = args.size or ["1280x800", "1920x1080"]
    args.build = os.path.abspath(args.build)
    with tempfile.TemporaryDirectory(prefix="demo3-web-") as work:
        cost(args, work) if args.what == "cost" else sound(args, work)


if __name__ == "__main__":
    main()
