#!/usr/bin/env python3
"""Writes the battle's small presentation pictures under resources/Images/.

Emote faces and their bubble, rank icons (16) and rank numbers (15), and one banner texture per
flag of the web service's catalogue (resources/web/flags.json). Each picture is a flat,
recognisable pattern; the colours come from the name so reruns give the same bytes.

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


def digit_bars(size, number, fill):
    # A bar per unit of the number's last digit, a frame for the tens: a readable stand-in.
    tens, ones = divmod(number, 10)
    def pixel(x, y):
        if tens and (x in (0, size - 1) or y in (0, size - 1)):
            return (*fill, 255)
        if 2 <= y < size - 2 and ones and x % 3 == 1 and x // 3 < ones:
            return (*fill, 255)
        return (0, 0, 0, 0)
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
        png(IMAGES / "Rank" / f"RankIcon_{rank:02}.png", 24, 24,
            disc(24, colour(f"icon{rank}"), (255, 255, 255), rank))
    for rank in range(1, 16):
        png(IMAGES / "Rank" / f"RankNum_{rank:02}.png", 16, 16,
            digit_bars(16, rank, colour(f"num{rank}")))
    flags = json.loads((ROOT / "resources" / "web" / "flags.json").read_text(encoding="utf-8"))
    for flag in flags:
        name = flag["textureName"]
        png(IMAGES / "Flags" / f"{name}.png", 32, 20,
            banner(32, 20, colour(name), colour(name + "/stripe")))
    # The position marker's ring and the flick guide's arrow.
    png(IMAGES / "Fx" / "PositionMarker.png", 32, 32, disc(32, (255, 230, 80)))
    png(IMAGES / "Fx" / "FlickGuide.png", 32, 32, disc(32, (120, 200, 255), (255, 255, 255), 5))


if __name__ == "__main__":
    main()
