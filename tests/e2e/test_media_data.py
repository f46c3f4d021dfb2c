"""The four media examples that read data files, run on the data set that
the build makes (build/data/media): what they show or play from it."""

import array
import unittest
import wave

import corvane_e2e as e2e
import media_fixtures

HAVE_DATA = e2e.data_path('media').is_dir()


@unittest.skipUnless(HAVE_DATA, 'the media data set is not built (target corvane_data)')
class ShippedData(unittest.TestCase):
    def run_until_key(self, program, check):
        # check(run, program, device, mix) with the files of the sound that
        # the device was given and of the program's own buffers
        run = e2e.rundir('media')
        audio, mix = run / 'audio.raw', run / 'mix.raw'
        env = media_fixtures.disk_env(audio)
        env.update(media_fixtures.mix_env(mix))
        with e2e.Display() as display:
            p = display.start(program, run, env=env)
            p.wait_window()
            p.settle()
            check(run, p, audio, mix)
            p.key('Return')
            result = p.wait()
        self.assertEqual((result.status, result.stdout), (0, b''), result)

    def test_textdemo_shows_its_line_in_the_shipped_font(self):
        def check(run, program, _audio, _mix):
            shot = program.screenshot_when(media_fixtures.drawn, 'the line of text')
            self.assertEqual(media_fixtures.text_mismatches(shot, run / 'ariblk.ttf'), [])
        self.run_until_key('textdemo', check)

    def test_imagedemo_shows_the_teapot(self):
        def check(run, program, _audio, _mix):
            w, h, pixels = media_fixtures.decoded_jpeg(run / 'teapot.jpg')
            shot = program.screenshot_when(media_fixtures.drawn, 'the teapot')
            for y in range(0, min(h, 480), 7):
                for x in range(0, min(w, 640), 7):
                    at = (y * w + x) * 3
                    want = tuple(pixels[at:at + 3])
                    got = shot.pixel(x, y)
                    self.assertTrue(all(abs(a - b) <= 4 for a, b in zip(got, want)),
                                    'pixel (%d, %d) is %s, the picture has %s' % (x, y, got, want))
        self.run_until_key('imagedemo', check)

    def test_sounddemo_plays_the_explosion(self):
        path = e2e.data_path('media', 'explosion.wav')
        with wave.open(str(path)) as w:
            self.assertEqual((w.getsampwidth(), w.getframerate()), (2, 22050))
        # the mixer plays a mono sound on both of its channels, as the
        # library converts it when it is loaded
        sound = media_fixtures.mixer_chunk(path.read_bytes(), 2)
        self.assertGreater(len(sound), 22050 * 4 // 10, 'less than 0.1 s of explosion')

        def check(_run, _program, audio, mix):
            e2e.wait_until(lambda: mix.exists() and sound in mix.read_bytes(), 'explosion in the mix')
            e2e.wait_until(lambda: audio.exists() and audio.read_bytes().strip(b'\0'), 'sound on the device')
        self.run_until_key('sounddemo', check)

    def test_musicdemo_plays_the_tune(self):
        per_frame = media_fixtures.samples_per_frame(22050, 2)

        def check(_run, _program, audio, _mix):
            def loud():
                data = audio.read_bytes() if audio.exists() else b''
                samples = array.array('h', data[:len(data) // 2 * 2])
                return len(samples) > 22050 * per_frame and max(map(abs, samples)) > 1000
            e2e.wait_until(loud, 'music in the output')
        self.run_until_key('musicdemo', check)


if __name__ == '__main__':
    unittest.main()
