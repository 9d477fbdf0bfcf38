#!/usr/bin/env python3
"""Measures how the show's pictures look in the show, from frames that demo3-capture dumps.

Usage: picture_goals.py RUN_DIR   (the directory with demo3-capture, the module and the pictures)

Prints one line per goal and exits 1 if any is missed:
- water: over frames spread through positions 5 to 11, the share of inner pixels, not in deep
  shadow, whose hue differs from the same pixel on still water, and the share clamped to 30 or 230;
- the water palette's entry 15 (the stars of position 12 use it) is bright;
- the logo of positions 18 and 19 cycles its colours instead of strobing.

Colours are compared in CIELAB (D65), from the palette's 6-bit components widened as the screen
shows them. A hue change is CIE Delta H*ab above 10: the part of the colour difference that is hue
alone, weighted by chroma, so that a pixel getting lighter or darker along a ramp, or a grey taking
a slight tint, counts little while sand turning blue or a fish turning green counts fully; 10 is
about four just-noticeable differences, where a neighbour reads as another colour, not another
shade. Deep shadow is L* below 25 in the shaded frame, where a tint does not read as a hue.
"""
import math
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

WIDTH, HEIGHT = 320, 200
SEED = 1
HUE_CHANGE = 10.0
DEEP_SHADOW_L = 25.0
WATER_POSITIONS = range(5, 12)
WATER_FRAMES_PER_POSITION = 3
MAX_HUE_CHANGED = 0.05
MAX_CLAMPED = 0.06
CLAMPS = (30, 230)
MIN_STAR_LUMINANCE = 0.6
LOGO_POSITION = 18
LOGO_CYCLE = 16  # frames: the logo's values are multiples of 16 added once a frame
LOGO_STROBE = 25.0
MAX_STROBE_PAIRS = LOGO_CYCLE // 8
# The logo drawn at positions 18 and 19, as its rectangle on the sheet and its place on the screen.
LOGO_SHEET_X, LOGO_SHEET_Y, LOGO_WIDTH, LOGO_HEIGHT = 1, 110, 241, 25
LOGO_X, LOGO_Y = 2, 2


def widen(c):
    return (c << 2) | (c >> 4)


def linear(c8):
    c = c8 / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb8):
    r, g, b = (linear(c) for c in rgb8)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def lab(rgb8):
    r, g, b = (linear(c) for c in rgb8)
    xyz = (
        (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047,
        0.2126 * r + 0.7152 * g + 0.0722 * b,
        (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883,
    )
    fx, fy, fz = (t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116 for t in xyz)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def delta_e76(p, q):
    return math.dist(p, q)


def delta_h(p, q):
    """CIE Delta H*ab: what is left of the difference once lightness and chroma are taken out."""
    c1, c2 = math.hypot(p[1], p[2]), math.hypot(q[1], q[2])
    squared = (p[1] - q[1]) ** 2 + (p[2] - q[2]) ** 2 - (c1 - c2) ** 2
    return math.sqrt(max(0.0, squared))


def lab_palette(pal6):
    return [lab(tuple(widen(c) for c in pal6[3 * i:3 * i + 3])) for i in range(256)]


def read_pcx(path):
    """Pixels (320 wide, run-length coded) and the 8-bit palette of a 256-colour PCX file."""
    data = open(path, "rb").read()
    height = data[10] + 256 * data[11] + 1
    pixels, i = bytearray(), 128
    while len(pixels) < WIDTH * height:
        b = data[i]
        i += 1
        if b >= 0xC0:
            pixels += bytes([data[i]]) * (b & 0x3F)
            i += 1
        else:
            pixels.append(b)
    return pixels[:WIDTH * height], data[-768:]


def presents_by_position(run_dir, work):
    """The frame numbers (counted by present, from 1) of each order position."""
    trace = os.path.join(work, "trace.txt")
    subprocess.run(["./demo3-capture", "--seed", str(SEED), "--trace", trace], cwd=run_dir, check=True,
                   stdout=subprocess.DEVNULL)
    frames, position, count = {}, None, 0
    for line in open(trace):
        word = line.split()
        if word[0] == "poll":
            position = int(word[1])
        elif word[0] == "present":
            count += 1
            frames.setdefault(position, []).append(count)
    return frames


def dump_frames(run_dir, work, numbers):
    def dump(k):
        subprocess.run(["./demo3-capture", "--seed", str(SEED), "--frames", str(k), "--dump-frame", str(k),
                        "--dump-dir", work], cwd=run_dir, check=True, stdout=subprocess.DEVNULL)
        stem = os.path.join(work, f"frame-{k}")
        return k, (open(stem + ".raw", "rb").read(), open(stem + ".pal", "rb").read())

    with ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "4"))) as pool:
        return dict(pool.map(dump, sorted(set(numbers))))


