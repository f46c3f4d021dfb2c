#!/usr/bin/env python3
"""Takes the README's screenshots from the real game under an Xvfb of its own.

Run after a build of build/:  tools/screenshots.py [output directory, default docs]
"""

import os
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
for name, where in (('CORVANE_BIN', 'build/bin'), ('CORVANE_DATA', 'build/data'),
                    ('CORVANE_TESTS_BIN', 'build/tests')):
    os.environ.setdefault(name, str(ROOT / where))
sys.path.insert(0, str(ROOT / 'tests' / 'support'))

from corvane_e2e import Display, rundir  # noqa: E402


def write_png(image, path):
    rows = b''.join(b'\0' + bytes(c for x in range(image.width) for c in image.pixel(x, y))
                    for y in range(image.height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
    header = struct.pack('>IIBBBBB', image.width, image.height, 8, 2, 0, 0, 0)
    path.write_bytes(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                     chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else 'docs')
    out.mkdir(parents=True, exist_ok=True)
    with Display() as display:
        game = display.start('corvane', rundir('corvane'))
        game.wait_window()
        game.settle(1.0)
        write_png(game.screenshot(), out / 'title.png')
        game.key('Return')
        game.settle(6.0)
        game.keydown('Shift_L')
        game.keydown('Left')
        game.settle(0.6)
        game.keyup('Left')
        game.settle(0.6)
        write_png(game.screenshot(), out / 'play.png')
        game.keyup('Shift_L')
        game.close_request()
        game.wait(20)


if __name__ == '__main__':
    main()
