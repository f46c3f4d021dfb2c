"""What the sound examples play: each buffer that a program's audio callback
fills, as the program made it, recorded by the feeder library, and what SDL's
disk audio driver was given, which it writes to a file (the compatibility
library resamples on the way, and where the sound begins within the first
buffer it converts changes its bytes there)."""

import array
import unittest

import corvane_e2e as e2e
import media_fixtures


def read(path):
    return path.read_bytes() if path.exists() else b''


def played(program, files, enough, end):
    """Runs program with its sound going to the disk driver's file, and each
    buffer that its audio callback fills recorded before the library
    converts it (media_fixtures.mix_env), until enough(device, mix) holds
    for the bytes of the two; ends it with end ('key' or 'close'); returns
    (result, device, mix)."""
    run = media_fixtures.media_rundir(files=files)
    audio, mix = run / 'audio.raw', run / 'mix.raw'
    env = media_fixtures.disk_env(audio)
    env.update(media_fixtures.mix_env(mix))
    with e2e.Display() as display:
        p = display.start(program, run, env=env)
        p.wait_window()
        e2e.wait_until(lambda: enough(read(audio), read(mix)), 'sound from %s' % program)
        if end == 'key':
            p.key('a')
        else:
            p.close_request()
        result = p.wait()
    return result, read(audio), read(mix)


def heard(device):
    """Whether the device was given any sound: the comparisons are made on
    the program's own buffers, and this says that they went on to it."""
    return device.strip(b'\0') != b''


class Sound(unittest.TestCase):
    def test_noisedemo_plays_the_same_noise_from_rand_on_every_run(self):
        # 11025 Hz, 16-bit mono, 4096 samples: 8192 bytes a buffer, each
        # byte rand() % 256. SDL asks for none while the device is paused,
        # so the noise begins with the first buffer.
        want = 3 * 8192
        noise = bytes(value % 256 for value in media_fixtures.glibc_rand(want))
        runs = []
        for _ in range(2):
            result, _, mix = played('noisedemo', {}, lambda d, m: len(m) >= want and heard(d), 'close')
            self.assertEqual((result.status, result.stdout), (0, b''), result)
            runs.append(mix[:want])
        self.assertEqual(runs[0], runs[1])
        self.assertEqual(runs[0], noise)

    def test_sounddemo_plays_the_explosion_once(self):
        # the mixer's format is the file's (22050 Hz, 16-bit stereo): 4 bytes
        # a frame
        wav, _ = media_fixtures.wav(4410)
        sound = media_fixtures.mixer_chunk(wav, 2)
        self.assertEqual(len(sound), 4410 * 4, 'the library lost part of the sound')
        after = 4 * 4096 * 4  # four more mixer buffers after the sound

        def done(device, mix):
            at = mix.find(sound)
            return at >= 0 and len(mix) >= at + len(sound) + after and heard(device)

        result, _, mix = played('sounddemo', {'explosion.wav': wav}, done, 'key')
        self.assertEqual((result.status, result.stdout), (0, b''), result)
        at = mix.find(sound)
        self.assertEqual(at % 4, 0, 'the explosion begins within a frame')
        self.assertEqual(mix.count(sound), 1)
        self.assertEqual(mix[:at].strip(b'\0'), b'', 'sound before the explosion')
        self.assertEqual(mix[at + len(sound):].strip(b'\0'), b'', 'sound after the explosion')

    def test_musicdemo_starts_its_tune_again_when_it_ends(self):
        # one short note: each play is a burst of sound that dies away
        tune = media_fixtures.midi([(72, 19)])
        window = 22050 * media_fixtures.samples_per_frame(22050, 2) // 20  # 50 ms of samples

        def onsets(data):
            samples = array.array('h', data[:len(data) // 2 * 2])
            levels = [max(map(abs, samples[i:i + window]), default=0)
                      for i in range(0, len(samples) - window + 1, window)]
            return [i for i in range(1, len(levels)) if levels[i] > 1000 and levels[i - 1] < 100]

        result, data, _ = played('musicdemo', {'musica.mid': tune}, lambda d, _: len(onsets(d)) >= 3, 'key')
        self.assertEqual((result.status, result.stdout), (0, b''), result)
        starts = onsets(data)
        self.assertGreaterEqual(len(starts), 3)
        # the same length of tune between each start and the next
        gaps = [b - a for a, b in zip(starts, starts[1:])]
        self.assertLessEqual(max(gaps) - min(gaps), 1, starts)


if __name__ == '__main__':
    unittest.main()
