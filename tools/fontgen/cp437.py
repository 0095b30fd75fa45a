"""Code page 437: the Unicode character shown for each of the 256 codes."""

# Codes 1 to 31 and 127 show pictures on the PC screen, not control functions.
_LOW = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]


def unicode_of(code):
    """Unicode code point of the character that code page 437 shows at code."""
    if code < 32:
        return _LOW[code]
    if code == 127:
        return 0x2302
    return ord(bytes([code]).decode("cp437"))
