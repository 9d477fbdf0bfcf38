#!/usr/bin/env python3
"""Measures demo3-capture's --video against x264 alone on the very same pictures.

Usage: capture_speed.py RUN_DIR [--cpus LIST] [--runs N] [--work DIR] [--frames N] [--only PARTS]

RUN_DIR holds demo3-capture, the module and the pictures. For each row of the table the capture
writes its lossless video first (FFV1, the screen exactly); ffmpeg decodes it once, scales it as
the capture does (nearest-neighbour to the smallest whole multiple of 320x200 that covers the size,
then bilinear) to 4:2:0 BT.709, and stores the pictures uncompressed with their retrace times, so
that reading them costs x264 alone next to nothing. Then, pinned with taskset to the same cores,
runs alternate: the capture (`--video out.mp4 --size WxH`, picture and sound, the show itself
included) and ffmpeg with libx264 encoding those pictures with the capture's own settings (crf 18,
ultrafast, cabac=1, cpu-independent=1, 8 threads, the same time base). The table gives the median
capture time over the median time of x264 alone, on 4 cores (the --cpus list) and on 2 (its first
two). After it: the lossless capture's and the trace-only capture's speed as multiples of real
time, and the peak resident memory of the whole show at 320x200 and at the default size.

The machine's load average is printed with each part: other programs on the same cores slow both
sides, so compare the ratios, not the times, and runs made together.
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

SEED = "1"
FIRST_PRESENTS = 3000
SCREEN = (320, 200)
X264 = ["-c:v", "libx264", "-preset", "ultrafast", "-crf", "18", "-x264-params", "cpu-independent=1:cabac=1",
        "-threads", "8"]
RETRACE_TIME_BASE = "1000/70086"
PARTS = ("table", "lossless", "trace", "memory")


def table_rows(whole, first):
    """The table's rows: a size and how many presents (None: the whole show)."""
    rows = [((320, 200), whole), ((320, 200), first), ((1280, 960), first), ((1600, 1200), first)]
    return [row for i, row in enumerate(rows) if row not in rows[:i]]


def show_part(presents):
    return "whole show" if presents is None else f"first {presents} presents"


def parse_cpus(text):
    cpus = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus += range(int(first), int(last or first) + 1)
    return cpus


class Run:
    """One program's wall time, processor time and peak resident memory."""

    def __init__(self, wall, cpu, peak_kb):
        self.wall, self.cpu, self.peak_kb = wall, cpu, peak_kb


def timed(command, cpus, cwd=None):
    """Runs the command pinned to `cpus`; wait4 gives its own processor time and memory alone."""
    with tempfile.TemporaryFile() as errors:
        start = time.monotonic()
        process = subprocess.Popen(["taskset", "-c", ",".join(map(str, cpus))] + command, cwd=cwd,
                                   stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.monotonic() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            errors.seek(0)
            sys.exit(f"capture_speed.py: {' '.join(command)} failed ({process.returncode}): "
                     f"{errors.read().decode(errors='replace').strip()}")
    return Run(wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss)


def frames_option(presents):
    return [] if presents is None else ["--frames", str(presents)]


def capture(run_dir, cpus, presents, extra):
    return timed(["./demo3-capture", "--seed", SEED] + frames_option(presents) + extra, cpus, cwd=run_dir)


def upscale_factor(size):
    """The whole multiple of the screen that the capture scales from, as the window does."""
    factor = 1
    while SCREEN[0] * factor < size[0] or SCREEN[1] * factor < size[1]:
        factor += 1
    return factor


def decoded_pictures(lossless, size, path):
    """The lossless video's pictures at `size` in 4:2:0, stored raw with their times."""
    k = upscale_factor(size)
    scale = (f"scale={SCREEN[0] * k}:{SCREEN[1] * k}:flags=neighbor,"
             f"scale={size[0]}:{size[1]}:flags=bilinear:out_color_matrix=bt709:out_range=tv,format=yuv420p")
    subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y", "-i", lossless, "-map", "0:v", "-vf", scale,
                    "-fps_mode", "passthrough", "-enc_time_base", RETRACE_TIME_BASE, "-c:v", "rawvideo",
                    "-f", "nut", path], check=True)


