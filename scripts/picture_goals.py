#!/usr/bin/env python3
"""Measures how the show's pictures look in the show, from frames that demo3-capture dumps.

Usage: picture_goals.py RUN_DIR   (the directory with demo3-capture, the module and the pictures)

Prints one line per goal and exits 1 if any is missed:
- water: over frames spread through positions 5 to 11, the share of inner pixels, not in deep
  shadow, whose hue differs from the same pixel on still water, and the share clamped to 30 or 230;
- the water palette's entry 15 (the stars of position 12 use it) is bright;
- the logo of positions 18 and 19 cycles its colours instead of blinking out or strobing: over
  consecutive frames across the two, how many show the logo's area at the background (over half its
  pixels within CIE76 2.3, one just-noticeable difference, of the earth picture beneath), and how
  many pairs of frames differ by a mean CIE76 above 25 over the logo;
- at positions 16 to 19 the stars that recede to the vanishing point do not pile up into a white
  block there, while at 16 and 17 the moving stars still show elsewhere.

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
LOGO_POSITIONS = (18, 19)
LOGO_FRAMES = 129  # a whole turn of the logo's colours and one frame more, across the two positions
AT_BACKGROUND = 2.3
LOGO_STROBE = 25.0
BLANK_EVERY = 64  # at most one frame in this many shows the logo's area at the background
STROBE_EVERY = 32  # at most one pair of frames in this many strobes
PILE_POSITIONS = range(16, 20)
PILE_FRAMES_PER_POSITION = 6
# The box around the vanishing point where receding stars gather, and how little of it may show them.
PILE_X0, PILE_X1, PILE_Y0, PILE_Y1 = 148, 172, 92, 108
MAX_PILE_LIT = 0.05
MOVING_POSITIONS = (16, 17)
MIN_MOVING_STARS = 50
STAR_WHITE = 15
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


def logo_goals(run_dir, frames):
    """How many frames show the logo's area at the background, and the mean change over it per pair."""
    sheet, _ = read_pcx(os.path.join(run_dir, "KIVI.PCX"))
    earth, _ = read_pcx(os.path.join(run_dir, "EARTH.PCX"))
    logo = [(LOGO_Y + j) * WIDTH + LOGO_X + i for j in range(LOGO_HEIGHT) for i in range(LOGO_WIDTH)
            if sheet[(LOGO_SHEET_Y + j) * WIDTH + LOGO_SHEET_X + i] != 0]
    labs = [lab_palette(pal) for _, pal in frames]
    blank = 0
    for (pixels, _), colours in zip(frames, labs):
        hidden = sum(delta_e76(colours[pixels[i]], colours[earth[i]]) < AT_BACKGROUND for i in logo)
        blank += 2 * hidden > len(logo)
    means = []
    for (a, _), (b, _), lab_a, lab_b in zip(frames, frames[1:], labs, labs[1:]):
        means.append(sum(delta_e76(lab_a[a[i]], lab_b[b[i]]) for i in logo) / len(logo))
    return blank, means


def pile_box(i):
    return PILE_X0 <= i % WIDTH <= PILE_X1 and PILE_Y0 <= i // WIDTH <= PILE_Y1


def star_goals(frames_by_position):
    """The share of the pile's box lit in star white, and the stars a frame outside it while they move."""
    box = [i for i in range(WIDTH * HEIGHT) if pile_box(i)]
    piled = [pixels for p in PILE_POSITIONS for pixels, _ in frames_by_position[p]]
    lit = sum(pixels[i] == STAR_WHITE for pixels in piled for i in box) / (len(box) * len(piled))
    moving = [pixels for p in MOVING_POSITIONS for pixels, _ in frames_by_position[p]]
    outside = sum(sum(v == STAR_WHITE for v in pixels) - sum(pixels[i] == STAR_WHITE for i in box)
                  for pixels in moving) / len(moving)
    return lit, outside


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
        logo_start = by_position[LOGO_POSITIONS[1]][0] - LOGO_FRAMES // 2
        logo = list(range(logo_start, logo_start + LOGO_FRAMES))
        pile = {p: spread(by_position[p], PILE_FRAMES_PER_POSITION) for p in PILE_POSITIONS}
        dumped = dump_frames(run_dir, work, [still] + water + logo + [k for p in pile.values() for k in p])

    hue_changed, lit, clamped = water_goals(dumped[still], [dumped[k] for k in water])
    _, water_pal = read_pcx(os.path.join(run_dir, "ERROR.PCX"))
    star = luminance(water_pal[45:48])
    blank, means = logo_goals(run_dir, [dumped[k] for k in logo])
    strobes = sum(m > LOGO_STROBE for m in means)
    pile_lit, moving_stars = star_goals({p: [dumped[k] for k in ks] for p, ks in pile.items()})

    goals = [
        (f"water: {hue_changed:.1%} of the lit inner pixels change hue (Delta H*ab > {HUE_CHANGE:g}; "
         f"{lit:.1%} of the pixels lit, L* >= {DEEP_SHADOW_L:g})", hue_changed <= MAX_HUE_CHANGED,
         f"at most {MAX_HUE_CHANGED:.0%}"),
        (f"water: {clamped:.1%} of the inner pixels clamped to 30 or 230", clamped <= MAX_CLAMPED,
         f"at most {MAX_CLAMPED:.0%}"),
        (f"ERROR.PCX entry 15: relative luminance {star:.2f}", star >= MIN_STAR_LUMINANCE,
         f"at least {MIN_STAR_LUMINANCE:g}"),
        (f"logo at positions 18 and 19: {blank} of {len(logo)} frames at the background",
         blank <= len(logo) // BLANK_EVERY, f"at most {len(logo) // BLANK_EVERY}, one in {BLANK_EVERY}"),
        (f"logo at positions 18 and 19: {strobes} of {len(means)} frame pairs above CIE76 {LOGO_STROBE:g} "
         f"(means {min(means):.0f}..{max(means):.0f})", strobes <= len(means) // STROBE_EVERY,
         f"at most {len(means) // STROBE_EVERY}, one in {STROBE_EVERY}"),
        (f"stars at positions 16 to 19: {pile_lit:.1%} of the pile's box at the vanishing point lit",
         pile_lit <= MAX_PILE_LIT, f"at most {MAX_PILE_LIT:.0%}"),
        (f"stars at positions 16 and 17: {moving_stars:.0f} lit a frame outside that box",
         moving_stars >= MIN_MOVING_STARS, f"at least {MIN_MOVING_STARS}"),
    ]
    for text, met, goal in goals:
        print(f"{'ok  ' if met else 'MISS'} {text}; goal {goal}")
    sys.exit(0 if all(met for _, met, _ in goals) else 1)


if __name__ == "__main__":
    main()
