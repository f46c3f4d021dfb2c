"""What textdemo and imagedemo put on the screen, read from screenshots of
their windows under an Xvfb of the test's own."""

import unittest

import corvane_e2e as e2e
import media_fixtures

BLACK = (0, 0, 0)


def shown(display, program, run, env):
    """Starts program, returns it, still running, and its window's screenshot."""
    p = display.start(program, run, env=env)
    p.wait_window()
    return p, p.screenshot_when(media_fixtures.drawn, 'a picture from %s' % program)


class Pictures(unittest.TestCase):
    def test_textdemo_draws_its_line_at_100_100_without_its_background(self):
        run = media_fixtures.media_rundir()
        record = run / 'record'
        with e2e.Display() as display:
            program, shot = shown(display, 'textdemo', run, e2e.preload_env(record=record))
            # font and text released before the wait, right after the picture
            e2e.wait_until(lambda: 'TTF_CloseFont' in e2e.read_record(record), 'the font closed', timeout=30)
            self.assertEqual(e2e.read_record(record), ['SDL_SetVideoMode 640 480 24 0x40000001', 'TTF_CloseFont'])
            self.assertEqual(media_fixtures.text_mismatches(shot, run / 'ariblk.ttf'), [])
            self.assertGreater(shot.count((200, 200, 10)), 100)
            program.key('space')
            result = program.wait()
        self.assertEqual((result.status, result.stdout), (0, b''), result)
        self.assertEqual(e2e.read_record(record)[2:], ['TTF_Quit', 'SDL_Quit'])

    def test_imagedemo_shows_its_picture_from_the_top_left_corner(self):
        red, green, blue, white = (200, 40, 40), (40, 180, 60), (40, 40, 200), (230, 230, 230)
        cases = [
            # (name, width, height, blocks, background, {point: colour})
            ('smaller than the display', 64, 48, [(0, 0, 32, 24, red), (32, 24, 64, 48, green)], blue,
             {(0, 0): red, (31, 23): red, (32, 0): blue, (0, 24): blue, (32, 24): green,
              (63, 47): green, (64, 0): BLACK, (0, 48): BLACK, (64, 48): BLACK, (639, 479): BLACK}),
            ('larger than the display, cut at its edges', 704, 512,
             [(0, 0, 8, 8, red), (632, 472, 640, 480, green), (640, 0, 704, 512, white),
              (0, 480, 704, 512, white)], blue,
             {(0, 0): red, (7, 7): red, (8, 8): blue, (631, 471): blue, (632, 472): green,
              (639, 479): green, (639, 0): blue, (0, 479): blue}),
        ]
        for name, width, height, blocks, background, points in cases:
            with self.subTest(picture=name):
                picture = media_fixtures.jpeg(width, height, blocks, background)
                run = media_fixtures.media_rundir(files={'teapot.jpg': picture})
                record = run / 'record'
                with e2e.Display() as display:
                    program, shot = shown(display, 'imagedemo', run, e2e.preload_env(record=record))
                    for (x, y), want in points.items():
                        got = shot.pixel(x, y)
                        self.assertTrue(all(abs(a - b) <= 6 for a, b in zip(got, want)),
                                        'pixel (%d, %d) is %s, not %s' % (x, y, got, want))
                    self.assertEqual(shot.count(white), 0, 'parts beyond the display shown')
                    program.key('Escape')
                    result = program.wait()
                self.assertEqual((result.status, result.stdout), (0, b''), result)
                self.assertEqual(e2e.read_record(record), ['SDL_SetVideoMode 640 480 24 0x00000001', 'SDL_Quit'])


if __name__ == '__main__':
    unittest.main()
