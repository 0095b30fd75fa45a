"""The console fonts both generators read, as Debian packages install them,
each with the SHA-256 of its font data (the file after gunzip) that the
committed tables were made from. A generator stops on a font that is
missing or different, rather than write tables that quietly differ.

Check by hand: zcat /usr/share/consolefonts/NAME | sha256sum
"""
import gzip
import hashlib
import os

from psf import PsfFont

CONSOLE_FONTS = "/usr/share/consolefonts"

# file name: (Debian package, SHA-256 of the font data)
SOURCE_FONTS = {
    "default8x9.psf.gz": ("console-data", "b23a7562db9ec53bfcb57c02841343caf1b429153d950b0310b05d6aa25ef557"),
    "Uni2-VGA14.psf.gz": ("console-setup-linux", "80eee681f40dde0940ab4e838448f4756eaa929202c2d5d59651aa9db9c73e2a"),
    "Uni2-TerminusBoldVGA14.psf.gz":
        ("console-setup-linux", "0923d1421a9ba3b30de86e4f06b5f2794b1817b2f5142c66a1e6da694efd6131"),
    "Uni2-VGA8.psf.gz": ("console-setup-linux", "3cee11a09f97bd1fdcdf1aaec305fec93bbd54b463a5f28f0c487c573fa86ddf"),
    "FullCyrSlav-VGA14.psf.gz":
        ("console-setup-linux", "a8883f07a423296684513305a6a4e785721179f66800abb0cded3147e01b0dc0"),
    "FullCyrSlav-VGA8.psf.gz": ("console-setup-linux", "b12d97bf399e8c95dfbf117920e7ce6f0dbab4a27152f85a355f763c9b663399"),
}


def load(name, directory=CONSOLE_FONTS):
    """The named source font, once its data is the recorded one."""
    package, expected = SOURCE_FONTS[name]
    path = os.path.join(directory, name)
    try:
        with gzip.open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        raise SystemExit(f"{path} is missing: install the Debian package {package} (tools/install-deps)")
    digest = hashlib.sha256(data).hexdigest()
    if digest != expected:
        raise SystemExit(f"{path} is not the font the tables were made from: its SHA-256 is {digest}, "
                         f"{expected} was recorded (tools/fontgen/sources.py)")
    return PsfFont(path, data)
