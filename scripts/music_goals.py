#!/usr/bin/python3
# Measures the show's music against its mix goals and prints them: the onsets at the rows the
# scenes react to, the share of the 60-250 Hz band, the integrated loudness and true peak, and a
# level per order position. Exits 1 when a goal is missed.
#
# Debian's python3-numpy is what it needs, hence the system interpreter in the first line.
#
#   scripts/music_goals.py [--run-dir build/run] [--wav FILE]
#
# Without --wav it renders the show as the capture hears it (`demo3-capture --seed 1 --wav`).
# Row times come from the module itself: its initial speed and tempo and the row count of each
# ordered pattern.
import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave

import numpy as np

# The rows each scene reacts to: (order position, row).
ACCENTS = [(8, 32), (9, 32), (12, 0), (13, 0), (13, 16), (13, 20), (13, 52), (25, 0)]
ACCENT_RATIO = 1.5  # of the median onset at bar starts
ROWS_PER_BAR = 16
LAST_SHOWN_ORDER = 28  # position 29 ends the show
LOW_BAND_HZ = (60.0, 250.0)
LOW_BAND_DB = -6.0
LOUDNESS_LUFS = (-16.0, -12.0)
TRUE_PEAK_DBTP = -1.0

FRAME = 1024  # 21 ms at 48 kHz: short enough to tell a sixteenth's attack from the next
HOP = 256
ONSET_WINDOW = (-0.010, 0.050)  # seconds around a row start in which its attack is looked for


def module_row_times(path):
    """Start time in seconds of every (order, row), for a module without speed or tempo changes."""
    data = open(path, "rb").read()
    if data[:4] != b"IMPM":
        sys.exit(f"{path}: not an Impulse Tracker module")
    orders, instruments, samples, patterns = struct.unpack_from("<4H", data, 0x20)
    speed, tempo = data[0x32], data[0x33]
    order_list = data[0xC0:0xC0 + orders]
    pattern_table = 0xC0 + orders + 4 * (instruments + samples)
    pointers = struct.unpack_from(f"<{patterns}I", data, pattern_table)
    seconds_per_row = speed * 2.5 / tempo
    times, now = {}, 0.0
    for position, pattern in enumerate(order_list):
        if pattern >= 254:  # end of song or a skip marker
            break
        rows = struct.unpack_from("<H", data, pointers[pattern] + 2)[0] if pointers[pattern] else 64
        if changes_timing(data, pointers[pattern]):
            sys.exit(f"{path}: pattern {pattern} changes speed, tempo or position; its row times are not modelled")
        for row in range(rows):
            times[(position, row)] = now
            now += seconds_per_row
    return times


def changes_timing(data, pointer):
    """Whether a packed pattern holds an A (speed), B/C (jump, break) or T (tempo) command."""
    if not pointer:
        return False
    length, rows = struct.unpack_from("<HH", data, pointer)
    at, end = pointer + 8, pointer + 8 + length
    masks, row = {}, 0
    while at < end and row < rows:
        variable = data[at]
        at += 1
        if variable == 0:
            row += 1
            continue
        channel = (variable - 1) & 63
        if variable & 128:
            masks[channel] = data[at]
            at += 1
        mask = masks.get(channel, 0)
        at += (1 if mask & 1 else 0) + (1 if mask & 2 else 0) + (1 if mask & 4 else 0)
        if mask & 8:
            if data[at] in (1, 2, 3, 20):  # A, B, C, T
                return True
            at += 2
    return False


def read_wav(path):
    with wave.open(path) as w:
        if w.getsampwidth() != 2:
            sys.exit(f"{path}: 16-bit PCM expected")
        pcm = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
        return pcm.reshape(-1, w.getnchannels()).astype(np.float64) / 32768.0, w.getframerate()


def spectral_flux(mono):
    """Onset strength per frame: the summed rise of every frequency bin's magnitude from the frame before."""
    count = 1 + (len(mono) - FRAME) // HOP
    frames = np.lib.stride_tricks.as_strided(mono, (count, FRAME), (mono.strides[0] * HOP, mono.strides[0]))
    magnitude = np.abs(np.fft.rfft(frames * np.hanning(FRAME), axis=1))
    flux = np.maximum(magnitude[1:] - magnitude[:-1], 0.0).sum(axis=1)
    centres = (np.arange(1, count) * HOP + FRAME / 2)
    return flux, centres


def onset_at(flux, centres, rate, seconds):
    low, high = np.searchsorted(centres / rate, [seconds + ONSET_WINDOW[0], seconds + ONSET_WINDOW[1]])
    return float(flux[low:high].max()) if high > low else 0.0


