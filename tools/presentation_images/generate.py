#!/usr/bin/env python3
"""Writes the battle's small presentation pictures under resources/Images/.

Emote faces and their bubble, rank icons (16) and rank numbers (15), one banner texture per
flag of the web service's catalogue (resources/web/flags.json), and the effects' drops, ripple
and flash. Each picture is a flat, recognisable pattern; the colours come from the name or a
fixed table, so reruns give the same bytes. The rank pictures carry the rank in bold digits,
so they read at a glance at the size of a nameplate.

Run from anywhere: python3 tools/presentation_images/generate.py
"""

import hashlib
import json
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
IMAGES = ROOT / "resources" / "Images"

FACES = ["happy", "chance", "yummy", "tired", "power", "damaged", "failure", "notGood",
         "stageOut", "trick", "laugh", "thumbsUp"]


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def colour(name):
    h = hashlib.sha256(name.encode()).digest()
    return (64 + h[0] % 192, 64 + h[1] % 192, 64 + h[2] % 192)


def disc(size, fill, inner=None, mark=0):
    c = (size - 1) / 2.0
    def pixel(x, y):
        d2 = (x - c) ** 2 + (y - c) ** 2
        if d2 > c * c:
            return (0, 0, 0, 0)
        if inner and mark and ((x * 7 + y * 3 + mark) % (3 + mark % 4) == 0):
            return (*inner, 255)
        return (*fill, 255)
    return pixel


