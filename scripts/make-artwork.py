#!/usr/bin/env python3
"""Draws Quorvane's artwork: the program icon in the sizes a desktop asks for, the splash picture
and the hand pointer. Everything is drawn here from simple shapes, so the pictures are our own
and can be made again: `python3 scripts/make-artwork.py` from the repository's root rewrites

    app/resources/hicolor/<N>x<N>/apps/org.quorvane.Quorvane.png   the icon (16 to 256 pixels)
    Splash/quorvane-splash.png                                      the splash picture
    HAND-M.CUR                                                      the hand pointer over buttons

Only the Python standard library is used (zlib and struct write the PNG and cursor files). Shapes
are signed distance functions: a pixel's coverage follows from its distance to the shape's edge,
which gives smooth edges at every size without drawing each size by hand.
"""

import math
import os
import struct
import sys
import zlib

ICON_ID = "org.quorvane.Quorvane"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The colours of the artwork: one blue, its darker edge, and light greys.
BLUE = (0x2A, 0x6F, 0xDB)
DARK_BLUE = (0x1B, 0x4A, 0x9A)
INK = (0x22, 0x2A, 0x36)
PAPER = (0xFF, 0xFF, 0xFF)
LINE_GREY = (0xC9, 0xD3, 0xE0)


# --- Canvas and shapes -------------------------------------------------------------------------


