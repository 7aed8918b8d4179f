#!/usr/bin/python3
"""Draws the neutral pictures that stand for the calendar and cloud providers.

They are plain shapes in the providers' usual colours (no trademarked artwork): a blue tile for
Microsoft, a green calendar sheet and a yellow-green triangle for the two Google services, and a
dark cloud for WebDAV. Written as RGBA PNG files with the standard library only.
"""
import math
import pathlib
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x + 0.5, y + 0.5))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    pathlib.Path(path).write_bytes(png)


def rounded_rect(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and left <= x <= right and top <= y <= bottom


CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def microsoft(x, y):
    if not rounded_rect(x, y, 8, 8, 120, 120, 16):
        return CLEAR
    if abs(x - 64) < 4 or abs(y - 64) < 4:
        return WHITE
    return (0x2B, 0x6C, 0xC4, 255)


def calendar(x, y):
    if not rounded_rect(x, y, 6, 10, 92, 92, 10):
        return CLEAR
    if y < 30:
        return (0x1E, 0x8E, 0x3E, 255)
    if 40 <= y <= 82 and 16 <= x <= 82 and ((int(x) - 16) % 22 < 16) and ((int(y) - 40) % 22 < 16):
        return (0x1E, 0x8E, 0x3E, 255)
    return (0xF1, 0xF3, 0xF4, 255)


def drive(x, y):
    # A triangle standing on its base, in three bands.
    top, base = 8, 103
    if y < top or y > base:
        return CLEAR
    half = (y - top) / (base - top) * 60
    if abs(x - 64) > half:
        return CLEAR
    if y > base - 24:
        return (0x34, 0x7C, 0xE0, 255)
    return (0xF6, 0xBF, 0x26, 255) if x < 64 else (0x1E, 0xA3, 0x62, 255)


def cloud(x, y):
    inside = ((x - 28) ** 2 + (y - 46) ** 2 <= 16 ** 2 or (x - 46) ** 2 + (y - 36) ** 2 <= 20 ** 2
              or (x - 60) ** 2 + (y - 48) ** 2 <= 13 ** 2 or (14 <= x <= 66 and 46 <= y <= 61))
    return (0x3B, 0x3B, 0x3B, 255) if inside else CLEAR


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / "Microsoft-Logo.png", 128, 128, microsoft)
    write_png(out / "GoogleCalendar.png", 98, 98, calendar)
    write_png(out / "GoogleDrive.png", 128, 111, drive)
    write_png(out / "CloudDark.png", 80, 80, cloud)


if __name__ == "__main__":
    main()
