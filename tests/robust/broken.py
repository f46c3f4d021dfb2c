"""Broken run directories for the robustness runs: every data file of every
program, in turn missing, empty, truncated, of another format, with a
damaged header, tiny or huge; maps holding every byte value in the drawn
rows; level descriptors with odd first lines. Shared by the headless and
the windowed runs.

A run directory links every untouched file to the built data set (they are
only read), so hundreds of them cost little; the huge picture is written
once and linked too.
"""

import pathlib
import re
import struct
import time

from corvane_e2e import data_path, scratch_dir

SANITIZER_WORDS = (b'Sanitizer', b'runtime error:')

# The frame fuzz target's kept inputs, crashes that were mended included.
FRAME_CORPUS = pathlib.Path(__file__).resolve().parent.parent / 'fuzz' / 'corpus' / 'frame'


def bmp(width, height, bpp=24, colour=(30, 90, 200)):
    """A BMP of one colour (bpp 24, or 8 with a grey palette)."""
    if bpp == 24:
        stride = (width * 3 + 3) & ~3
        row = bytes(colour[::-1]) * width + b'\0' * (stride - width * 3)
        palette = b''
    else:
        stride = (width + 3) & ~3
        row = b'\x07' * width + b'\0' * (stride - width)
        palette = b''.join(bytes((i, i, i, 0)) for i in range(256))
    offset = 54 + len(palette)
    pixels = row * height
    header = struct.pack('<2sIHHIIiiHHIIiiII', b'BM', offset + len(pixels), 0, 0, offset,
                         40, width, height, 1, bpp, 0, len(pixels), 2835, 2835,
                         256 if palette else 0, 0)
    return header + palette + pixels


def _patch(data, offset, fmt, value):
    data = bytearray(data)
    if len(data) < offset + struct.calcsize(fmt):
        data.extend(b'\0' * (offset + struct.calcsize(fmt) - len(data)))
    struct.pack_into(fmt, data, offset, value)
    return bytes(data)


# Ways to damage a BMP's header, each on a real picture of the data set.
BMP_HEADER_DAMAGE = [
    ('magic', lambda d: b'BX' + d[2:]),
    ('pixel offset past the end', lambda d: _patch(d, 10, '<I', 0x7FFFFFF0)),
    ('info size 0', lambda d: _patch(d, 14, '<I', 0)),
    ('width -7', lambda d: _patch(d, 18, '<i', -7)),
    ('width and height 2^30', lambda d: _patch(_patch(d, 18, '<i', 1 << 30), 22, '<i', 1 << 30)),
    ('height -2^31', lambda d: _patch(d, 22, '<i', -(1 << 31))),
    ('7 bits per pixel', lambda d: _patch(d, 28, '<H', 7)),
    ('4104 bits per pixel', lambda d: _patch(d, 28, '<H', 4104)),
    ('1048 bits per pixel at 10240x256',
     lambda d: _patch(_patch(_patch(d, 18, '<i', 10240), 22, '<i', 256), 28, '<H', 1048)),
    ('compression 99', lambda d: _patch(d, 30, '<I', 99)),
    ('RLE8 with garbage', lambda d: _patch(_patch(d, 28, '<H', 8), 30, '<I', 1)),
    ('bitfields of 32 bits with masks 0', lambda d: _patch(_patch(d, 28, '<H', 32), 30, '<I', 3)),
    ('256 colours said, none there', lambda d: _patch(_patch(d, 28, '<H', 8), 46, '<I', 0xFFFFFF)),
    ('header only', lambda d: d[:54]),
]

TEXT = b'Esto no es un dibujo.\nNi un sonido.\n'


def bmp_claiming(width, height, bpp, info=40, compression=0):
    """A BMP header (with its bit-field masks or palette) claiming width x
    height, followed by 64 bytes of pixels: far fewer than its rows."""
    extra = b''
    if compression == 3:
        extra = struct.pack('<III', 0xF800, 0x07E0, 0x001F)
    if bpp <= 8:
        extra = b'\x40\x80\xc0\x00' * (1 << bpp)
    offset = 14 + info + len(extra)
    if info == 12:
        head = struct.pack('<IHHHH', 12, width, height, 1, bpp)
    else:
        head = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bpp, compression, 0, 2835, 2835, 0, 0)
    pixels = b'\x5a' * 64
    return struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset) + head + extra + pixels


# Pictures whose header claims far more rows than the file holds: the
# compatibility library's SDL 2 allocates and clears all that before it
# reads a row, unless the program refuses the picture first.
BMP_CLAIMS = [
    ('claims 2 x 2^30 at 15 bits', bmp_claiming(2, 1 << 30, 15)),
    ('claims 2 x 2^30 at 24 bits', bmp_claiming(2, 1 << 30, 24)),
    ('claims 16383 x 65535 at 24 bits', bmp_claiming(16383, 65535, 24)),
    ('claims 16383 x 65535 at 32 bits', bmp_claiming(16383, 65535, 32)),
    ('claims 1 x -2^30 (top-down) at 32 bits', bmp_claiming(1, -(1 << 30), 32)),
    ('claims 16383 x 32767 at 24 bits in the old header', bmp_claiming(16383, 32767, 24, info=12)),
    ('claims 16383 x 65535 at 8 bits', bmp_claiming(16383, 65535, 8)),
    ('claims 16383 x 65535 at 4 bits', bmp_claiming(16383, 65535, 4)),
    ('claims 16383 x 65535 at 16 bits in bit fields', bmp_claiming(16383, 65535, 16, compression=3)),
]


