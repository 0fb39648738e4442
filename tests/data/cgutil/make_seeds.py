#!/usr/bin/env python3
"""Writes the seed inputs of the BMP reader's fuzz target into the folder given (default: "seeds"
next to this script; scripts/fuzz reads fuzz/corpus/bmp).

Each seed is one mode byte (bit 0: a bitmap-and-mask pair, bit 1: grey 8-bit reading) followed
by the stream: a 24-bit block, an 8-bit block, and a pair of a 24-bit colour block with an
8-bit mask. Run: python3 tests/data/cgutil/make_seeds.py [folder].
"""
import pathlib
import struct
import sys


def bmp(width, height, bits, pixel):
    head = b"BM" + struct.pack("<III", 0, 0, 0)
    info = struct.pack("<IIIHH", 40, width, height, 1, bits).ljust(40, b"\0")
    palette = b"".join(bytes((i, 255 - i, i // 2, 0)) for i in range(256)) if bits == 8 else b""
    stride = ((width * bits + 31) // 32) * 4
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(pixel(x, y) for x in range(width))
        rows += row.ljust(stride, b"\0")
    return head + info + palette + rows


def pair(colour, mask):
    return struct.pack("<II", len(colour), len(mask)) + colour + mask


def main():
    default = pathlib.Path(__file__).resolve().parent / "seeds"
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    out.mkdir(parents=True, exist_ok=True)
    colour = bmp(3, 2, 24, lambda x, y: bytes((0x10 * x, 0x20 * y, 0x30)))
    grey = bmp(5, 3, 8, lambda x, y: bytes((x * 40 + y,)))
    mask = bmp(3, 2, 8, lambda x, y: bytes((255 * (x % 2),)))
    seeds = {
        "block24.bin": b"\x00" + colour + colour,
        "block8_grey.bin": b"\x02" + grey,
        "pair_mask.bin": b"\x01" + pair(colour, mask),
        "pair_nomask.bin": b"\x01" + pair(colour, b""),
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
