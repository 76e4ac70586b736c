#!/usr/bin/env python3
"""Writes the text-file fixtures of the import tests, byte by byte, so that each encoding and
each refusal has a file built without the program's own code."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

FIXTURES = {
    # A byte-order mark decides; the line ends are CR LF already.
    'ode_utf16le.txt': b'\xff\xfe' + 'Freude, schöner\r\nGötterfunken\r\n'.encode('utf-16-le'),
    'ode_utf16be.txt': b'\xfe\xff' + 'Freude, schöner\nGötterfunken'.encode('utf-16-be'),
    'ode_utf8_mark.txt': b'\xef\xbb\xbf' + 'Freude, schöner\rGötterfunken'.encode('utf-8'),
    # No mark, not valid UTF-8: Windows-1252, with its quotes and the euro sign.
    'legacy_1252.txt': b'Caf\xe9 \x93au lait\x94\r\ncosts 3 \x80\n',
    # Markdown is read as text: nothing of its markup is interpreted; three kinds of line end.
    'notes.md': b'# Heading\r\n*one*\rtwo\nthree\n',
    # A picture's first bytes: NUL bytes mark a file that is not a text.
    'picture.png': b'\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x10',
    # Invalid UTF-8 and a byte that Windows-1252 leaves unassigned (0x81).
    'no_encoding.txt': b'word \xc3\x28 and \x81 more\n',
}

for name, data in FIXTURES.items():
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)
