"""Pictures of graphics screens for the DOS differential check: the pixels
of a KEYCAP snapshot's video memory in each graphics mode, and a small
PNG reader and writer (zlib only)."""

import struct
import zlib

# The 16 RGBI colours (colour 6 brown, as the IBM colour monitor shows it).
RGBI = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
        (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
        (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
        (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
BLACK, NORMAL, BRIGHT = RGBI[0], RGBI[7], RGBI[15]
# Mode 4 after the BIOS mode set: palette 1 with intensity, black background.
CGA_MODE4 = [BLACK, RGBI[11], RGBI[13], RGBI[15]]


def _bank_line(memory, y, bytes_per_line, banks, bank_size):
    at = (y % banks) * bank_size + (y // banks) * bytes_per_line
    return memory[at:at + bytes_per_line]


def _bits(line, bits_per_pixel):
    per_byte = 8 // bits_per_pixel
    mask = (1 << bits_per_pixel) - 1
    out = []
    for byte in line:
        for i in range(per_byte):
            out.append((byte >> (8 - bits_per_pixel * (i + 1))) & mask)
    return out


def snapshot_pixels(shot, hercules_graphics=False):
    """(width, height, rows of RGB tuples) of a graphics snapshot, or None
    for a mode this does not know."""
    mode = shot.mode
    if hercules_graphics:
        rows = [[BRIGHT if v else BLACK for v in _bits(_bank_line(shot.mono_memory, y, 90, 4, 0x2000), 1)]
                for y in range(348)]
        return 720, 348, rows
    if mode in (4, 5):
        rows = [[CGA_MODE4[v] for v in _bits(_bank_line(shot.colour_memory, y, 80, 2, 0x2000), 2)]
                for y in range(200)]
        return 320, 200, rows
    if mode == 6:
        rows = [[BRIGHT if v else BLACK for v in _bits(_bank_line(shot.colour_memory, y, 80, 2, 0x2000), 1)]
                for y in range(200)]
        return 640, 200, rows
    if mode in (0x0D, 0x0E, 0x0F, 0x10) and len(shot.planes) == 4:
        width = 320 if mode == 0x0D else 640
        height = 200 if mode in (0x0D, 0x0E) else 350
        per_line = width // 8
        rows = []
        for y in range(height):
            planes = [_bits(p[y * per_line:(y + 1) * per_line], 1) for p in shot.planes]
            values = [planes[0][x] | planes[1][x] << 1 | planes[2][x] << 2 | planes[3][x] << 3 for x in range(width)]
            if mode == 0x0F:
                # Planes 0 and 2: 1 normal, 5 bright, 4 blinking (shown bright), the rest black.
                rows.append([{1: NORMAL, 5: BRIGHT, 4: BRIGHT}.get(v & 5, BLACK) for v in values])
            else:
                rows.append([RGBI[v] for v in values])
        return width, height, rows
    return None


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def read_png(path):
    """(width, height, rows of RGB tuples) of a non-interlaced PNG of 8-bit
    grey, RGB, RGBA or palette (1, 2, 4 or 8 bits) pixels."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    at, idat, palette = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if interlace:
        raise ValueError("%s: interlaced PNG" % path)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if filter_type == 1:
                line[i] = (line[i] + a) & 0xFF
            elif filter_type == 2:
                line[i] = (line[i] + b) & 0xFF
            elif filter_type == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif filter_type == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        previous = line
        if colour == 3 or (colour == 0 and depth < 8):
            values = _bits(line, depth)[:width]
            rows.append([palette[v] if colour == 3 else (v * 255 // ((1 << depth) - 1),) * 3 for v in values])
        elif colour == 0:
            rows.append([(v, v, v) for v in line[:width]])
        elif colour == 4:
            rows.append([(line[i], line[i], line[i]) for i in range(0, width * 2, 2)])
        else:
            rows.append([tuple(line[i:i + 3]) for i in range(0, width * channels, channels)])
    return width, height, rows


def compare_pictures(host, dos):
    """A description of how two pictures differ, or None. The host's
    picture may be the screen scaled up by whole factors."""
    hw, hh, hrows = host
    dw, dh, drows = dos
    if hw % dw or hh % dh:
        return "size %dx%d on the host, %dx%d under DOSBox" % (hw, hh, dw, dh)
    sx, sy = hw // dw, hh // dh
    differing, first = 0, None
    for y in range(dh):
        for x in range(dw):
            if hrows[y * sy][x * sx] != drows[y][x]:
                differing += 1
                if first is None:
                    first = (x, y, hrows[y * sy][x * sx], drows[y][x])
    if differing == 0:
        return None
    x, y, a, b = first
    return "%d pixels differ; first at %d,%d: host %02X%02X%02X, DOSBox %02X%02X%02X" % ((differing, x, y) + a + b)
