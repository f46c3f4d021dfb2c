"""Data files for the media examples' tests, made on the spot.

Pixel and sample checks need files whose contents the test knows, so the
media tests make their own in place of the shipped data set:

  font() -> bytes               a TrueType font (DejaVu Sans Bold), for "ariblk.ttf"
  jpeg(width, height, blocks, background) -> bytes
                                a JPEG of solid rectangles (x0, y0, x1, y1, (r, g, b)),
                                x1 and y1 excluded, on 8-pixel boundaries so that
                                the colours survive the compression
  decoded_jpeg(path) -> (w, h, bytes)
                                the picture as libjpeg decodes it, in RGB rows
  ppm(data) -> (w, h, bytes)    a binary PPM (P6) of 8-bit samples, read by its grammar
  wav(frames, rate=22050, channels=2) -> (file bytes, sample bytes)
                                a 16-bit WAV of pseudo-random samples that occur
                                nowhere else, and the raw samples it holds
  midi(notes, rest_ticks=0, ticks=96, tempo=500000) -> bytes
                                a format-0 MIDI file playing the notes
                                (key, length in ticks) one after another,
                                then silence for rest_ticks
  media_rundir(remove=(), files=None) -> pathlib.Path
                                a run directory holding all four files
  glibc_rand(count) -> list     the first values of glibc's rand() unseeded
  text_mismatches(shot, font, at=(100, 100)) -> list
                                where a screenshot differs from "Hola Mundo..." in
                                font at size 20, (200, 200, 10) on a keyed-out red
                                background, drawn at `at` on black (empty: the same)
  drawn(shot) -> bool           whether a screenshot shows more than one colour:
                                something drawn on the window's first black
  disk_env(path) -> dict        SDL's disk audio driver, writing to path
  mix_env(path) -> dict         the feeder library (tests/robust/feeder.c)
                                recording to path every buffer that the
                                program's audio callback fills, before the
                                library converts it for its device

What the SDL 1.2 library in use makes of known sound, asked of the
corvane_audioref tool:
  mixer_chunk(wav_bytes, channels) -> bytes
                                a WAV file's samples as SDL_mixer, opened at
                                22050 Hz, 16-bit and channels, plays them
  samples_per_frame(rate, channels) -> int
                                16-bit samples that the disk driver writes for
                                each frame played at rate and channels
                                (classic SDL: as they are; the compatibility
                                library: resampled and remixed through SDL 2)
  realtime_disk_delay(rate, channels) -> int
                                the SDL_DISKAUDIODELAY (ms) that writes the
                                output in real time
"""

import functools
import io
import os
import pathlib
import random
import struct
import subprocess
import tempfile
import wave

import corvane_e2e

BLACK = (0, 0, 0)

FONT = pathlib.Path('/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf')


def font():
    if not FONT.is_file():
        raise AssertionError('%s not found: install fonts-dejavu-core' % FONT)
    return FONT.read_bytes()


def _tool(name):
    return pathlib.Path(os.environ.get('CORVANE_TESTS_BIN', '.')) / name


def jpeg(width, height, blocks=(), background=(0, 0, 0)):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, 'picture.jpg')
        argv = [str(_tool('corvane_jpegtool')), 'write', out, str(width), str(height)]
        argv += [str(c) for c in background]
        for x0, y0, x1, y1, color in blocks:
            argv += [str(v) for v in (x0, y0, x1, y1) + tuple(color)]
        subprocess.run(argv, check=True, timeout=60)
        return pathlib.Path(out).read_bytes()


def decoded_jpeg(path):
    return ppm(subprocess.run([str(_tool('corvane_jpegtool')), 'ppm', str(path)], capture_output=True,
                              check=True, timeout=60).stdout)


_PPM_SPACE = b' \t\n\v\f\r'


def ppm(data):
    """Width, height and samples of a binary PPM whose maxval is below 256.
    The header's fields are separated by whitespace and comments (# to the
    end of the line); exactly one whitespace byte follows the maxval, so
    samples that happen to be whitespace bytes stay samples."""
    if data[:2] != b'P6':
        raise AssertionError('not a binary PPM: %r' % data[:16])
    at = 2
    fields = []
    while len(fields) < 3:
        start = at
        while at < len(data) and (data[at] in _PPM_SPACE or data[at] == ord('#')):
            if data[at] == ord('#'):
                while at < len(data) and data[at] not in b'\r\n':
                    at += 1
            else:
                at += 1
        if at == start:
            raise AssertionError('PPM header: no whitespace before field %d' % (len(fields) + 1))
        start = at
        while at < len(data) and data[at] in b'0123456789':
            at += 1
        if at == start:
            raise AssertionError('PPM header: field %d is not a number: %r' % (len(fields) + 1, data[:at + 8]))
        fields.append(int(data[start:at]))
    w, h, maxval = fields
    if at >= len(data) or data[at] not in _PPM_SPACE:
        raise AssertionError('PPM header: no whitespace byte after the maxval')
    pixels = data[at + 1:]
    if not 0 < maxval < 256 or len(pixels) != w * h * 3:
        raise AssertionError('PPM: maxval %d, %d bytes of samples for %dx%d' % (maxval, len(pixels), w, h))
    return w, h, pixels