def inner_pixels():
    return [y * WIDTH + x for y in range(1, HEIGHT - 1) for x in range(1, WIDTH - 1)]


def water_goals(still, frames):
    still_pixels, still_lab = still[0], lab_palette(still[1])
    inner = inner_pixels()
    lit = changed = clamped = total = 0
    for pixels, pal in frames:
        colours = lab_palette(pal)
        for i in inner:
            v = pixels[i]
            total += 1
            if v in CLAMPS and still_pixels[i] not in CLAMPS:
                clamped += 1
            shaded = colours[v]
            if shaded[0] < DEEP_SHADOW_L:
                continue
            lit += 1
            if delta_h(shaded, still_lab[still_pixels[i]]) > HUE_CHANGE:
                changed += 1
    return changed / lit, lit / total, clamped / total


def logo_strobe_pairs(run_dir, frames):
    sheet, _ = read_pcx(os.path.join(run_dir, "KIVI.PCX"))
    logo = [(LOGO_Y + j) * WIDTH + LOGO_X + i for j in range(LOGO_HEIGHT) for i in range(LOGO_WIDTH)
            if sheet[(LOGO_SHEET_Y + j) * WIDTH + LOGO_SHEET_X + i] != 0]
    means = []
    for (a, pal_a), (b, pal_b) in zip(frames, frames[1:]):
        lab_a, lab_b = lab_palette(pal_a), lab_palette(pal_b)
        means.append(sum(delta_e76(lab_a[a[i]], lab_b[b[i]]) for i in logo) / len(logo))
    return means


def spread(numbers, count):
    """`count` frames spread evenly through a stretch, away from its ends."""
    return [numbers[(2 * k + 1) * len(numbers) // (2 * count)] for k in range(count)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2])
    run_dir = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        by_position = presents_by_position(run_dir, work)
        still = by_position[3][0]  # the first water frame: the heights are still all 0
        water = [k for p in WATER_POSITIONS for k in spread(by_position[p], WATER_FRAMES_PER_POSITION)]
        logo_start = spread(by_position[LOGO_POSITION], 1)[0]
        logo = list(range(logo_start, logo_start + LOGO_CYCLE + 1))
        dumped = dump_frames(run_dir, work, [still] + water + logo)

    hue_changed, lit, clamped = water_goals(dumped[still], [dumped[k] for k in water])
    _, water_pal = read_pcx(os.path.join(run_dir, "ERROR.PCX"))
    star = luminance(water_pal[45:48])
    means = logo_strobe_pairs(run_dir, [dumped[k] for k in logo])
    strobes = sum(m > LOGO_STROBE for m in means)

    goals = [
        (f"water: {hue_changed:.1%} of the lit inner pixels change hue (Delta H*ab > {HUE_CHANGE:g}; "
         f"{lit:.1%} of the pixels lit, L* >= {DEEP_SHADOW_L:g})", hue_changed <= MAX_HUE_CHANGED,
         f"at most {MAX_HUE_CHANGED:.0%}"),
        (f"water: {clamped:.1%} of the inner pixels clamped to 30 or 230", clamped <= MAX_CLAMPED,
         f"at most {MAX_CLAMPED:.0%}"),
        (f"ERROR.PCX entry 15: relative luminance {star:.2f}", star >= MIN_STAR_LUMINANCE,
         f"at least {MIN_STAR_LUMINANCE:g}"),
        (f"logo at position {LOGO_POSITION}: {strobes} of {len(means)} frame pairs above CIE76 {LOGO_STROBE:g} "
         f"(means {min(means):.0f}..{max(means):.0f})", strobes <= MAX_STROBE_PAIRS,
         f"at most {MAX_STROBE_PAIRS}"),
    ]
    for text, met, goal in goals:
        print(f"{'ok  ' if met else 'MISS'} {text}; goal {goal}")
    sys.exit(0 if all(met for _, met, _ in goals) else 1)


if __name__ == "__main__":
    main()
