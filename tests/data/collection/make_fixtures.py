#!/usr/bin/env python3
"""Writes the table-file fixtures of the collection and settings tests, independently of the
program's own writer, so that the tests compare against bytes built by other means."""
import os
import struct

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def table(version, fields, rows, field_objects=()):
    out = struct.pack('<HH', version, len(fields))
    for name, type_code in fields:
        out += struct.pack('<H', len(name)) + name + struct.pack('<HH', type_code, 0)
        if version >= 3:
            out += struct.pack('<i', 0)
    if version >= 1:
        out += struct.pack('<H', len(field_objects))
        for name, kind, type_code in field_objects:
            out += struct.pack('<H', len(name)) + name + struct.pack('<HHH', kind, type_code, 0)
    out += struct.pack('<i', len(rows))
    length = '<I' if version >= 2 else '<H'
    for row in rows:
        for value in row:
            value = value or b''
            out += struct.pack(length, len(value)) + value
    return out


def write(path, data):
    with open(os.path.join(HERE, path), 'wb') as f:
        f.write(data)


def i32(v):
    return struct.pack('<i', v)


MIXED_FIELDS = [(b'title', 16), (b'count', 3), (b'flag', 5)]
MIXED_ROWS = [[b'first', i32(42), b'\x01\x00'], [None, i32(-7), b'\xff\xff']]

write('collection/version0.dat', table(0, MIXED_FIELDS, MIXED_ROWS))
write('collection/version1.dat',
      table(1, MIXED_FIELDS, MIXED_ROWS, field_objects=[(b'lookup', 2, 16)]))
write('collection/version2.dat', table(2, MIXED_FIELDS, MIXED_ROWS))
write('collection/version3.dat', table(3, MIXED_FIELDS, MIXED_ROWS))
write('collection/empty_collection.dat', table(3, [(b'title', 16), (b'text', 16)], []))
write('collection/three_texts.dat',
      table(3, [(b'title', 16), (b'text', 16)],
            [[b'One', b'first\r\nline'], [b'Two', b'caf\xc3\xa9'], [b'Three', None]]))

SETTINGS_FIELDS = [
    (b'left', 3), (b'top', 3), (b'width', 3), (b'height', 3), (b'fontsize', 3),
    (b'maximized', 3), (b'item', 3), (b'bold', 5), (b'italic', 5), (b'linenumbers', 5),
    (b'showline', 5), (b'showonclick', 5), (b'fontcolor', 3), (b'backgroundcolor', 3),
    (b'backgroundimageindex', 3), (b'currentlabel', 3), (b'uniform', 5),
    (b'trackposition', 3), (b'trackmax', 3), (b'toolbar', 5), (b'hints', 5),
]
T, F = b'\x01\x00', b'\x00\x00'
FIRST_CLOSE = [i32(100), i32(50), i32(800), i32(600), i32(10), i32(0), i32(0), F, F, T, F, F,
               i32(0), i32(-16777211), i32(1), i32(1), F, i32(1), i32(10), T, T]
write('settings/fresh.dat', table(3, SETTINGS_FIELDS, []))
write('settings/first_close.dat', table(3, SETTINGS_FIELDS, [FIRST_CLOSE]))
