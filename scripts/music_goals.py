#!/usr/bin/python3
# Measures the show's music against its mix goals and prints them: the onsets at the rows the
# scenes react to, the share of the 60-250 Hz band, the integrated loudness and true peak, how far
# the music has come down from the climax when the show ends, and how often the cymbals' band stands
# near its peak; then the loudness of each order position and how far the climax differs from the
# parts it follows. Exits 1 when a goal is missed.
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
CHROMA_HZ = (110.0, 4000.0)
CLIMAX_COUNTERPARTS = {18: (10, 14, 25), 19: (11, 15, 26)}  # positions that play the same part of the tune
CLIMAX_ORDERS = (18, 19)
ENDING_SECONDS = 2.0  # before position 29, which ends the show and cuts the music in its fade
ENDING_BELOW_CLIMAX_LU = 6.0
TREBLE_HZ = (6000.0, 20000.0)
TREBLE_FRAME_SECONDS = 0.05
TREBLE_NEAR_PEAK_DB = 15.0
TREBLE_SHARE = 0.20  # of frames; most real modules give 3 to 17 %

FRAME = 1024  # 21 ms at 48 kHz: short enough to tell a sixteenth's attack from the next
HOP = 256
ONSET_WINDOW = (-0.010, 0.050)  # seconds around a row start in which its attack is looked for


def module_row_times(path):
    """Start time in seconds of every (order, row), for a module without speed or tempo changes."""
    with open(path, "rb") as module:
        data = module.read()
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
        if pattern == 255:  # end of song
            break
        if pattern == 254:  # a marker that playing skips
            continue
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


def power_spectrum(channels, rate):
    """Power by frequency, from the spectra of 8192-sample frames, both channels summed."""
    length = 8192
    power = 0.0
    for c in range(channels.shape[1]):
        signal = np.ascontiguousarray(channels[:, c])
        count = 1 + (len(signal) - length) // (length // 2)
        frames = np.lib.stride_tricks.as_strided(signal, (count, length), (signal.strides[0] * length // 2,
                                                                            signal.strides[0]))
        power = power + (np.abs(np.fft.rfft(frames * np.hanning(length), axis=1)) ** 2).sum(axis=0)
    return np.fft.rfftfreq(length, 1.0 / rate), power


def band_share_db(spectrum, band):
    hz, power = spectrum
    return 10 * np.log10(power[(hz >= band[0]) & (hz < band[1])].sum() / power[1:].sum())


def chroma(spectrum):
    """The power of each of the twelve pitch classes, from the bins between the bass and the cymbals."""
    hz, power = spectrum
    inside = (hz >= CHROMA_HZ[0]) & (hz < CHROMA_HZ[1])
    pitch_class = np.round(12 * np.log2(hz[inside] / 440.0)).astype(int) % 12
    return np.bincount(pitch_class, weights=power[inside], minlength=12)


def loudness(path):
    """Integrated loudness, true peak, and the momentary loudness every 100 ms as (end time, LUFS)."""
    report = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-filter_complex",
                             "ebur128=peak=true", "-f", "null", "-"], capture_output=True, text=True).stderr
    integrated = re.findall(r"I:\s+(-?[0-9.]+|-inf) LUFS", report)
    peak = re.findall(r"Peak:\s+(-?[0-9.]+|-inf) dBFS", report)
    if not integrated or not peak:
        sys.exit("ffmpeg's ebur128 gave no summary:\n" + report)
    momentary = [(float(t), float(m)) for t, m in re.findall(r"t:\s*([0-9.]+)\s.*?M:\s*(-?[0-9.]+)", report)]
    return float(integrated[-1]), float(peak[-1]), momentary


def position_loudness(momentary, start, end):
    """The power mean of the momentary loudness over windows that lie inside [start, end)."""
    inside = [10 ** (m / 10) for t, m in momentary if start + 0.4 <= t <= end]
    return 10 * np.log10(np.mean(inside)) if inside else float("-inf")


def treble_near_peak(mono, rate, end):
    """The share of 50 ms frames before `end` whose 6-20 kHz band is within 15 dB of its loudest
    frame: a constant wash of cymbals keeps it high, strokes that die away between hits keep it low."""
    length = int(TREBLE_FRAME_SECONDS * rate)
    count = min(len(mono), int(end * rate)) // length
    frames = mono[:count * length].reshape(count, length)
    power = np.abs(np.fft.rfft(frames * np.hanning(length), axis=1)) ** 2
    hz = np.fft.rfftfreq(length, 1.0 / rate)
    band = power[:, (hz >= TREBLE_HZ[0]) & (hz < TREBLE_HZ[1])].sum(axis=1)
    return float(np.mean(band > band.max() * 10 ** (-TREBLE_NEAR_PEAK_DB / 10)))


