#!/usr/bin/env python3
"""Writes a Windows icon (.ico) holding the given PNG pictures as they are,
one entry each; Windows reads PNG entries since Vista.

    tools/windows-icon.py OUTPUT.ico PICTURE.png...
"""
import struct
import sys


def png_size(data: bytes) -> tuple[int, int]:
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    pictures = []
    for name in sys.argv[2:]:
        with open(name, "rb") as picture:
            data = picture.read()
        width, height = png_size(data)
        if width > 256 or height > 256:
            raise ValueError(f"{name}: {width}x{height} is larger than an icon entry holds")
        pictures.append((width, height, data))
    header = struct.pack("<HHH", 0, 1, len(pictures))
    # The pictures follow the header and the directory of 16 bytes each.
    offset = len(header) + 16 * len(pictures)
    directory = b""
    for width, height, data in pictures:
        # 256 is written as 0; 32 bits per pixel, no palette.
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as icon:
        icon.write(header + directory + b"".join(data for _, _, data in pictures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