class Canvas:
    """Straight-alpha RGBA pixels as floats, painted shape by shape with "over"."""

    def __init__(self, width, height, background=(0, 0, 0, 0.0)):
        self.width = width
        self.height = height
        self.pixels = [list(background) for _ in range(width * height)]

    def paint(self, distance, colour, box=None, alpha=1.0):
        """Paints where distance(x, y) < 0; the edge is one pixel wide and smooth. The optional
        box (x0, y0, x1, y1) bounds the pixels looked at."""
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        for y in range(y0, y1):
            for x in range(x0, x1):
                coverage = min(1.0, max(0.0, 0.5 - distance(x + 0.5, y + 0.5))) * alpha
                if coverage <= 0.0:
                    continue
                pixel = self.pixels[y * self.width + x]
                rgb = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                under = pixel[3] * (1.0 - coverage)
                total = coverage + under
                for channel in range(3):
                    pixel[channel] = (rgb[channel] * coverage + pixel[channel] * under) / total
                pixel[3] = total

    def rgba_bytes(self):
        out = bytearray()
        for r, g, b, a in self.pixels:
            out += bytes((round(r), round(g), round(b), round(a * 255)))
        return bytes(out)


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def distance(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return distance


def segment(ax, ay, bx, by, half_width):
    """A stroke with round ends from a to b."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def distance(x, y):
        t = min(1.0, max(0.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - half_width

    return distance


def arc(cx, cy, radius, start, sweep, half_width):
    """A stroke along a circle from angle `start` over `sweep` degrees (counter-clockwise on the
    screen, 0 pointing right), with round ends."""
    start_rad = math.radians(start)
    sweep_rad = math.radians(sweep)
    ends = [(cx + radius * math.cos(a), cy - radius * math.sin(a))
            for a in (start_rad, start_rad + sweep_rad)]

    def distance(x, y):
        angle = math.atan2(-(y - cy), x - cx)
        offset = (angle - start_rad) % (2 * math.pi)
        if offset <= sweep_rad:
            return abs(math.hypot(x - cx, y - cy) - radius) - half_width
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half_width

    return distance


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def vertical_gradient(top, bottom, y0, y1):
    def colour(_x, y):
        t = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))

    return colour


# --- The "@" and the lettering -----------------------------------------------------------------


def at_sign(cx, cy, size, half_width):
    """A geometric "@" of the given outer radius: a ring, and an open outer circle joined to the
    ring's stem by a small hook."""
    inner = size * 0.42
    stem_x = cx + inner
    hook_radius = (size - inner) / 2
    return union(
        arc(cx, cy, inner, 0, 360, half_width),
        segment(stem_x, cy - inner, stem_x, cy, half_width),
        arc(stem_x + hook_radius, cy, hook_radius, 180, 180, half_width),
        arc(cx, cy, size, 0, 315, half_width),
    )


# A small stroke alphabet for the product name: per letter its strokes in units of the capital
# height (y up from the baseline) and its advance. "seg": x0 y0 x1 y1; "arc": cx cy r start sweep.
GLYPHS = {
    "Q": (1.02, [("arc", 0.46, 0.5, 0.46, 0, 360), ("seg", 0.6, 0.2, 0.9, -0.08)]),
    "u": (0.74, [("seg", 0, 0.62, 0, 0.26), ("arc", 0.26, 0.26, 0.26, 180, 180),
                 ("seg", 0.52, 0.62, 0.52, 0)]),
    "o": (0.76, [("arc", 0.31, 0.31, 0.31, 0, 360)]),
    "r": (0.5, [("seg", 0, 0.62, 0, 0), ("arc", 0.3, 0.32, 0.3, 90, 90)]),
    "v": (0.66, [("seg", 0, 0.62, 0.27, 0), ("seg", 0.27, 0, 0.54, 0.62)]),
    "a": (0.78, [("arc", 0.29, 0.31, 0.29, 0, 360), ("seg", 0.58, 0.62, 0.58, 0)]),
    "n": (0.74, [("seg", 0, 0.62, 0, 0), ("arc", 0.26, 0.36, 0.26, 0, 180),
                 ("seg", 0.52, 0.36, 0.52, 0)]),
    "e": (0.7, [("seg", 0.02, 0.31, 0.6, 0.31), ("arc", 0.31, 0.31, 0.29, 0, 320)]),
}


def lettering(canvas, text, left, baseline, cap_height, colour):
    half_width = cap_height * 0.055
    x = left
    for letter in text:
        advance, strokes = GLYPHS[letter]
        shapes = []
        for kind, *values in strokes:
            if kind == "seg":
                x0, y0, x1, y1 = values
                shapes.append(segment(x + x0 * cap_height, baseline - y0 * cap_height,
                                      x + x1 * cap_height, baseline - y1 * cap_height, half_width))
            else:
                cx, cy, r, start, sweep = values
                shapes.append(arc(x + cx * cap_height, baseline - cy * cap_height, r * cap_height,
                                  start, sweep, half_width))
        box = (x - cap_height * 0.2, baseline - cap_height * 1.2,
               x + advance * cap_height + cap_height * 0.2, baseline + cap_height * 0.3)
        canvas.paint(union(*shapes), colour, box)
        x += advance * cap_height


def lettering_width(text, cap_height):
    return sum(GLYPHS[letter][0] for letter in text) * cap_height - 0.24 * cap_height


# --- The pictures ------------------------------------------------------------------------------


def draw_icon(canvas, left, top, size):
    """A presentation slide on a stand-less card: a white slide with a blue title band, and a big
    blue "@" on it. Drawn in a square of `size` pixels at (left, top)."""
    s = size / 256.0

    def at(x, y):
        return left + x * s, top + y * s

    x0, y0 = at(14, 34)
    x1, y1 = at(242, 222)
    shadow_offset = max(1.0, 5 * s)
    canvas.paint(rounded_rect(x0, y0 + shadow_offset, x1, y1 + shadow_offset, 22 * s),
                 (0, 0, 0), alpha=0.22)
    canvas.paint(rounded_rect(x0, y0, x1, y1, 22 * s), DARK_BLUE)
    edge = max(1.0, 6 * s)
    canvas.paint(rounded_rect(x0 + edge, y0 + edge, x1 - edge, y1 - edge, 17 * s), PAPER)
    # The title band is the top of the white slide, in blue.
    slide = rounded_rect(x0 + edge, y0 + edge, x1 - edge, y1 - edge, 17 * s)
    band_bottom = at(0, 76)[1]
    canvas.paint(lambda x, y: max(slide(x, y), y - band_bottom),
                 vertical_gradient((0x4C, 0x8B, 0xEE), BLUE, y0, band_bottom))
    if size >= 32:
        # Two grey text lines beside the "@" make it read as a slide at the larger sizes.
        for row in (108, 132):
            bx0, by = at(36, row)
            bx1, _ = at(70, row)
            canvas.paint(segment(bx0, by, bx1, by, 4 * s), LINE_GREY)
    if size >= 32:
        cx, cy = at(148, 146)
        radius, half_width = 52 * s, 8.5 * s
    else:
        # Too small for the text lines: the "@" fills the slide, drawn with a hairline.
        cx, cy = at(128, 150)
        radius, half_width = 66 * s, 0.62
    canvas.paint(at_sign(cx, cy, radius, half_width),
                 vertical_gradient(BLUE, DARK_BLUE, cy - radius, cy + radius))


def make_icon(size):
    canvas = Canvas(size, size)
    draw_icon(canvas, 0, 0, size)
    return canvas


def make_splash():
    """300 by 200 on white: the icon, the name under it and a thin blue rule."""
    width, height = 300, 200
    canvas = Canvas(width, height, (255, 255, 255, 1.0))
    icon_size = 96
    draw_icon(canvas, (width - icon_size) / 2, 14, icon_size)
    cap_height = 34
    name = "Quorvane"
    text_width = lettering_width(name, cap_height)
    lettering(canvas, name, (width - text_width) / 2, 158, cap_height, INK)
    canvas.paint(segment(70, 178, 230, 178, 1.0), BLUE)
    return canvas


def make_hand():
    """The pointing hand: the index finger up, the other fingers folded, the thumb to the left;
    white with a black outline. Returns the canvas and the hot spot at the finger tip."""
    canvas = Canvas(32, 32)
    hand = union(
        segment(12.5, 3.5, 12.5, 16, 2.6),  # index finger
        segment(16.5, 13.5, 16.5, 17, 2.3),  # folded fingers
        segment(20.2, 14.5, 20.2, 18, 2.3),
        segment(23.8, 15.5, 23.8, 19, 2.2),
        segment(5.5, 16.5, 10, 21.5, 2.4),  # thumb
        rounded_rect(9.8, 14.5, 26, 27, 3.5),  # palm
        rounded_rect(11.5, 24, 24.5, 30.5, 1.0),  # wrist
    )
    canvas.paint(lambda x, y: hand(x, y) - 0.6, (0, 0, 0))
    canvas.paint(lambda x, y: hand(x, y) + 0.9, (255, 255, 255))
    for line in (segment(14.5, 15.5, 14.5, 18, 0.3), segment(18.5, 16.5, 18.5, 19, 0.3),
                 segment(22, 17.5, 22, 20, 0.3)):
        canvas.paint(line, (0, 0, 0))
    return canvas, (12, 1)


# --- File formats ------------------------------------------------------------------------------


def png_bytes(canvas):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rgba = canvas.rgba_bytes()
    stride = canvas.width * 4
    raw = b"".join(b"\x00" + rgba[y * stride:(y + 1) * stride] for y in range(canvas.height))
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def cur_bytes(canvas, hot_spot):
    """A Windows cursor file with one 32-bit image: BGRA rows bottom-up, then the AND mask (a set
    bit is a transparent pixel), as every reader of .CUR files expects."""
    width, height = canvas.width, canvas.height
    rgba = canvas.rgba_bytes()
    colour = bytearray()
    mask = bytearray()
    mask_stride = ((width + 31) // 32) * 4
    for y in reversed(range(height)):
        row_mask = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = rgba[(y * width + x) * 4:(y * width + x) * 4 + 4]
            colour += bytes((b, g, r, a))
            if a == 0:
                row_mask[x // 8] |= 0x80 >> (x % 8)
        mask += row_mask
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask),
                       0, 0, 0, 0)
    image = info + bytes(colour) + bytes(mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, hot_spot[0], hot_spot[1],
                        len(image), 6 + 16)
    return directory + entry + image


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    print(f"{path}: {len(data)} bytes")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.chdir(root)
    for size in ICON_SIZES:
        write(f"app/resources/hicolor/{size}x{size}/apps/{ICON_ID}.png", png_bytes(make_icon(size)))
    write("Splash/quorvane-splash.png", png_bytes(make_splash()))
    hand, hot_spot = make_hand()
    write("HAND-M.CUR", cur_bytes(hand, hot_spot))
    return 0


if __name__ == "__main__":
    sys.exit(main())
