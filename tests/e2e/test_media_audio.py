"""What the sound examples play, read back from SDL's disk audio driver,
which writes every mixed buffer to a file."""

import array
import unittest

import corvane_e2e as e2e
import media_fixtures


def size(path):
    return path.stat().st_size if path.exists() else 0


def played(program, files, enough, end):
    """Runs program with its sound going to a file until enough(data) holds,
    ends it with end ('key' or 'close'), returns (result, data)."""
    run = media_fixtures.media_rundir(files=files)
    audio = run / 'audio.raw'
    with e2e.Display() as display:
        p = display.start(program, run, env=media_fixtures.disk_env(audio))
        p.wait_window()
        e2e.wait_until(lambda: size(audio) and enough(audio.read_bytes()), 'sound from %s' % program)
        if end == 'key':
            p.key('a')
        else:
            p.close_request()
        result = p.wait()
    return result, audio.read_bytes()


class Sound(unittest.TestCase):
    def test_noisedemo_plays_the_same_noise_from_rand_on_every_run(self):
        # 11025 Hz, 16-bit mono, 4096 samples: 8192 bytes a buffer. Buffers
        # written while the device was still paused are silence (zeros).
        # The library's rendition of six buffers of the noise, of which the
        # first half is compared: its end is followed by silence there, by
        # more noise in the program.
        noise = bytes(value % 256 for value in media_fixtures.glibc_rand(6 * 8192))
        expected = media_fixtures.rendition(noise, 11025, 1)
        self.assertGreater(len(expected), len(noise) - 16, 'the library lost the noise')
        want = len(expected) // 2
        runs = []
        for _ in range(2):
            result, data = played('noisedemo', {}, lambda d: len(d.lstrip(b'\0')) >= want, 'close')
            self.assertEqual((result.status, result.stdout), (0, b''), result)
            runs.append(data.lstrip(b'\0')[:want])
        self.assertEqual(runs[0], runs[1])
        self.assertEqual(runs[0], expected[:want])

    def test_sounddemo_plays_the_explosion_once(self):
        # the mixer's format is the file's (22050 Hz, 16-bit stereo), so its
        # samples reach the library untouched, and the output holds what the
        # library makes of them
        wav, _ = media_fixtures.wav(4410)
        sound = media_fixtures.wav_rendition(wav, 2)
        self.assertGreater(len(sound), 4410 * 4 - 16, 'the library lost the sound')
        # four more mixer buffers after the sound, in the output's bytes
        after = 4 * 4096 * 2 * media_fixtures.samples_per_frame(22050, 2)

        def done(data):
            at = data.find(sound)
            return at >= 0 and len(data) >= at + len(sound) + after

        result, data = played('sounddemo', {'explosion.wav': wav}, done, 'key')
        self.assertEqual((result.status, result.stdout), (0, b''), result)
        at = data.find(sound)
        self.assertEqual(data.count(sound), 1)
        self.assertEqual(data[:at].strip(b'\0'), b'', 'sound before the explosion')
        self.assertEqual(data[at + len(sound):].strip(b'\0'), b'', 'sound after the explosion')

    def test_musicdemo_starts_its_tune_again_when_it_ends(self):
        # one short note: each play is a burst of sound that dies away
        tune = media_fixtures.midi([(72, 19)])
        window = 22050 * media_fixtures.samples_per_frame(22050, 2) // 20  # 50 ms of samples

        def onsets(data):
            samples = array.array('h', data[:len(data) // 2 * 2])
            levels = [max(map(abs, samples[i:i + window]), default=0)
                      for i in range(0, len(samples) - window + 1, window)]
            return [i for i in range(1, len(levels)) if levels[i] > 1000 and levels[i - 1] < 100]

        result, data = played('musicdemo', {'musica.mid': tune}, lambda d: len(onsets(d)) >= 3, 'key')
        self.assertEqual((result.status, result.stdout), (0, b''), result)
        starts = onsets(data)
        self.assertGreaterEqual(len(starts), 3)
        # the same length of tune between each start and the next
        gaps = [b - a for a, b in zip(starts, starts[1:])]
        self.assertLessEqual(max(gaps) - min(gaps), 1, starts)


if __name__ == '__main__':
    unittest.main()
