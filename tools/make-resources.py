#!/usr/bin/env python3
"""Regenerates the launcher's embedded resources in resources/.

  background.bmp   768 x 480 moor at night, darkened for the labels over it:
                   8 bits a pixel with a 256-colour palette, uncompressed
  icon-<n>.png     the program icon, drawn separately at 16, 32, 48, 64, 128
  mywave.bin       the start-up sound "MyWave": a single byte of value 0

The build embeds the files kept in resources/ and never runs this script; run
it by hand after changing a picture here, then look at the results. Only the
Python 3 standard library is used, and the output depends on nothing but this
file, so running it twice gives the same bytes.

The background is drawn in full colour, then given a palette of its own (median
cut) and reduced to it with Floyd-Steinberg error diffusion, so that the sky's
gradients do not band. The window draws it straight from that palette.

Brightness is Rec. 601 luma, (0.299 R + 0.587 G + 0.114 B) / 255, averaged
over all pixels. The label areas are held dark enough that lime, the dimmer of
the two label colours, keeps a contrast ratio of at least 4.5 everywhere.

Usage: tools/make-resources.py [output-folder]
"""

import math
import os
import random
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# PNG writing

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_row(row, prev, bpp):
    """Returns the filter type and filtered bytes that should compress best,
    chosen by the usual smallest-sum-of-absolute-differences rule."""
    n = len(row)
    candidates = [(0, row)]
    candidates.append(
        (1, bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 255
                  for i in range(n))))
    candidates.append((2, bytes((row[i] - prev[i]) & 255 for i in range(n))))
    candidates.append(
        (3, bytes((row[i] - (((row[i - bpp] if i >= bpp else 0) + prev[i]) >> 1))
                  & 255 for i in range(n))))
    candidates.append(
        (4, bytes((row[i] - _paeth(row[i - bpp] if i >= bpp else 0, prev[i],
                                   prev[i - bpp] if i >= bpp else 0)) & 255
                  for i in range(n))))

    def cost(data):
        return sum(b if b < 128 else 256 - b for b in data)

    return min(candidates, key=lambda c: cost(c[1]))


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(
        ">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, channels, pixels):
    """pixels: width * height * channels bytes, rows top to bottom. Writes
    8-bit RGB (3 channels) or RGBA (4) with no ancillary chunks."""
    colour_type = {3: 2, 4: 6}[channels]
    stride = width * channels
    raw = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = bytes(pixels[y * stride:(y + 1) * stride])
        kind, data = _filter_row(row, prev, channels)
        raw.append(kind)
        raw += data
        prev = row
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (PNG_SIGNATURE + _chunk(b"IHDR", ihdr) +
            _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# 8-bit BMP writing and colour reduction


def encode_bmp8(width, height, palette, indices):
    """An uncompressed 8-bit BMP (BITMAPINFOHEADER, 256-entry palette):
    indices are width * height palette indices, rows top to bottom; the file
    stores them bottom-up, each row padded to a multiple of 4 bytes."""
    assert len(palette) == 256
    stride = (width + 3) & ~3
    offset = 14 + 40 + 256 * 4
    size = offset + stride * height
    header = struct.pack("<2sIHHI", b"BM", size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0,
                       stride * height, 2835, 2835, 256, 256)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    rows = bytearray()
    padding = bytes(stride - width)
    for y in range(height - 1, -1, -1):
        rows += bytes(indices[y * width:(y + 1) * width]) + padding
    return header + info + colours + bytes(rows)


def median_cut_palette(pixels, size=256):
    """A palette of `size` colours for RGB pixels: the colour box with the
    largest squared error is split at its weighted median along its widest
    axis until there are `size` boxes; each gives its mean colour."""
    counts = {}
    for i in range(0, len(pixels), 3):
        key = (pixels[i], pixels[i + 1], pixels[i + 2])
        counts[key] = counts.get(key, 0) + 1

    def stats(box):
        n = sum(counts[c] for c in box)
        means = [sum(c[k] * counts[c] for c in box) / n for k in range(3)]
        spreads = [sum((c[k] - means[k]) ** 2 * counts[c] for c in box)
                   for k in range(3)]
        return n, means, spreads

    boxes = [sorted(counts)]
    info = [stats(boxes[0])]
    while len(boxes) < size:
        splittable = [i for i, b in enumerate(boxes) if len(b) > 1]
        if not splittable:
            break
        i = max(splittable, key=lambda j: (sum(info[j][2]), -j))
        box, (n, _, spreads) = boxes[i], info[i]
        axis = max(range(3), key=lambda k: (spreads[k], -k))
        box.sort(key=lambda c: (c[axis], c))
        seen, cut = 0, 1
        for j, c in enumerate(box):
            seen += counts[c]
            if seen * 2 >= n:
                cut = min(max(j + 1, 1), len(box) - 1)
                break
        boxes[i:i + 1] = [box[:cut], box[cut:]]
        info[i:i + 1] = [stats(box[:cut]), stats(box[cut:])]
    palette = sorted({tuple(int(round(m)) for m in means) for _, means, _ in info},
                     key=lambda c: (luma(*c), c))
    while len(palette) < size:
        palette.append((0, 0, 0))
    return palette


def dither_to_palette(width, height, pixels, palette, restricted, allowed):
    """Floyd-Steinberg error diffusion, serpentine, onto `palette`; returns
    the palette index of each pixel, rows top to bottom. Where
    restricted(x, y) holds, only the palette entries for which allowed(colour)
    holds are used (the error still spreads on)."""
    work = [float(v) for v in pixels]
    nearest_cache = {}
    everything = range(len(palette))
    permitted = [i for i in everything if allowed(palette[i])]

    def nearest(r, g, b, only_permitted):
        key = (r, g, b, only_permitted)
        hit = nearest_cache.get(key)
        if hit is None:
            choices = permitted if only_permitted else everything
            hit = min(choices, key=lambda i: (
                (palette[i][0] - r) ** 2 * 3 + (palette[i][1] - g) ** 2 * 4 +
                (palette[i][2] - b) ** 2 * 2, i))
            nearest_cache[key] = hit
        return hit

    out = bytearray(width * height)
    for y in range(height):
        forward = y % 2 == 0
        xs = range(width) if forward else range(width - 1, -1, -1)
        step = 1 if forward else -1
        for x in xs:
            i = y * width + x
            old = [work[3 * i + k] for k in range(3)]
            index = nearest(*(int(clamp(round(v), 0, 255)) for v in old),
                            restricted(x, y))
            out[i] = index
            err = [old[k] - palette[index][k] for k in range(3)]
            for dx, dy, weight in ((step, 0, 7), (-step, 1, 3), (0, 1, 5),
                                   (step, 1, 1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < width and ny < height:
                    j = 3 * (ny * width + nx)
                    for k in range(3):
                        work[j + k] += err[k] * weight / 16
    return out


def palette_pixels(palette, indices):
    return bytes(v for i in indices for v in palette[i])


# ---------------------------------------------------------------------------
# Small helpers


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def gradient(stops, x):
    """stops: [(position, colour)], positions ascending."""
    if x <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if x <= p1:
            return mix(c0, c1, (x - p0) / (p1 - p0))
    return stops[-1][1]


def luma(r, g, b):
    return 0.299 * r + 0.587 * g + 0.114 * b


def _linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def relative_luminance(r, g, b):
    return 0.2126 * _linear(r) + 0.7152 * _linear(g) + 0.0722 * _linear(b)


def contrast(l1, l2):
    hi, lo = max(l1, l2), min(l1, l2)
    return (hi + 0.05) / (lo + 0.05)


# ---------------------------------------------------------------------------
# Background

BG_W, BG_H = 768, 480

# Where the window draws text straight onto the picture: the heading row, the
# "Keyboard"/"Controller" headings, the key-name column and the controller
# "Button <n>" column, and the bottom row of buttons. Nothing busy goes here.
TEXT_AREAS = [
    (0, 0, 768, 31),  # top strip with the two headings
    (0, 56, 338, 86),  # "Keyboard" heading
    (428, 56, 768, 86),  # "Controller" heading
    (172, 86, 344, 436),  # key names (the usual ones; a few run longer)
    (500, 86, 620, 436),  # "Button" and its number
    (0, 430, 768, 480),  # bottom row
]

# The contrast that lime text keeps against any pixel under a label, with a
# hair to spare over the usual 4.5 for normal text.
MIN_LIME_CONTRAST = 4.505

MOON_X, MOON_Y, MOON_R = 428.0, 176.0, 31.0


def in_text_area(x, y, margin=0):
    return any(x0 - margin <= x < x1 + margin and y0 - margin <= y < y1 + margin
               for x0, y0, x1, y1 in TEXT_AREAS)


def far_ridge(x):
    return (292 + 13 * math.sin(x / 97.0 + 0.4) + 8 * math.sin(x / 41.0 + 1.3)
            + 4 * math.sin(x / 17.0 + 0.2))


def mid_ridge(x):
    hill = 52 * math.exp(-((x - 416) / 85.0) ** 2)
    return (348 + 14 * math.sin(x / 130.0 + 2.0) + 7 * math.sin(x / 53.0 + 0.7)
            + 2.5 * math.sin(x / 13.0) - hill)


def near_ridge(x):
    return (396 + 11 * math.sin(x / 88.0 + 0.3) + 6 * math.sin(x / 31.0 + 2.2)
            + 1.5 * math.sin(x / 7.0 + 1.0))


TOWER_X = 416.0  # centre line of the keep
TOWER_BASE = mid_ridge(TOWER_X) + 8
TOWER_TOP = 196.0  # top of the battlements, against the moon


def in_tower(x, y):
    """A ruined keep: a tapering body under a corbelled parapet with merlons,
    its left corner broken away, and a round stair turret with a pointed
    roof on its right."""
    if y > TOWER_BASE:
        return False
    dx = x - TOWER_X
    # the stair turret and its roof
    turret_x, turret_half, turret_top = TOWER_X + 22.0, 5.0, TOWER_TOP + 26
    tdx = abs(x - turret_x)
    if tdx <= turret_half and y >= turret_top:
        return True
    roof_half, roof_apex = turret_half + 2.0, turret_top - 18
    if tdx <= roof_half and roof_apex + 18 * tdx / roof_half <= y < turret_top:
        return True
    if y < TOWER_TOP:
        return False
    # the broken corner: a ragged notch out of the parapet's left end
    if dx < -6 and y < TOWER_TOP + 9 + 0.7 * (dx + 6) + 1.0 * math.sin(dx * 1.7):
        return False
    if y < TOWER_TOP + 5:  # merlons
        return (dx + 17.0) % 7.0 < 4.5 and abs(dx) <= 17.0
    if y < TOWER_TOP + 10:  # the parapet, standing out from the wall
        return abs(dx) <= 17.0
    if y < TOWER_TOP + 12:  # corbels
        return abs(dx) <= 15.0 + 2.0 * (TOWER_TOP + 12 - y) / 2
    t = (y - TOWER_TOP) / (TOWER_BASE - TOWER_TOP)
    half = 15.0 + 4.0 * t  # wider at the foot
    if y > TOWER_BASE - 10:  # a plinth
        half += 2.0
    return abs(dx) <= half


def in_tower_window(x, y):
    for wx, wy in ((TOWER_X + 3.0, 228.0), (TOWER_X - 6.0, 262.0)):
        if abs(x - wx) <= 2.0 and wy - 2.0 <= y <= wy + 6:
            if y >= wy or (x - wx) ** 2 + (y - wy) ** 2 <= 4.0:
                return True
    return False


def make_stars():
    rng = random.Random(1811)
    stars = []
    while len(stars) < 120:
        x = rng.uniform(0, BG_W)
        y = rng.uniform(30, 300)
        if y > far_ridge(x) - 6 or in_text_area(x, y, margin=4):
            continue
        if math.hypot(x - MOON_X, y - MOON_Y) < MOON_R + 26:
            continue
        size = rng.random() ** 3  # mostly faint, a few bright
        stars.append((x, y, 0.25 + 0.75 * size, size > 0.55))
    return stars


def sky_colour(x, y):
    base = gradient([
        (0, (30, 36, 68)),
        (45, (54, 60, 98)),
        (130, (76, 82, 120)),
        (230, (86, 90, 128)),
        (300, (96, 90, 130)),
    ], y)
    # moon glow: a wide soft halo and a tighter bright one
    # (squeezed sideways so that it stays clear of the label columns)
    d = math.hypot((x - MOON_X) * 1.25, y - MOON_Y)
    glow = 0.22 * math.exp(-max(d - MOON_R, 0) / 45.0) + 0.5 * math.exp(
        -max(d - MOON_R, 0) / 12.0)
    # keep the glow off the heading rows
    glow *= smoothstep(20, 75, y)
    halo = (96, 104, 140)
    return tuple(c + h * glow for c, h in zip(base, halo))


def moon_colour(x, y):
    d = math.hypot(x - MOON_X, y - MOON_Y) / MOON_R
    limb = 0.82 + 0.18 * math.sqrt(max(0.0, 1 - d * d))
    colour = [236 * limb, 232 * limb, 212 * limb]
    for mx, my, mr, k in ((-11, -8, 12, 0.86), (9, 6, 9, 0.88),
                          (-2, 14, 7, 0.9), (13, -13, 5, 0.9)):
        md = math.hypot(x - MOON_X - mx, y - MOON_Y - my)
        f = 1 - (1 - k) * smoothstep(mr, mr * 0.55, md)
        colour = [c * f for c in colour]
    return tuple(colour)


def rim_light(x, depth):
    """How much moonlight a ridge catches `depth` pixels below its line;
    strongest straight under the moon."""
    if depth < 0 or depth > 4:
        return 0.0
    return 0.45 * (1 - depth / 4) * math.exp(-((x - MOON_X) / 75.0) ** 2)


def render_background():
    w, h = BG_W, BG_H
    px = [None] * (w * h)
    stars = make_stars()
    star_map = {}
    for sx, sy, brightness, big in stars:
        ix, iy = int(sx), int(sy)
        star_map[(ix, iy)] = star_map.get((ix, iy), 0) + brightness
        if big:
            for nx, ny in ((ix - 1, iy), (ix + 1, iy), (ix, iy - 1), (ix, iy + 1)):
                star_map[(nx, ny)] = star_map.get((nx, ny), 0) + brightness * 0.3

    far_top, far_bottom = (86, 84, 118), (78, 76, 110)
    mid_top, mid_bottom = (74, 70, 102), (64, 60, 92)
    near_top, near_bottom = (62, 56, 84), (44, 40, 62)
    mist = (104, 104, 136)
    rim = (128, 128, 160)  # moonlight catching the ridge lines
    tower = (13, 13, 26)
    window_light = (255, 196, 110)

    for y in range(h):
        for x in range(w):
            cx, cy = x + 0.5, y + 0.5
            c = sky_colour(cx, cy)
            s = star_map.get((x, y))
            if s:
                c = mix(c, (236, 240, 255), clamp(s))
            # moon
            d = math.hypot(cx - MOON_X, cy - MOON_Y)
            cov = clamp(MOON_R - d + 0.5)
            if cov > 0:
                c = mix(c, moon_colour(cx, cy), cov)
            # far hills, lit a little by the moon from above
            r = far_ridge(cx)
            cov = clamp(cy - r + 0.5)
            if cov > 0:
                ground = mix(far_top, far_bottom, clamp((cy - r) / 60))
                ground = mix(ground, rim, rim_light(cx, cy - r))
                c = mix(c, ground, cov)
            # a band of mist lying in the valley before the far hills
            m = math.exp(-((cy - 322) / 20.0) ** 2) * (
                0.32 + 0.12 * math.sin(cx / 61.0 + 0.8))
            if m > 0.004:
                c = mix(c, mist, m)
            # the mid hill with the tower
            r = mid_ridge(cx)
            cov = clamp(cy - r + 0.5)
            if cov > 0:
                ground = mix(mid_top, mid_bottom, clamp((cy - r) / 70))
                ground = mix(ground, rim, rim_light(cx, cy - r))
                c = mix(c, ground, cov)
            # near moor
            r = near_ridge(cx)
            cov = clamp(cy - r + 0.5)
            if cov > 0:
                c = mix(c, mix(near_top, near_bottom, clamp((cy - r) / 60)), cov)
            px[y * w + x] = c

    # the tower, supersampled 4 x 4 inside its box
    x0, x1 = int(TOWER_X - 24), int(TOWER_X + 36)
    y0, y1 = int(TOWER_TOP) - 4, int(TOWER_BASE) + 2
    for y in range(y0, y1):
        for x in range(x0, x1):
            hits = win = 0
            for sy in range(4):
                for sx in range(4):
                    fx, fy = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    if in_tower(fx, fy) and fy < near_ridge(fx) + 1:
                        hits += 1
                        if in_tower_window(fx, fy):
                            win += 1
            if hits:
                c = mix(px[y * w + x], tower, hits / 16)
                px[y * w + x] = mix(c, window_light, win / 16)

    # heather tufts along the near ridge, outside the text columns
    rng = random.Random(1847)
    for _ in range(140):
        x = rng.uniform(0, w)
        base = near_ridge(x)
        if in_text_area(x, base - 6, margin=2):
            continue
        height = rng.uniform(2.0, 6.0)
        lean = rng.uniform(-1.5, 1.5)
        for step in range(int(height * 3)):
            t = step / (height * 3)
            fx, fy = x + lean * t, base + 1 - height * t
            ix, iy = int(fx), int(fy)
            if 0 <= ix < w and 0 <= iy < h:
                px[iy * w + ix] = mix(px[iy * w + ix], near_top, 0.85)

    out = bytearray(w * h * 3)
    for i, (r, g, b) in enumerate(px):
        out[3 * i] = int(clamp(round(r), 0, 255))
        out[3 * i + 1] = int(clamp(round(g), 0, 255))
        out[3 * i + 2] = int(clamp(round(b), 0, 255))
    return out


def background_report(pixels):
    total = 0.0
    worst_lime = worst_white = 99.0
    lime = relative_luminance(0, 255, 0)
    white = relative_luminance(255, 255, 255)
    for y in range(BG_H):
        for x in range(BG_W):
            i = 3 * (y * BG_W + x)
            r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
            total += luma(r, g, b)
            if in_text_area(x, y):
                lum = relative_luminance(r, g, b)
                worst_lime = min(worst_lime, contrast(lime, lum))
                worst_white = min(worst_white, contrast(white, lum))
    return total / (BG_W * BG_H) / 255.0, worst_lime, worst_white


# ---------------------------------------------------------------------------
# Icon: a white quill laid across a full moon. Coordinates are in the unit
# square; each size is rasterised on its own, with outline widths and the
# amount of detail chosen for that size.

NIB = (0.14, 0.88)
TIP = (0.89, 0.11)


def quill_frame(u, v):
    """Position along the quill (0 at the nib, 1 at the tip) and the signed
    distance from its gently bowed shaft."""
    dx, dy = TIP[0] - NIB[0], TIP[1] - NIB[1]
    length = math.hypot(dx, dy)
    ax, ay = dx / length, dy / length
    px, py = u - NIB[0], v - NIB[1]
    t = (px * ax + py * ay) / length
    s = px * -ay + py * ax
    s -= 0.045 * math.sin(math.pi * clamp(t))
    return t, s, length


def vane_halfwidths(t):
    if t < 0.27 or t > 1.0:
        return None
    k = (t - 0.27) / 0.73
    shape = (k ** 0.55) * ((1 - k) ** 0.8) / 0.52
    return 0.125 * shape, 0.085 * shape  # right (lower) side, left side


def quill_sample(u, v, size, grow):
    """What part of the quill (grown by `grow` for the outline) is at (u, v):
    None, 'nib', 'shaft', 'barb-gap' or ('vane', side, depth)."""
    t, s, length = quill_frame(u, v)
    shaft = max(0.016, 0.7 / size)
    # stem and nib
    if -grow / length <= t < 0.3:
        if t < 0:
            width = 0.0
        elif t < 0.1:
            width = 0.028 * t / 0.1
        else:
            width = 0.028
        if abs(s) <= width + grow:
            return "nib" if t < 0.085 else "shaft"
    widths = vane_halfwidths(t)
    if widths is None:
        if 1.0 <= t <= 1.0 + grow / length and abs(s) <= grow:
            return "shaft"
        return None
    right, left = widths
    if -(left + grow) <= s <= right + grow:
        if abs(s) <= shaft / 2 and t < 0.96:
            return "shaft"
        if size >= 32 and grow == 0:
            # notches where the barbs part, slanted toward the tip
            for k in (0.47, 0.63, 0.79) if size >= 48 else (0.6,):
                along = (t - k) * length + 0.9 * abs(s)
                gap = max(0.012, 0.55 / size)
                outer = abs(s) > 0.35 * (right if s > 0 else left)
                if outer and abs(along) < gap and (s > 0 or size >= 64):
                    return "barb-gap"
        side = 1 if s > 0 else -1
        depth = abs(s) / max(right if s > 0 else left, 1e-6)
        return ("vane", side, depth, t)
    return None


MOON_C, MOON_RAD = (0.55, 0.45), 0.385


def icon_sample(u, v, size):
    """RGBA (0-255, straight alpha) of one sample of the icon."""
    # about a pixel wide, a little less at the smallest size where a full
    # pixel of outline would swallow the white vane
    outline_w = max((0.7 if size <= 16 else 1.0) / size, 0.022)
    # quill on top: outline first, then the feather itself
    q = quill_sample(u, v, size, 0.0)
    if q is not None and q != "barb-gap":
        if q == "nib":
            return (28, 30, 52, 255)
        if q == "shaft":
            return (196, 188, 168, 255)
        _, side, depth, t = q
        light = (252, 252, 255) if side > 0 else (222, 228, 242)
        edge = (200, 208, 230) if side > 0 else (182, 192, 220)
        c = mix(light, edge, clamp(depth) ** 2)
        c = mix(c, (210, 220, 245), 0.35 * smoothstep(0.75, 1.0, t))
        return (*c, 255)
    if quill_sample(u, v, size, outline_w) is not None:
        return (24, 28, 58, 255)
    # the moon disc
    d = math.hypot(u - MOON_C[0], v - MOON_C[1])
    ring = max(1.0 / size, 0.018)
    if d <= MOON_RAD:
        if d > MOON_RAD - ring:
            return (170, 128, 48, 255)
        k = d / MOON_RAD
        c = mix((255, 244, 190), (236, 196, 96), k ** 1.6)
        if size >= 32:
            craters = [(-0.14, -0.12, 0.085), (0.12, 0.09, 0.06),
                       (0.16, -0.16, 0.04)]
            if size >= 64:
                craters += [(-0.05, 0.2, 0.035), (0.24, 0.02, 0.025)]
            for cx, cy, cr in craters:
                if math.hypot(u - MOON_C[0] - cx, v - MOON_C[1] - cy) < cr:
                    c = mix(c, (206, 160, 70), 0.45)
                    break
        return (*c, 255)
    return (0, 0, 0, 0)


def render_icon(size):
    ss = 8 if size <= 32 else 4
    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    u = (x + (sx + 0.5) / ss) / size
                    v = (y + (sy + 0.5) / ss) / size
                    r, g, b, a = icon_sample(u, v, size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            i = 4 * (y * size + x)
            alpha = acc[3] / (ss * ss)
            if acc[3] > 0:
                out[i:i + 3] = bytes(int(round(acc[k] / acc[3])) for k in range(3))
            out[i + 3] = int(round(alpha))
    return out


ICON_SIZES = (16, 32, 48, 64, 128)

# ---------------------------------------------------------------------------


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    print(f"  {os.path.relpath(path)}  {len(data)} bytes")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources")
    os.makedirs(out_dir, exist_ok=True)

    full_colour = render_background()
    palette = median_cut_palette(full_colour)
    # Dithering scatters lighter pixels among darker ones; under the labels
    # only colours dark enough for lime are used.
    lime = relative_luminance(0, 255, 0)
    indices = dither_to_palette(
        BG_W, BG_H, full_colour, palette, in_text_area,
        lambda c: contrast(lime, relative_luminance(*c)) >= MIN_LIME_CONTRAST)
    write(os.path.join(out_dir, "background.bmp"),
          encode_bmp8(BG_W, BG_H, palette, indices))
    mean, lime_c, white_c = background_report(palette_pixels(palette, indices))
    print(f"  mean brightness {mean * 100:.1f} % (Rec. 601 luma); "
          f"lowest contrast in the label areas: lime {lime_c:.1f}, "
          f"white {white_c:.1f}")

    for size in ICON_SIZES:
        write(os.path.join(out_dir, f"icon-{size}.png"),
              encode_png(size, size, 4, render_icon(size)))

    write(os.path.join(out_dir, "mywave.bin"), b"\x00")


if __name__ == "__main__":
    main()