def _damaged_by_name(kind, damage_list, data):
    for name, damage in damage_list:
        if name == kind:
            return damage(data)
    raise KeyError(kind)


def wav_damage(data):
    return [
        ('channels 0', _patch(data, 22, '<H', 0)),
        ('rate 0', _patch(data, 24, '<I', 0)),
        ('rate 1', _patch(data, 24, '<I', 1)),
        ('rate 10 MHz', _patch(data, 24, '<I', 10000000)),
        ('8 bits, 6 channels, 345 Hz',
         _patch(_patch(_patch(data, 22, '<H', 6), 24, '<I', 345), 34, '<H', 8)),
        ('7 bits per sample', _patch(data, 34, '<H', 7)),
        ('data size 2^31', _patch(data, 40, '<I', 0x7FFFFFFF)),
        ('a LIST chunk of 2^31 before the data',
         data[:36] + b'LIST' + struct.pack('<I', 0x7FFFFFF0) + b'INFO' + data[36:]),
        ('format tag 0x55', _patch(data, 20, '<H', 0x55)),
    ]


def midi_damage(data):
    return [
        ('9999 tracks', _patch(data, 10, '>H', 9999)),
        ('track length 2^31', _patch(data, 18, '>I', 0x7FFFFFFF)),
        ('format 7, division 0', _patch(_patch(data, 8, '>H', 7), 12, '>H', 0)),
    ]


def ttf_damage(data):
    tables = struct.unpack_from('>H', data, 4)[0]
    past_end = data
    for i in range(tables):
        past_end = _patch(past_end, 12 + 16 * i + 8, '>I', 0x7FFFFF00)
    offsets = {}
    for i in range(tables):
        tag, _, offset, _ = struct.unpack_from('>4sIII', data, 12 + 16 * i)
        offsets[tag] = offset
    # 16 units per em and an ascent of 32767: lines 41000 pixels high at 20 points
    tall = _patch(_patch(data, offsets[b'head'] + 18, '>H', 16), offsets[b'hhea'] + 4, '>h', 32767)
    return [
        ('65535 tables', _patch(data, 4, '>H', 0xFFFF)),
        ('table offsets past the end', past_end),
        ('16 units per em, ascent 32767', tall),
    ]


def jpeg_damage(data):
    damaged = [('markers scrambled', data[:2] + bytes(b ^ 0x5A for b in data[2:200]) + data[200:])]
    sof = data.find(b'\xff\xc0')
    if sof > 0:
        # the frame header: length, precision, height, width, components
        damaged += [
            ('frame of 65535x65535', _patch(_patch(data, sof + 5, '>H', 0xFFFF), sof + 7, '>H', 0xFFFF)),
            ('frame of 0x0', _patch(_patch(data, sof + 5, '>H', 0), sof + 7, '>H', 0)),
            ('200 components', _patch(data, sof + 9, '>B', 200)),
            ('header only', data[:sof + 10]),
        ]
    return damaged


_huge = None


def huge_picture():
    """A 4000x4000 24-bit BMP, written once per test process."""
    global _huge
    if _huge is None:
        directory = scratch_dir('corvane-huge-')
        _huge = directory / 'huge.bmp'
        _huge.write_bytes(bmp(4000, 4000))
    return _huge