def x264_alone(pictures, out, cpus):
    return timed(["ffmpeg", "-v", "error", "-nostdin", "-y", "-i", pictures, "-map", "0:v"] + X264 +
                 ["-fps_mode", "passthrough", "-enc_time_base", RETRACE_TIME_BASE, "-flags", "+bitexact",
                  "-fflags", "+bitexact", out], cpus)


def x264_settings(path):
    """The option string x264 writes into its stream."""
    with open(path, "rb") as file:
        found = re.search(rb"x264 - core .*? - options: ([ -~]*)", file.read(1 << 22))
    return found.group(1).decode() if found else None


def pictures_in(path):
    result = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets",
                             "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", path],
                            check=True, capture_output=True, text=True)
    return int(result.stdout.strip())


def load():
    return os.getloadavg()[0]


class Loads:
    def __init__(self):
        self.seen = []

    def note(self):
        self.seen.append(load())

    def text(self):
        return (f"load average {min(self.seen):.1f} to {max(self.seen):.1f} on {os.cpu_count()} processors"
                if self.seen else "")


def median(runs, field="wall"):
    return statistics.median(getattr(run, field) for run in runs)


def size_text(size):
    return f"{size[0]}×{size[1]}"


def table(run_dir, work, rows, cpu_sets, runs, loads):
    lossless = {}
    measured = []
    for size, presents in rows:
        if presents not in lossless:
            lossless[presents] = os.path.join(work, f"lossless-{presents or 'show'}.mkv")
            capture(run_dir, cpu_sets[0], presents, ["--video", lossless[presents], "--lossless"])
        pictures = os.path.join(work, "pictures.nut")
        decoded_pictures(lossless[presents], size, pictures)
        captured, alone = os.path.join(work, "capture.mp4"), os.path.join(work, "alone.mp4")
        times = {len(cpus): ([], []) for cpus in cpu_sets}
        for _ in range(runs):
            for cpus in cpu_sets:
                loads.note()
                times[len(cpus)][0].append(capture(run_dir, cpus, presents,
                                                   ["--video", captured, "--size", f"{size[0]}x{size[1]}"]))
                times[len(cpus)][1].append(x264_alone(pictures, alone, cpus))
        loads.note()
        if x264_settings(captured) != x264_settings(alone):
            print(f"warning: x264's settings differ at {size_text(size)}:\n  capture {x264_settings(captured)}\n"
                  f"  alone   {x264_settings(alone)}", file=sys.stderr)
        if pictures_in(captured) != pictures_in(alone):
            print(f"warning: at {size_text(size)} the capture has {pictures_in(captured)} pictures, x264 alone "
                  f"{pictures_in(alone)}", file=sys.stderr)
        os.remove(pictures)
        measured.append((size, presents, times))
    counts = [len(cpus) for cpus in cpu_sets]
    print("| size | " + " | ".join(f"capture / x264 alone, {n} cores" if i == 0 else f"{n} cores"
                                    for i, n in enumerate(counts)) + " |")
    print("|---" * (len(counts) + 1) + "|")
    for size, presents, times in measured:
        ratios = [median(times[n][0]) / median(times[n][1]) for n in counts]
        print(f"| {size_text(size)}, {show_part(presents)} | " + " | ".join(f"{r:.2f}" for r in ratios) + " |")
    print()
    print("Medians in seconds, capture / x264 alone (processor time in brackets):")
    for size, presents, times in measured:
        cells = [f"{n} cores {median(times[n][0]):.2f} ({median(times[n][0], 'cpu'):.1f}) / "
                 f"{median(times[n][1]):.2f} ({median(times[n][1], 'cpu'):.1f})" for n in counts]
        print(f"  {size_text(size)}, {show_part(presents)}: " + ", ".join(cells))