def wav(frames, rate=22050, channels=2, seed=8):
    rng = random.Random(seed)
    samples = struct.pack('<%dh' % (frames * channels),
                          *(rng.randint(-12000, 12000) for _ in range(frames * channels)))
    buf = io.BytesIO()
    with wave.open(buf, 'wb') as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(samples)
    return buf.getvalue(), samples


def _vlq(n):
    out = [n & 0x7f]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7f))
        n >>= 7
    return bytes(reversed(out))


def midi(notes, rest_ticks=0, ticks=96, tempo=500000, program=0):
    track = _vlq(0) + b'\xff\x51\x03' + tempo.to_bytes(3, 'big')
    track += _vlq(0) + bytes([0xc0, program])
    for key, length in notes:
        track += _vlq(0) + bytes([0x90, key, 110]) + _vlq(length) + bytes([0x80, key, 0])
    track += _vlq(rest_ticks) + b'\xff\x2f\x00'
    return (b'MThd' + struct.pack('>IHHH', 6, 0, 1, ticks)
            + b'MTrk' + struct.pack('>I', len(track)) + track)


def media_rundir(remove=(), files=None):
    base = {
        'ariblk.ttf': font(),
        'teapot.jpg': jpeg(64, 48, [(0, 0, 32, 24, (200, 40, 40))], (40, 40, 200)),
        'explosion.wav': wav(2205)[0],
        'musica.mid': midi([(60, 48), (64, 48), (67, 96)]),
    }
    base.update(files or {})
    for name in remove:
        del base[name]
    return corvane_e2e.rundir(files=base)


def glibc_rand(count):
    """glibc's rand() from its initial state (the same as srand(1))."""
    r = [0] * 34
    r[0] = 1
    for i in range(1, 31):
        r[i] = (16807 * r[i - 1]) % 2147483647
    for i in range(31, 34):
        r[i] = r[i - 31]
    # the first 310 outputs are thrown away by glibc's seeding
    state = r
    out = []
    total = 310 + count
    for k in range(34, 34 + total):
        value = (state[k - 31] + state[k - 3]) & 0xffffffff
        state.append(value)
        if k >= 344:
            out.append(value >> 1)
    return out


def disk_env(path):
    return {'SDL_AUDIODRIVER': 'disk', 'SDL_DISKAUDIOFILE': str(path)}


def mix_env(path):
    feeder = os.environ.get('CORVANE_FEEDER', '')
    if not os.access(feeder, os.R_OK):
        raise AssertionError('feeder library %r not built (target corvane_feeder)' % feeder)
    return {'LD_PRELOAD': feeder, 'CORVANE_MIX_FILE': str(path)}


def drawn(shot):
    return len(shot.colors()) > 1


def text_mismatches(shot, font, at=(100, 100)):
    out = subprocess.run([str(_tool('corvane_textref')), str(font), '20', 'Hola Mundo...'], capture_output=True,
                         check=True, timeout=60).stdout.decode().splitlines()
    w, h = map(int, out[0].split())
    palette = [tuple(map(int, line.split())) for line in out[1:257]]
    if palette[0] != (255, 0, 0):
        raise AssertionError('the reference text has background %s, not red' % (palette[0],))
    left, top = at
    wrong = []
    for y, line in enumerate(out[257:257 + h]):
        for x, index in enumerate(map(int, line.split())):
            # index 0 is the background: keyed out, so the black display shows
            want = BLACK if index == 0 else palette[index]
            got = shot.pixel(left + x, top + y)
            if got != want:
                wrong.append(((left + x, top + y), got, want))
    outside = shot.colors()
    outside.subtract(shot.colors((left, top, left + w, top + h)))
    outside = +outside
    if outside != {BLACK: shot.width * shot.height - w * h}:
        wrong.append(('outside the text', dict(outside.most_common(4)), BLACK))
    return wrong


def _audioref(args, source=None, delay=5):
    """Runs corvane_audioref with args, source (bytes) as its input file
    "in" after them when given; returns (result, the disk driver's output,
    leading and trailing silence (zero bytes) stripped)."""
    with tempfile.TemporaryDirectory() as tmp:
        out = pathlib.Path(tmp) / 'out.raw'
        if source is not None:
            (pathlib.Path(tmp) / 'in').write_bytes(source)
            args = args + ['in']
        env = dict(disk_env(out), SDL_DISKAUDIODELAY=str(delay))
        result = corvane_e2e.run_headless(_tool('corvane_audioref'), tmp, env=env, args=args)
        if result.status != 0:
            raise AssertionError('corvane_audioref %s failed: %r' % (args[0], result))
        return result, (out.read_bytes() if out.exists() else b'').strip(b'\0')


def mixer_chunk(wav_bytes, channels):
    return _audioref(['chunk', str(channels)], wav_bytes)[0].stdout


@functools.lru_cache(maxsize=None)
def samples_per_frame(rate, channels):
    # one second of a steady level, never silent: its length in the output
    frames = rate
    level = struct.pack('<h', 8000) * (frames * channels)
    out = len(_audioref(['raw', str(rate), str(channels)], level)[1]) / 2
    return max(1, round(out / frames))


def realtime_disk_delay(rate, channels, probe_delay=20):
    """The disk driver sleeps its delay after each buffer it writes, and the
    device's buffers need not be the program's: the delay is scaled by how
    fast the device takes frames at a known delay."""
    result, _ = _audioref(['pace', str(rate), str(channels)], delay=probe_delay)
    taken = float(result.stdout.decode().strip())
    return max(1, round(probe_delay * taken / rate))