def band_share_db(channels, rate, band):
    """The band's share of the power, from the spectra of 8192-sample frames, both channels summed."""
    length = 8192
    power = 0.0
    for c in range(channels.shape[1]):
        signal = np.ascontiguousarray(channels[:, c])
        count = 1 + (len(signal) - length) // (length // 2)
        frames = np.lib.stride_tricks.as_strided(signal, (count, length), (signal.strides[0] * length // 2,
                                                                            signal.strides[0]))
        power = power + (np.abs(np.fft.rfft(frames * np.hanning(length), axis=1)) ** 2).sum(axis=0)
    hz = np.fft.rfftfreq(length, 1.0 / rate)
    inside = power[(hz >= band[0]) & (hz < band[1])].sum()
    return 10 * np.log10(inside / power[1:].sum())


def loudness(path):
    report = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-filter_complex",
                             "ebur128=peak=true", "-f", "null", "-"], capture_output=True, text=True).stderr
    integrated = re.findall(r"I:\s+(-?[0-9.]+|-inf) LUFS", report)
    peak = re.findall(r"Peak:\s+(-?[0-9.]+|-inf) dBFS", report)
    if not integrated or not peak:
        sys.exit("ffmpeg's ebur128 gave no summary:\n" + report)
    return float(integrated[-1]), float(peak[-1])


def render_show(run_dir, wav):
    subprocess.run(["./demo3-capture", "--seed", "1", "--wav", wav], cwd=run_dir, check=True,
                   stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description="Measures the show's music against its mix goals.")
    parser.add_argument("--run-dir", default="build/run", help="holds demo3-capture and compomu6.it")
    parser.add_argument("--wav", help="measure this render instead of running the capture")
    args = parser.parse_args()
    run_dir = os.path.abspath(args.run_dir)
    times = module_row_times(os.path.join(run_dir, "compomu6.it"))

    with tempfile.TemporaryDirectory() as scratch:
        wav = args.wav or os.path.join(scratch, "show.wav")
        if not args.wav:
            render_show(run_dir, wav)
        channels, rate = read_wav(wav)
        integrated, true_peak = loudness(wav)

    flux, centres = spectral_flux(channels.mean(axis=1))
    bar_starts = [onset_at(flux, centres, rate, t) for (order, row), t in times.items()
                  if order <= LAST_SHOWN_ORDER and row % ROWS_PER_BAR == 0]
    median = float(np.median(bar_starts))
    low_share = band_share_db(channels, rate, LOW_BAND_HZ)

    missed = []
    print(f"onset strength: spectral flux of {FRAME}-sample frames, strongest within "
          f"{ONSET_WINDOW[0] * 1000:+.0f}..{ONSET_WINDOW[1] * 1000:+.0f} ms of the row; "
          f"median at {len(bar_starts)} bar starts = {median:.1f}")
    for order, row in ACCENTS:
        ratio = onset_at(flux, centres, rate, times[(order, row)]) / median
        ok = ratio >= ACCENT_RATIO
        missed += [] if ok else [f"accent {order}/{row}"]
        print(f"  accent position {order:2} row {row:2}: {ratio:5.2f}x the median  (goal >= {ACCENT_RATIO}x)"
              f"{'' if ok else '  MISSED'}")
    ok = low_share >= LOW_BAND_DB
    missed += [] if ok else ["low band"]
    print(f"band share {LOW_BAND_HZ[0]:.0f}-{LOW_BAND_HZ[1]:.0f} Hz: {low_share:6.1f} dB of the total  "
          f"(goal >= {LOW_BAND_DB:.0f} dB){'' if ok else '  MISSED'}")
    ok = LOUDNESS_LUFS[0] <= integrated <= LOUDNESS_LUFS[1]
    missed += [] if ok else ["loudness"]
    print(f"integrated loudness: {integrated:6.1f} LUFS  (goal {LOUDNESS_LUFS[0]:.0f} to {LOUDNESS_LUFS[1]:.0f})"
          f"{'' if ok else '  MISSED'}")
    ok = true_peak < TRUE_PEAK_DBTP
    missed += [] if ok else ["true peak"]
    print(f"true peak: {true_peak:6.1f} dBTP  (goal below {TRUE_PEAK_DBTP:.0f}){'' if ok else '  MISSED'}")

    print("per position: level (dBFS RMS) and 60-250 Hz share (dB)")
    starts = sorted({order: t for (order, row), t in times.items() if row == 0}.items())
    for (order, start), (_, end) in zip(starts, starts[1:] + [(None, len(channels) / rate)]):
        part = channels[int(start * rate):int(end * rate)]
        if len(part) < rate:
            break
        level = 10 * np.log10(np.mean(part ** 2) + 1e-20)
        print(f"  {order:2}: {level:6.1f}  {band_share_db(part, rate, LOW_BAND_HZ):6.1f}")

    if missed:
        print("missed: " + ", ".join(missed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
