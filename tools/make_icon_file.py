#!/usr/bin/env python3
"""Writes packaging/windows/hourmill.ico from the icon pixels in src/resources/icon_pixels.cpp.

The .ico holds the one 32 x 32 picture as a 32-bit bitmap with its alpha, and the one-bit mask
that older viewers read. Run it again whenever make_icon_pixels.py has made new pixels."""
import pathlib
import re
import struct

root = pathlib.Path(__file__).resolve().parent.parent
source = (root / "src/resources/icon_pixels.cpp").read_text()
body = source[source.index("kHourMillIcon32[32 * 32] = {"):]
pixels = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{8})", body)][: 32 * 32]
assert len(pixels) == 32 * 32, "expected 32 x 32 pixels"

size = 32
header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
rows = []
for y in reversed(range(size)):  # bottom row first
    rows.append(b"".join(struct.pack("<I", pixels[y * size + x]) for x in range(size)))
colour = b"".join(rows)
mask_rows = []
for y in reversed(range(size)):
    bits = 0
    for x in range(size):
        if (pixels[y * size + x] >> 24) < 0x80:
            bits |= 1 << (31 - x)
    mask_rows.append(struct.pack(">I", bits))
mask = b"".join(mask_rows)
image = header + colour + mask
icon = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22)
out = root / "packaging/windows/hourmill.ico"
out.parent.mkdir(parents=True, exist_ok=True)
out.write_bytes(icon + image)
print(f"wrote {out.relative_to(root)} ({len(icon) + len(image)} bytes)")
