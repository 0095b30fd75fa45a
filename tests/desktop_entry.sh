#!/bin/sh
# The viewer's desktop entry and icon as `cmake --install` puts them: the
# entry valid for the desktop's menus and "Open with" lists, offered for
# text files, and its icon beside the program.
#   desktop_entry.sh BUILD_DIR
set -eu
build=$1
if ! command -v desktop-file-validate >/dev/null; then
    echo "desktop-file-validate is not installed (tools/install-deps installs it)"
    exit 77
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root" >/dev/null
entry=$root/share/applications/talvo.desktop
icon=$root/share/icons/hicolor/scalable/apps/talvo.svg
fail() { echo "desktop entry: $*"; exit 1; }
desktop-file-validate "$entry" || fail "desktop-file-validate found faults"
[ -z "$(desktop-file-validate "$entry")" ] || fail "desktop-file-validate has hints"
grep -qx 'Exec=talvo %f' "$entry" || fail "Exec does not run talvo on one file (%f)"
grep -qx 'MimeType=text/plain;' "$entry" || fail "not offered for text files"
grep -qx 'Terminal=false' "$entry" || fail "asks for a terminal"
grep -qx 'Icon=talvo' "$entry" || fail "no icon named"
[ -x "$root/bin/talvo" ] || fail "the program is not installed beside it"
python3 -c 'import sys, xml.dom.minidom; d = xml.dom.minidom.parse(sys.argv[1]); assert d.documentElement.tagName == "svg"' "$icon" ||
    fail "the icon is not an SVG picture"
echo "desktop entry and icon installed and valid"