def render_show(run_dir, wav):
    subprocess.run(["./demo3-capture", "--seed", "1", "--wav", wav], cwd=run_dir, check=True,
                   stdout=subprocess.DEVNULL)


def check(missed, name, ok, line):
    print(line + ("" if ok else "  MISSED"))
    if not ok:
        missed.append(name)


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
        integrated, true_peak, momentary = loudness(wav)

    mono = channels.mean(axis=1)
    flux, centres = spectral_flux(mono)
    bar_starts = [onset_at(flux, centres, rate, t) for (order, row), t in times.items()
                  if order <= LAST_SHOWN_ORDER and row % ROWS_PER_BAR == 0]
    median = float(np.median(bar_starts))
    missed = []
    print(f"onset strength: spectral flux of {FRAME}-sample frames, strongest within "
          f"{ONSET_WINDOW[0] * 1000:+.0f}..{ONSET_WINDOW[1] * 1000:+.0f} ms of the row; "
          f"median at {len(bar_starts)} bar starts = {median:.1f}")
    for order, row in ACCENTS:
        ratio = onset_at(flux, centres, rate, times[(order, row)]) / median
        check(missed, f"accent {order}/{row}", ratio >= ACCENT_RATIO,
              f"  accent position {order:2} row {row:2}: {ratio:5.2f}x the median  (goal >= {ACCENT_RATIO}x)")
    low_share = band_share_db(power_spectrum(channels, rate), LOW_BAND_HZ)
    check(missed, "low band", low_share >= LOW_BAND_DB,
          f"band share {LOW_BAND_HZ[0]:.0f}-{LOW_BAND_HZ[1]:.0f} Hz: {low_share:6.1f} dB of the total  "
          f"(goal >= {LOW_BAND_DB:.0f} dB)")
    check(missed, "loudness", LOUDNESS_LUFS[0] <= integrated <= LOUDNESS_LUFS[1],
          f"integrated loudness: {integrated:6.1f} LUFS  (goal {LOUDNESS_LUFS[0]:.0f} to {LOUDNESS_LUFS[1]:.0f})")
    check(missed, "true peak", true_peak < TRUE_PEAK_DBTP,
          f"true peak: {true_peak:6.1f} dBTP  (goal below {TRUE_PEAK_DBTP:.0f})")
    end_of_show = times[(LAST_SHOWN_ORDER + 1, 0)]
    climax = position_loudness(momentary, times[(CLIMAX_ORDERS[0], 0)], times[(CLIMAX_ORDERS[-1] + 1, 0)])
    ending = position_loudness(momentary, end_of_show - ENDING_SECONDS, end_of_show)
    check(missed, "ending", climax - ending >= ENDING_BELOW_CLIMAX_LU,
          f"the last {ENDING_SECONDS:.0f} s before position {LAST_SHOWN_ORDER + 1}: {ending:6.1f} LUFS, "
          f"{climax - ending:4.1f} LU below the climax  (goal >= {ENDING_BELOW_CLIMAX_LU:.0f} LU)")
    treble = treble_near_peak(mono, rate, end_of_show)
    check(missed, "treble", treble <= TREBLE_SHARE,
          f"{TREBLE_HZ[0] / 1000:.0f}-{TREBLE_HZ[1] / 1000:.0f} kHz within {TREBLE_NEAR_PEAK_DB:.0f} dB "
          f"of its peak: {100 * treble:4.1f} % of {TREBLE_FRAME_SECONDS * 1000:.0f} ms frames  "
          f"(goal <= {100 * TREBLE_SHARE:.0f} %)")

    print("per position: loudness (LUFS), 60-250 Hz share (dB)")
    starts = sorted({order: t for (order, row), t in times.items() if row == 0}.items())
    chromas = {}
    for (order, start), (_, end) in zip(starts, starts[1:] + [(None, len(channels) / rate)]):
        part = channels[int(start * rate):int(end * rate)]
        if len(part) < rate:
            break
        spectrum = power_spectrum(part, rate)
        chromas[order] = chroma(spectrum)
        print(f"  {order:2}: {position_loudness(momentary, start, end):6.1f}  {band_share_db(spectrum, LOW_BAND_HZ):6.1f}")
    print("chroma correlation of the climax with the same place in earlier and later sections:")
    for climax, others in CLIMAX_COUNTERPARTS.items():
        if climax in chromas:
            print(f"  {climax}: " + "  ".join(f"{other}: {np.corrcoef(chromas[climax], chromas[other])[0, 1]:.2f}"
                                              for other in others if other in chromas))

    if missed:
        print("missed: " + ", ".join(missed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