def picture_variants(original):
    """(kind, content) for a BMP file; content None removes the file."""
    variants = [
        ('missing', None),
        ('empty', b''),
        ('truncated', original[:len(original) // 2]),
        ('truncated in its header', original[:30]),
        ('text', TEXT),
        ('a JPEG', data_path('media', 'teapot.jpg')),
        ('0x0', bmp(0, 0)),
        ('1x1', bmp(1, 1)),
        ('1x1 of 8 bits', bmp(1, 1, bpp=8)),
        ('huge', huge_picture()),
        ('the 34-byte picture of 1048 bits', FRAME_CORPUS / 'crash-bitcount-1048-at-10240x256'),
    ]
    variants += [('header: ' + name, damage(original)) for name, damage in BMP_HEADER_DAMAGE]
    variants += BMP_CLAIMS
    return variants


def other_variants(path, original):
    """(kind, content) for a sound, music, font or JPEG file."""
    variants = [
        ('missing', None),
        ('empty', b''),
        ('truncated', original[:len(original) // 2]),
        ('truncated in its header', original[:12]),
        ('text', TEXT),
        ('a BMP', bmp(8, 8)),
    ]
    damage = {'.wav': wav_damage, '.mid': midi_damage, '.ttf': ttf_damage, '.jpg': jpeg_damage}[path.suffix]
    variants += [('header: ' + name, content) for name, content in damage(original)]
    if path.suffix == '.jpg':
        # imagedemo loads whatever SDL_image recognises by its content.
        variants += [('0x0 BMP', bmp(0, 0)), ('1x1 BMP', bmp(1, 1)), ('huge BMP', huge_picture())]
        variants += [('a BMP that ' + kind, content) for kind, content in BMP_CLAIMS]
    return variants


def every_byte_maps():
    """Maps whose drawn rows hold every byte value 0..255: the view's first
    rows (300..399) in three maps, and all drawn rows (10..399) swept."""
    maps = []
    for k in range(3):
        data = bytearray(i % 3 for i in range(400))
        for i in range(100):
            data[300 + i] = min(100 * k + i, 255)
        maps.append(('bytes %d..%d in rows 30..39' % (100 * k, min(100 * k + 99, 255)), bytes(data)))
    maps.append(('every byte swept over rows 1..39', bytes((i * 7) % 256 for i in range(400))))
    maps.append(('all 255', b'\xff' * 400))
    maps.append(('all 128', b'\x80' * 400))
    return maps


def map_variants(original):
    return [
        ('missing', None),
        ('empty', b''),
        ('truncated', original[:200]),
        ('one byte', original[:1]),
        ('text', TEXT),
        ('500 bytes', original + b'\x09' * 100),
    ] + every_byte_maps()


DESCRIPTOR_LINES = [
    ('missing', None),
    ('empty file', b''),
    ('15', b'15\n'),
    ('-3', b'-3\n'),
    ('99999999999', b'99999999999\n'),
    ('-99999999999', b'-99999999999\n'),
    ('empty line', b'\n9\n'),
    ('60-character line', b'9' * 60 + b'\n'),
    ('60 characters, a number at 49', b' ' * 48 + b'7' * 12 + b'\n'),
    ('binary line', bytes(range(256)) + b'\n'),
    ('no line end', b'4'),
    ('words', b'nueve\n'),
]


def variants_of(path, original):
    if path.suffix == '.bmp':
        return picture_variants(original)
    if path.suffix == '.map':
        return map_variants(original)
    if path.suffix == '.dsc':
        return DESCRIPTOR_LINES
    return other_variants(path, original)


def broken_rundir(dataset, changes):
    """A run directory of dataset whose files are links to the data set's,
    but for changes {relative path: content} (None removes the file; bytes
    are written; a path is linked)."""
    source = data_path(dataset)
    if not source.is_dir():
        raise AssertionError('data set %s not found at %s: build the corvane_data target' % (dataset, source))
    run = scratch_dir('corvane-broken-')
    for path in sorted(source.rglob('*')):
        target = run / path.relative_to(source)
        if path.is_dir():
            target.mkdir(parents=True, exist_ok=True)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.symlink_to(path)
    for name, content in changes.items():
        target = run / name
        if target.is_symlink() or target.exists():
            target.unlink()
        if content is None:
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(content, pathlib.Path):
            target.symlink_to(content)
        else:
            target.write_bytes(content)
    return run


def data_files(dataset, names=None, pattern=None):
    """The relative names of a data set's files (those named, or matching)."""
    source = data_path(dataset)
    found = sorted(str(p.relative_to(source)) for p in source.rglob('*')
                   if p.is_file() and not p.name.endswith('.LICENSE'))
    if names is not None:
        found = [n for n in found if n in names]
    if pattern is not None:
        found = [n for n in found if re.fullmatch(pattern, n)]
    return found


BOUND_MB = 256   # what a program may take beyond twice the bytes of its changed files


def memory_bound_mb(changes):
    """The peak memory a run may reach: a picture costs memory in proportion
    to its file (its copy in the display format, and the picture read), so
    twice the changed files' bytes, on top of BOUND_MB."""
    changed = 0
    for content in changes.values():
        if isinstance(content, pathlib.Path):
            changed += content.stat().st_size
        elif content is not None:
            changed += len(content)
    return BOUND_MB + 2 * changed // (1024 * 1024)


def peak_mb(pid):
    """The process's peak resident memory so far (VmHWM), or 0 once gone."""
    try:
        with open('/proc/%d/status' % pid) as status:
            for line in status:
                if line.startswith('VmHWM:'):
                    return int(line.split()[1]) // 1024
    except OSError:
        pass
    return 0


def watch(program, bound_mb, started, deadline):
    """Waits for program to end while watching its memory: a program whose
    peak passes bound_mb, or that has neither started (started() true) nor
    ended after deadline seconds, is killed by its PID, as a start-up that
    allocates what a header claims would otherwise take the machine's
    memory. Returns (its peak in MB, None or why it was killed)."""
    peak = 0
    began = time.monotonic()
    while program.running():
        peak = max(peak, peak_mb(program.pid))
        if peak > bound_mb:
            program.kill()
            return peak, 'took %d MB, past its bound of %d MB' % (peak, bound_mb)
        if time.monotonic() - began > deadline and not started():
            program.kill()
            return peak, 'neither played nor ended within %d s' % deadline
        time.sleep(0.02)  # how often the memory is sampled
    return peak, None


def sanitizer_report(stderr):
    return any(word in stderr for word in SANITIZER_WORDS)
