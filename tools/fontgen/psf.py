"""Reader for PC screen fonts (PSF1 and PSF2, gzip or plain) with their Unicode tables."""
import gzip
import struct


class PsfFont:
    """Glyphs as lists of row integers (bit width-1 leftmost) and a Unicode map."""

    def __init__(self, path, data=None):
        """Reads the font at path, or takes its data (uncompressed) as read."""
        if data is None:
            opener = gzip.open if path.endswith(".gz") else open
            with opener(path, "rb") as f:
                data = f.read()
        self.path = path
        self.unicode = {}  # code point -> glyph index
        if data[:2] == b"\x36\x04":
            mode, size = data[2], data[3]
            count = 512 if mode & 1 else 256
            self.width, self.height, row_bytes = 8, size, 1
            pos = 4
            glyph_bytes = size
            has_table = bool(mode & 6)
            self.glyphs = [self._rows(data[pos + i * size:pos + (i + 1) * size], 1)
                           for i in range(count)]
            pos += count * size
            if has_table:
                for i in range(count):
                    while True:
                        (u,) = struct.unpack_from("<H", data, pos)
                        pos += 2
                        if u == 0xFFFF:
                            break
                        if u == 0xFFFE:
                            continue
                        self.unicode.setdefault(u, i)
        elif data[:4] == b"\x72\xb5\x4a\x86":
            (_, hdr, flags, count, glyph_bytes, height, width) = struct.unpack_from("<7I", data, 4)
            self.width, self.height = width, height
            row_bytes = (width + 7) // 8
            pos = hdr
            self.glyphs = [self._rows(data[pos + i * glyph_bytes:pos + (i + 1) * glyph_bytes], row_bytes)
                           for i in range(count)]
            pos += count * glyph_bytes
            if flags & 1:
                for i in range(count):
                    end = data.index(b"\xff", pos)
                    text = data[pos:end]
                    pos = end + 1
                    single = text.split(b"\xfe")[0].decode("utf-8", "replace")
                    for ch in single:
                        self.unicode.setdefault(ord(ch), i)
        else:
            raise ValueError(f"{path}: not a PSF font")

    def _rows(self, raw, row_bytes):
        rows = []
        for r in range(len(raw) // row_bytes):
            v = int.from_bytes(raw[r * row_bytes:(r + 1) * row_bytes], "big")
            extra = row_bytes * 8 - (self.width if hasattr(self, "width") else 8)
            rows.append(v >> extra)
        return rows

    def glyph(self, code_point):
        """Rows of the glyph for a Unicode code point, or None if the font lacks it."""
        i = self.unicode.get(code_point)
        return None if i is None else self.glyphs[i]
