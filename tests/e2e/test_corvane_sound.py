"""corvane's sound: a game of continuous fire into diving enemies, with the
music playing, stays clean.

The game is run twice side by side on the dummy video driver, the feeder
library (tests/robust/feeder.c) giving it its input: once with the music
alone, once with Left Shift held from the fifth second on, every enemy made
to dive down the ship's column (CORVANE_RAND) so that the shots meet them.
SDL's disk audio driver writes each buffer of its device and then sleeps
that buffer's length, so the sound keeps in step with the game's 30 ms
frames as on a sound card. What is measured is the game's own mix, each
buffer as the program's audio callback hands it to the library (the
feeder's CORVANE_MIX_FILE): the compatibility library resamples it for its device, classic SDL passes
it on. The music is mixed the same on both runs, so the second run less the
first is what the sound effects add.
"""

import array
import math
import pathlib
import sys
import tempfile
import unittest
import wave

import media_fixtures
from corvane_e2e import data_path, preload_env, rundir, sdl_library, start_headless

RATE = 22050
FRAMES = 4096                  # the mixer's buffer, in sample frames
COMPAT = sdl_library().startswith('compatibility')
# The disk driver's delay that keeps the device in real time; its device
# takes frames at the same pace whatever the channel count.
DISK_DELAY_MS = media_fixtures.realtime_disk_delay(RATE, 1)
FULL_SCALE = 32767
FIRE_FRAME = 170               # about 5 s of music alone, then fire...
QUIT_FRAME = 320               # ...for about 4.5 s, into the tune's loud part
MAX_CLIPPED = 0.001            # fraction of samples at full scale
MAX_CLIPPED_FRAMES = 4         # frames in a row at full scale


def samples(path):
    data = path.read_bytes()
    a = array.array('h', data[:len(data) // 2 * 2])
    if sys.byteorder == 'big':
        a.byteswap()  # the file is little-endian
    return a


def buffers(a, size):
    return [a[i:i + size] for i in range(0, len(a) - size + 1, size)]


def first_sound(bufs):
    return next((i for i, b in enumerate(bufs) if any(b)), None)


def rms(values):
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else 0.0


def clipping(values):
    """(fraction of the samples at full scale, longest run of them)."""
    clipped = run = longest = 0
    for v in values:
        if v >= FULL_SCALE or v <= -FULL_SCALE:
            clipped += 1
            run += 1
            longest = max(longest, run)
        else:
            run = 0
    return clipped / len(values), longest


def play(fire):
    """One scripted game: (program, its mix's file, its feed log)."""
    run = rundir('corvane')
    out = pathlib.Path(tempfile.mkdtemp(prefix='corvane-sound-', dir=run))
    audio, mix, log = out / 'audio.raw', out / 'mix.raw', out / 'feed.log'
    feed = ['1:key', '%d:quit' % QUIT_FRAME]
    if fire:
        feed.insert(1, '%d:shift' % FIRE_FRAME)
    env = preload_env()
    mixing = media_fixtures.mix_env(mix)
    env.update({
        'LD_PRELOAD': mixing['LD_PRELOAD'] + ':' + env['LD_PRELOAD'],
        'CORVANE_RAND': '320,0',
        'CORVANE_FEED': ','.join(feed),
        'CORVANE_FEED_LOG': str(log),
        'SDL_AUDIODRIVER': 'disk',
        'SDL_DISKAUDIOFILE': str(audio),
        'SDL_DISKAUDIODELAY': str(DISK_DELAY_MS),
        'CORVANE_MIX_FILE': mixing['CORVANE_MIX_FILE'],
    })
    return start_headless('corvane', run, env=env), mix, log


class FireWithMusic(unittest.TestCase):
    def test_continuous_fire_and_explosions_over_the_music_do_not_clip(self):
        games = [play(fire) for fire in (False, True)]
        for game, _, log in games:
            result = game.wait(timeout=120)
            self.assertEqual((result.status, result.stdout), (0, b''), result)
            delivered = log.read_text().split()[0::2] if log.exists() else []
            self.assertIn('quit', delivered, 'the game ended before its input')
        # The mixer's format as the game opened it: mono, or stereo on the
        # compatibility library, whose conversion to mono overruns SDL_mixer's
        # buffer for the music.
        for _, mixfile, _ in games:
            rate, fmt, channels, chunk = map(int, pathlib.Path(str(mixfile) + '.format').read_text().split())
            self.assertEqual((rate, fmt, channels, chunk), (RATE, 0x8010, 2 if COMPAT else 1, FRAMES))
        per_frame = channels
        size = FRAMES * per_frame  # one mixer buffer in 16-bit samples
        per_s = RATE / FRAMES      # buffers a second
        music, mix = (buffers(samples(mixfile), size) for _, mixfile, _ in games)
        with wave.open(str(data_path('corvane', 'sounds', 'disparo.wav'))) as w:
            shot = w.getnframes()
        self.assertLess(shot, FRAMES, 'the shot outlasts a buffer: the check for explosions needs its end')

        # Line the two tunes up by their first buffer of sound.
        m0, f0 = first_sound(music), first_sound(mix)
        self.assertIsNotNone(m0, 'no music')
        self.assertIsNotNone(f0, 'no sound in the game with fire')
        count = min(len(music) - m0, len(mix) - f0)
        added = [[a - b for a, b in zip(mix[f0 + i], music[m0 + i])] for i in range(count)]
        start = next((i for i, b in enumerate(added) if any(b)), None)
        self.assertIsNotNone(start, 'fire added no sound')
        # Before the fire the two runs are the same tune, sample for sample.
        self.assertGreater(start, 3 * per_s, 'sound effects before the fire')
        self.assertGreater(count - start, 3 * per_s, 'less than 3 s of fire')

        fire = [v for b in mix[f0 + start:f0 + count] for v in b]
        alone = [v for b in music[m0 + start:m0 + count] for v in b]
        fraction, longest = clipping(fire)
        detail = 'of %d samples of fire, %.4f%% at full scale, at most %d in a row' % (
            len(fire), 100 * fraction, longest)
        self.assertLess(fraction, MAX_CLIPPED, detail)
        self.assertLessEqual(longest, MAX_CLIPPED_FRAMES * per_frame, detail)
        # The effects are heard over the music.
        self.assertGreater(rms(fire), 1.5 * rms(alone), 'fire rms %.0f, music alone %.0f' % (rms(fire), rms(alone)))
        # Each buffer's shots have ended well before its end; what sounds
        # there besides the music is an explosion.
        exploding = sum(1 for b in added[start:] if max(map(abs, b[shot * per_frame:])) > 1000)
        self.assertGreaterEqual(exploding, 3, 'no explosion during the fire')


if __name__ == '__main__':
    unittest.main()