def speeds(run_dir, work, presents, cpus, runs, loads, parts):
    lossless, trace, small, default = [], [], [], []
    for _ in range(runs):
        loads.note()
        if "lossless" in parts:
            lossless.append(capture(run_dir, cpus, presents, ["--video", os.path.join(work, "speed.mkv"),
                                                               "--lossless"]))
        if "trace" in parts:
            trace.append(capture(run_dir, cpus, presents, ["--trace", os.path.join(work, "trace.txt")]))
        if "memory" in parts:
            small.append(capture(run_dir, cpus, presents, ["--video", os.path.join(work, "small.mp4"),
                                                            "--size", "320x200"]))
            default.append(capture(run_dir, cpus, presents, ["--video", os.path.join(work, "default.mp4")]))
    loads.note()
    # The show's virtual length, from the sound it ends with.
    wav = os.path.join(work, "length.wav")
    capture(run_dir, cpus, presents, ["--wav", wav])
    seconds = (os.path.getsize(wav) - 44) / (48000 * 4)
    where = f"{show_part(presents)} ({seconds:.1f} s) on {len(cpus)} cores, median of {runs}"
    if lossless:
        print(f"lossless (FFV1 and FLAC), {where}: {median(lossless):.2f} s, "
              f"{seconds / median(lossless):.1f}× real time")
    if trace:
        print(f"trace only, {where}: {median(trace):.2f} s, {seconds / median(trace):.0f}× real time")
    if small:
        print(f"peak resident memory, {where}: 320×200 {max(r.peak_kb for r in small) / 1024:.0f} MB, "
              f"default {max(r.peak_kb for r in default) / 1024:.0f} MB "
              f"(in {median(small):.2f} s and {median(default):.2f} s)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("run_dir")
    parser.add_argument("--cpus", help="the 4 processors to pin to, as taskset takes them (default: the last 4 "
                        "this process may use)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--work", default=tempfile.gettempdir(),
                        help="where the pictures go while measured (up to 9 GB at 1600x1200)")
    parser.add_argument("--frames", type=int, default=FIRST_PRESENTS,
                        help="presents of the rows that do not take the whole show")
    parser.add_argument("--quick", action="store_true",
                        help="--frames presents in place of the whole show everywhere (to try the script)")
    parser.add_argument("--only", default=",".join(PARTS), help="some of " + ",".join(PARTS))
    args = parser.parse_args()
    parts = set(args.only.split(","))
    if not parts <= set(PARTS):
        sys.exit(f"capture_speed.py: --only takes {','.join(PARTS)}")
    for tool in ("ffmpeg", "ffprobe", "taskset"):
        if shutil.which(tool) is None:
            sys.exit(f"capture_speed.py: needs {tool}")
    encoders = subprocess.run(["ffmpeg", "-hide_banner", "-encoders"], capture_output=True, text=True).stdout
    if "libx264" not in encoders:
        sys.exit("capture_speed.py: this ffmpeg has no libx264")
    cpus = parse_cpus(args.cpus) if args.cpus else sorted(os.sched_getaffinity(0))[-4:]
    if len(cpus) != 4:
        sys.exit("capture_speed.py: --cpus names 4 processors")
    whole = args.frames if args.quick else None
    run_dir = os.path.abspath(args.run_dir)
    loads = Loads()
    with tempfile.TemporaryDirectory(prefix="capture-speed-", dir=args.work) as work:
        print(f"processors {','.join(map(str, cpus))} (2 cores: the first two); {args.runs} runs each, alternating")
        if "table" in parts:
            table(run_dir, work, table_rows(whole, args.frames), [cpus, cpus[:2]], args.runs, loads)
            print(f"  ({loads.text()})")
            loads = Loads()
        if parts & {"lossless", "trace", "memory"}:
            speeds(run_dir, work, whole, cpus, args.runs, loads, parts)
            print(f"  ({loads.text()})")


if __name__ == "__main__":
    main()