# Bold 5x7 digits (and a dash for the rank not known yet), one string per row.
GLYPHS = {
    "0": ["01110", "11011", "11011", "11011", "11011", "11011", "01110"],
    "1": ["00110", "01110", "11110", "00110", "00110", "00110", "11111"],
    "2": ["01110", "11011", "00011", "00110", "01100", "11000", "11111"],
    "3": ["11110", "00011", "00011", "01110", "00011", "00011", "11110"],
    "4": ["00110", "01110", "11110", "10110", "11111", "00110", "00110"],
    "5": ["11111", "11000", "11110", "00011", "00011", "11011", "01110"],
    "6": ["01110", "11000", "11110", "11011", "11011", "11011", "01110"],
    "7": ["11111", "00011", "00110", "00110", "01100", "01100", "01100"],
    "8": ["01110", "11011", "11011", "01110", "11011", "11011", "01110"],
    "9": ["01110", "11011", "11011", "01111", "00011", "00011", "01110"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
}


def text_mask(text, size, box):
    """A function (x, y) -> (inside, near) for `text` centred in a size x size picture, its
    cells as large as fit in `box` pixels: inside the glyph strokes, or within an outline's
    reach of them."""
    cols = len(text) * 6 - 1
    cell = min(box / cols, box / 7.0)
    left = (size - cols * cell) / 2.0
    top = (size - 7 * cell) / 2.0
    outline = max(1.5, cell * 0.45)
    def filled(px, py):
        cx = int((px - left) // cell)
        cy = int((py - top) // cell)
        if cx < 0 or cy < 0 or cy >= 7 or cx >= cols or cx % 6 == 5:
            return False
        return GLYPHS[text[cx // 6]][cy][cx % 6] == "1"
    def mask(x, y):
        if filled(x, y):
            return 2
        for dx, dy in ((outline, 0), (-outline, 0), (0, outline), (0, -outline),
                       (outline * 0.7, outline * 0.7), (-outline * 0.7, outline * 0.7),
                       (outline * 0.7, -outline * 0.7), (-outline * 0.7, -outline * 0.7)):
            if filled(x + dx, y + dy):
                return 1
        return 0
    return mask


def smooth(size, sample):
    """Averages sample(x, y) -> RGBA over a 3x3 grid in each pixel (soft edges when scaled)."""
    def pixel(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sy in range(3):
            for sx in range(3):
                r, g, b, a = sample(x + (sx + 0.5) / 3.0, y + (sy + 0.5) / 3.0)
                acc[0] += r * a
                acc[1] += g * a
                acc[2] += b * a
                acc[3] += a
        if acc[3] == 0:
            return (0, 0, 0, 0)
        return (round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                round(acc[3] / 9.0))
    return pixel


# The rank bands: gold, silver and bronze for the top three, then red, blue and green; grey for
# the rank not known yet.
def rank_colour(rank):
    if rank == 1:
        return (240, 190, 40)
    if rank == 2:
        return (175, 185, 200)
    if rank == 3:
        return (200, 120, 55)
    if rank <= 5:
        return (215, 65, 60)
    if rank <= 10:
        return (60, 120, 210)
    if rank <= 15:
        return (60, 160, 85)
    return (140, 140, 140)


def rank_icon(size, rank):
    c = size / 2.0
    fill = rank_colour(rank)
    rim = tuple(max(0, v - 70) for v in fill)
    label = "-" if rank >= 16 else str(rank)
    mask = text_mask(label, size, size * (0.5 if len(label) > 1 else 0.42))
    def sample(x, y):
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
        if d > c - 0.5:
            return (0, 0, 0, 0)
        m = mask(x, y)
        if m == 2:
            return (255, 255, 255, 255)
        if m == 1:
            return (40, 30, 25, 255)
        if d > c * 0.82:
            return (*rim, 255)
        return (*fill, 255)
    return smooth(size, sample)


def rank_number(size, rank):
    mask = text_mask(str(rank), size, size * 0.86)
    def sample(x, y):
        m = mask(x, y)
        if m == 2:
            return (255, 232, 120, 255)
        if m == 1:
            return (70, 35, 20, 255)
        return (0, 0, 0, 0)
    return smooth(size, sample)


def drops(width, height):
    """Three sweat drops, round below and pointed above."""
    centres = [(0.25, 0.62, 0.14), (0.55, 0.42, 0.17), (0.8, 0.68, 0.12)]
    def sample(x, y):
        u, v = x / width, y / height
        for cx, cy, r in centres:
            dy = v - cy
            # A circle below the centre, a cone narrowing to a tip above it.
            half = r if dy >= 0 else r * max(0.0, 1.0 + dy / (r * 2.2))
            if dy >= 0 and (u - cx) ** 2 + dy ** 2 <= r * r:
                return (120, 200, 255, 255) if (u - cx) > -r * 0.4 else (220, 245, 255, 255)
            if dy < 0 and abs(u - cx) <= half:
                return (120, 200, 255, 255)
        return (0, 0, 0, 0)
    return smooth(width, sample)


def ripple(size):
    c = size / 2.0
    def sample(x, y):
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5 / c
        if 0.78 <= d <= 0.98:
            return (255, 255, 255, 255)
        if 0.5 <= d < 0.6:
            return (255, 255, 255, 160)
        return (0, 0, 0, 0)
    return smooth(size, sample)


def soft_disc(size):
    c = size / 2.0
    def pixel(x, y):
        d = (((x + 0.5) - c) ** 2 + ((y + 0.5) - c) ** 2) ** 0.5 / c
        if d >= 1.0:
            return (255, 255, 255, 0)
        return (255, 255, 255, round(255 * min(1.0, (1.0 - d) * 3.0)))
    return pixel


def banner(width, height, fill, stripe):
    def pixel(x, y):
        if (x + y) % 8 < 2:
            return (*stripe, 255)
        return (*fill, 255)
    return pixel


def main():
    png(IMAGES / "Emotion" / "fukidashi.png", 32, 32, disc(32, (250, 250, 250)))
    for i, face in enumerate(FACES):
        png(IMAGES / "Emotion" / f"{face}.png", 24, 24,
            disc(24, colour(face), (40, 40, 40), i + 1))
    for rank in range(1, 17):
        png(IMAGES / "Rank" / f"RankIcon_{rank:02}.png", 64, 64, rank_icon(64, rank))
    for rank in range(1, 16):
        png(IMAGES / "Rank" / f"RankNum_{rank:02}.png", 64, 64, rank_number(64, rank))
    flags = json.loads((ROOT / "resources" / "web" / "flags.json").read_text(encoding="utf-8"))
    for flag in flags:
        name = flag["textureName"]
        png(IMAGES / "Flags" / f"{name}.png", 32, 20,
            banner(32, 20, colour(name), colour(name + "/stripe")))
    # The position marker's ring and the flick guide's arrow.
    png(IMAGES / "Fx" / "PositionMarker.png", 32, 32, disc(32, (255, 230, 80)))
    png(IMAGES / "Fx" / "FlickGuide.png", 32, 32, disc(32, (120, 200, 255), (255, 255, 255), 5))
    # The sweat drops over a tired character, the ripple of a tap, the flash over the rank.
    png(IMAGES / "Fx" / "Ase.png", 48, 48, drops(48, 48))
    png(IMAGES / "Fx" / "TapRipple.png", 64, 64, ripple(64))
    png(IMAGES / "Fx" / "FlashDisc.png", 64, 64, soft_disc(64))


if __name__ == "__main__":
    main()
