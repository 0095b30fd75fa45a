#!/usr/bin/env python3
"""Writes the fuzzers' seed inputs into seeds/<fuzzer>/, in the layouts the
harnesses read (see the head of each *_fuzz.cpp). Run it again after a
change of layout; the seeds are kept in the repository."""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))

# walk_of in fuzz_machine.cpp: a byte picks one of these keys (index +
# len(KEYS) * polls before it is there during automatic paging); 0xFF is Esc.
KEYS = ["Up", "Down", "PgUp", "PgDn", "Home", "End", "Left", "Right", "Tab", "ShiftTab",
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F10", "Enter", "Space", "a"]
ADAPTERS = ["mda", "hercules", "cga", "ega", "ega_mono", "ega_enhanced"]
SCREENS = ["80x25", "40x25", "80x43", "80x50"]


def walk(names):
    out = bytearray()
    for name in names.split():
        if name == "Esc":
            out.append(0xFF)
            continue
        key, _, polls = name.partition("*")
        out.append(KEYS.index(key) + len(KEYS) * int(polls or 0))
    return bytes(out)


def setup(adapter="ega", screen="80x25", zoom=0):
    return bytes([ADAPTERS.index(adapter) + 6 * SCREENS.index(screen) + 24 * zoom])


def view(adapter, screen, zoom, keys, text):
    k = walk(keys)
    assert len(k) < 256
    return setup(adapter, screen, zoom) + bytes([len(k)]) + k + text


def arguments(*words):
    return b"\0".join(w.encode("latin-1") if isinstance(w, str) else w for w in words)


def text_in_reads(reads, text):
    """utf8_text: the lengths of the reads, then the text (the rest of it is
    the last read)."""
    assert len(reads) < 16
    return bytes([len(reads)] + reads) + text


def numbered(n, end=b"\n"):
    return b"".join(str(i).encode() + end for i in range(1, n + 1))


ALL_KEYS = "Down Down PgDn End Up PgUp Home Right Tab F4 F6 Left ShiftTab F3 F5 F2 Down F2 End F1 Enter a F7 Esc"

SEEDS = {
    "talvo_view": {
        "crlf_lines": view("ega", "80x25", 0, ALL_KEYS, numbered(40, b"\r\n")),
        "lf_lines_mda": view("mda", "80x25", 0, ALL_KEYS, numbered(40)),
        "hercules_zoom": view("hercules", "80x25", 1, "F2 F2 F2 PgDn End PgUp F2 Home", numbered(120)),
        "cga_40_columns": view("cga", "40x25", 2, "Down PgDn F6 F3 End F2 F2", numbered(30) * 2),
        "ega_50_rows": view("ega", "80x50", 3, "End PgUp PgUp Up F2 F2 Home", numbered(300)),
        "ega_mono_43_rows": view("ega_mono", "80x43", 4, "PgDn PgDn End Home", numbered(90)),
        "auto_paging": view("ega_enhanced", "80x25", 0, "F7 Down*3 F7 Up*1 End", numbered(200)),
        "empty_file": view("ega", "80x25", 0, "Down End PgUp Home", b""),
        "ctrl_z": view("ega", "80x25", 0, "End Home", b"one\ntwo\n\x1athree\n"),
        "nul_in_line": view("ega", "80x25", 0, "End Up Down", b"x\nab\0cd\nef\n"),
        "cr_only": view("ega", "80x25", 0, "Down", b"a\rb\rc\r"),
        "tab_and_high_bytes": view("cga", "80x25", 1, "Right F6 F5", b"x\ty\n\xb0\xdb\xff\n"),
        "long_lines": view("ega", "80x25", 0, "F6 Tab Tab Right End F4 F3",
                           b"\n".join(b"%d" % i + b"y" * (300 + 97 * i) for i in range(12)) + b"\n"),
        "last_line_open": view("ega", "80x25", 0, "End Up Down PgDn",
                               b"".join(bytes([97 + i]) * 79 + b"\r\n" for i in range(12)) + b"z" * 100),
        "last_line_longest": view("ega", "80x25", 0, "End F6 Home", b"\n" + b"x" * 2046),
        "first_line_too_long": view("ega", "80x25", 0, "Down", b"y" * 1024 + b"\n"),
        "piece_edge_nul": view("ega", "80x25", 0, "End PgUp",
                               numbered(200)[:1020] + b"\0\n\0" + numbered(50)),
        # Wrapped lines (F8): rows of prose, a word of many rows, an open
        # last line, a NUL inside a line; zoom and automatic paging wrapped.
        "wrapped_prose": view("ega", "80x25", 0,
                              "F8 Down Down PgDn End Up PgUp Home F2 F2 Down F2 F2 F2 Left F8 Tab F8 End F7 Up*2 Esc",
                              b"".join(b"word%d " % i * (3 + i % 17) + b"\n" for i in range(60))),
        "wrapped_long_word": view("cga", "40x25", 0, "F8 End Up Up PgUp F2 F2 Home PgDn PgDn Up",
                                  b"\n" + b"w" * 1023 + b"\n" + numbered(10)),
        "wrapped_open_last_line": view("hercules", "80x25", 1, "F8 End PgUp Down End F2 End",
                                       numbered(30) + b"z " * 300),
        "wrapped_nul": view("ega", "80x43", 0, "Tab Tab F8 Up End Home", b"x\nab\0cd\nef gh ij kl mn op\n"),
    },
    "talvo_options": {
        "file_only": b"\0\0" + arguments("letter.txt"),
        "zoom_and_delay": b"\0\0" + arguments("-V3", "/a1000", "f"),
        "bad_option": b"\0\1" + walk("Esc") + arguments("-x", "f"),
        "bad_delay": b"\0\1" + walk("Enter") + arguments("-A99999", "f"),
        "no_arguments": b"\0\1" + walk("Enter"),
        "patched_block": b"\1" + b"1399990xxxxx"[:11] + b"\0" + arguments("-v", "f"),
        "odd_block": b"\1" + b"\xff\xff-999\0\0\0\0\0" + b"\0" + arguments("f"),
        "many_options": b"\0\0" + arguments("-V-1", "-v70000", "-a", "-A-5", "/A500", "-A0009", "f", "g"),
    },
    "mexa_options": {
        "none": b"\0",
        "sort_and_show": b"\0" + arguments("+dt/s", "-n", "*.TXT"),
        "help": bytes([6]) + walk("Enter F2 Enter Enter Enter Enter") + arguments("?"),
        "error": bytes([1]) + walk("Enter") + arguments("+x"),
        "zoom": b"\0" + arguments("/V2", "-V-7", "+V99999999999"),
        "bare_drive": b"\0" + arguments("c:"),
        "long_pattern": b"\0" + arguments("A" * 100 + ".*"),
        "many_keys": b"\0" + arguments("+dtsne-dtsne/dtsne"),
    },
    "dos_names": {
        "short_and_long": bytes([3]) + b"*.*" + b"README/readme/a.txt/A.TXT/Long name.text/longname.txt",
        "aliases_collide": bytes([8]) + b"LONGNA~?" + b"/".join(b"longname%d.txt" % i for i in range(20)),
        "dots": bytes([1]) + b"?" + b".profile/..hidden/.../a.b.c/x./.x",
        "utf8": bytes([5]) + b"*.TXT" + "caf\u00e9.txt/\u00fcber/na\u00efve file.md".encode(),
        "odd_characters": bytes([4]) + b"?*.?" + b"a+b/c;d/e=f/g[h]/  /~1/A~1",
    },
    "utf8_text": {
        "accents_and_signs": text_in_reads([3, 1, 2], "Gr\u00f6\u00dfe na\u00efve \u00a3\u00a5 \u00b0\u00b1\u00b2\u00b7\u00f7\r\n".encode()),
        "greek_and_boxes": text_in_reads([1, 1, 1, 1, 2], "\u03b1\u0393\u03c0\u03a3\n\u250c\u2500\u2510\u2591\u2592\u2593\u2588\n".encode()),
        "stand_ins": text_in_reads([7], "\u201cHi\u201d \u2014 \u2026 80\u00d725\u00a0\u20ac\u2122\ufeff e\u0301\n".encode()),
        "no_form": text_in_reads([2, 2], "\u2603 \U0001F600 \u25d9 \n".encode()),
        "every_byte_a_read": text_in_reads([1] * 15, "\U0001F600\u2026\u00e9\u2500".encode()),
        "broken": text_in_reads([4, 3], b"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x80\n\xff\xfe caf\xe9\n\xe2"),
        "ctrl_z": text_in_reads([2], b"\xc3\xa9t\xc3\xa9\r\n\x1a\xff\n"),
        "ascii": text_in_reads([], b"plain text\nwith lines\r\n" * 20),
    },
}


def main():
    for fuzzer, seeds in SEEDS.items():
        directory = os.path.join(HERE, "seeds", fuzzer)
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        for name, data in seeds.items():
            with open(os.path.join(directory, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
