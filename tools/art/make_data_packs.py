#!/usr/bin/env python3
"""Writes the data packs of earlier data builds that the installation keeps
for their replays: Resource/root/data<build>.dll, beside the executable.
A replay whose version text ends in ".<build>" switches the game to that
pack while it plays, and the game goes back to the base data after it.

A pack holds the files in which its build differs from the shipped data;
every other file comes from the installation as it stands. Build 7's game
settings are today's with the values below (its camera sat further back
and higher): values a replay does not record, so its replays play the
same match under either. Pack format (little-endian): "YBXP", uint32
version 1, uint32 entry count, then per entry uint16 name length, the name
(lower case, '/' separators), uint32 data length, the data.

Run from the repository root: python3 tools/art/make_data_packs.py
"""

import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# build -> {setting name: that build's value}
SETTING_CHANGES = {
    7: {
        "version": "Ver 2006 build 7",
        "cameraDistance": "-24",
        "cameraPitch": "30",
    },
}


def settings_of_build(text, changes):
    out = text
    for name, value in changes.items():
        pattern = re.compile(r'(<Item name="%s" value=")[^"]*(")' % re.escape(name))
        out, n = pattern.subn(lambda m: m.group(1) + value + m.group(2), out)
        if n != 1:
            raise SystemExit("make_data_packs: setting.xml has %d items named %s" % (n, name))
    return out.replace("<!-- Game tuning values: every parameter of the setting dictionary. -->",
                       "<!-- Game tuning values of data build %s. -->" % changes["version"].split()[-1], 1)


def write_pack(path, files):
    out = bytearray(b"YBXP")
    out += struct.pack("<II", 1, len(files))
    for name, data in files:
        key = name.replace("\\", "/").lower().encode("utf-8")
        out += struct.pack("<H", len(key)) + key + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(out)


def main():
    with open(os.path.join(ROOT, "Resource", "xml", "setting.xml"), encoding="utf-8") as f:
        settings = f.read()
    for build, changes in sorted(SETTING_CHANGES.items()):
        data = settings_of_build(settings, changes).encode("utf-8")
        path = os.path.join(ROOT, "Resource", "root", "data%d.dll" % build)
        write_pack(path, [("resource/xml/setting.xml", data)])
        print("make_data_packs: %s (%d bytes)" % (os.path.relpath(path, ROOT), os.path.getsize(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
