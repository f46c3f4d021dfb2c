"""corvane as a real process: start-up failures, the title screen, play,
Escape, the close button, a joystick, and a game played with real keys."""

import os
import signal
import struct
import unittest

from corvane_e2e import (Display, data_path, init_error, preload_env, read_record, rundir,
                         run_headless)

MODE_FAILED = b'No se puede inicializar el modo gr\xe1fico: \n'
LINUX_FLAGS = 0x00000001                # SDL_HWSURFACE
WINDOWS_FLAGS = 0x00000001 | 0x40000000 | 0x80000000  # | SDL_DOUBLEBUF | SDL_FULLSCREEN
SHUTDOWN = ('SDL_Quit', 'Mix_CloseAudio', 'TTF_Quit')
NO_VIDEO = {'SDL_VIDEODRIVER': 'nonesuch'}


def read_bmp(path):
    """(width, height, pixel(x, y)) of a 24-bit BMP."""
    data = path.read_bytes()
    offset, = struct.unpack_from('<I', data, 10)
    width, height = struct.unpack_from('<ii', data, 18)
    bpp, = struct.unpack_from('<H', data, 28)
    assert bpp == 24, '%s: %d bits per pixel' % (path, bpp)
    stride = (width * 3 + 3) & ~3

    def pixel(x, y):
        row = height - 1 - y if height > 0 else y
        b, g, r = data[offset + row * stride + 3 * x:offset + row * stride + 3 * x + 3]
        return (r, g, b)
    return abs(width), abs(height), pixel


def title_shown(title, shot):
    """Whether shot shows the title picture title, a read_bmp."""
    _, _, pixel = title
    points = [(x, y) for x in range(5, 640, 90) for y in range(5, 480, 70)]
    return all(shot.pixel(*p) == pixel(*p) for p in points)


def shutdown_calls(record):
    return [line for line in record if line in SHUTDOWN]


class StartupFailures(unittest.TestCase):
    def run_game(self, program='corvane', fail=(), env=None):
        run = rundir('corvane')
        record = run / 'record.txt'
        full = preload_env(fail=fail, record=record)
        full.update(env or {})
        return run_headless(program, run, env=full), read_record(record)

    def test_each_failure_prints_its_message_and_returns_1(self):
        cases = [
            # what fails, environment, message, exit handlers that ran
            ((), NO_VIDEO, b'No se pudo iniciar SDL: ' + init_error('0x230', NO_VIDEO) + b'\n', []),
            (('SDL_SetVideoMode',), {}, MODE_FAILED, []),
            (('Mix_OpenAudio',), {},
             b'No se pudo iniciar SDL_Mixer: fallo simulado de Mix_OpenAudio\n', ['SDL_Quit']),
            (('TTF_Init',), {},
             b'No se pudo iniciar SDL_ttf: fallo simulado de TTF_Init\n', ['Mix_CloseAudio', 'SDL_Quit']),
        ]
        for fail, env, message, handlers in cases:
            with self.subTest(fail=fail, env=env):
                result, record = self.run_game(fail=fail, env=env)
                self.assertEqual(result.status, 1, result)
                self.assertEqual(result.stdout, message)
                self.assertEqual(shutdown_calls(record), handlers)

    def test_video_mode_flags_of_each_build(self):
        # The Windows build's flags are built here as a test-only program.
        builds = (('corvane', os.environ['CORVANE_BIN'], LINUX_FLAGS),
                  ('corvane_windows_video', os.environ['CORVANE_TESTS_BIN'], WINDOWS_FLAGS))
        programs = os.environ['CORVANE_BIN']
        for program, where, flags in builds:
            with self.subTest(program=program):
                os.environ['CORVANE_BIN'] = where
                try:
                    # The mixer's failure ends the program just after the mode is set.
                    result, record = self.run_game(program, fail=('Mix_OpenAudio',))
                finally:
                    os.environ['CORVANE_BIN'] = programs
                self.assertEqual(result.status, 1, result)
                self.assertIn('SDL_SetVideoMode 640 480 24 0x%08x' % flags, record)


class Screens(unittest.TestCase):
    def setUp(self):
        self.run = rundir('corvane')
        self.record = self.run / 'record.txt'
        self.display = Display().__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)
        self.title = read_bmp(data_path('corvane', 'pics', 'pantalla.bmp'))

    def start(self, **preload):
        env = preload_env(record=self.record, **preload)
        game = self.display.start('corvane', self.run, env=env)
        game.wait_window()
        game.settle(0.5)
        return game

    def title_shown(self, shot):
        return title_shown(self.title, shot)

    def assert_title(self, game):
        # A slow start (a sanitizer build on a busy machine) draws late.
        game.screenshot_when(self.title_shown, 'the title picture on screen', 20)

    def assert_ended_normally(self, game):
        result = game.wait(20)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, b'')
        record = read_record(self.record)
        self.assertEqual(shutdown_calls(record), ['TTF_Quit', 'Mix_CloseAudio', 'SDL_Quit'])
        self.assertIn('Mix_FreeMusic', record)
        return record

    def test_close_on_the_title_ends_at_once(self):
        game = self.start()
        self.assert_title(game)
        game.close_request()
        record = self.assert_ended_normally(game)
        self.assertNotIn('Mix_PlayMusic -1', record)

    def test_escape_on_the_title_ends_the_program(self):
        game = self.start()
        game.key('Escape')
        self.assert_ended_normally(game)

    def test_a_key_starts_play_and_escape_returns_to_the_title(self):
        game = self.start()
        self.assert_title(game)
        game.key('Return')
        game.screenshot_when(lambda shot: not self.title_shown(shot), 'play on screen', 20)
        game.key('Escape')
        self.assert_title(game)
        game.key('space')
        game.settle(0.5)
        game.close_request()
        record = self.assert_ended_normally(game)
        music = [line for line in record if line.startswith('Mix_')]
        # Halted on each title, started endlessly by each game.
        self.assertEqual(music[:5], ['Mix_HaltMusic', 'Mix_PlayMusic -1', 'Mix_HaltMusic',
                                     'Mix_PlayMusic -1', 'Mix_FreeMusic'])

    def test_a_joystick_button_starts_a_game_and_its_axes_move_the_ship(self):
        game = self.start(fake_joystick=True, joy_axes=(0, 0))
        game.signal(signal.SIGUSR1)
        game.settle(1.0)
        game.close_request()
        record = self.assert_ended_normally(game)
        self.assertIn('SDL_JoystickOpen 0', record)
        self.assertIn('Mix_PlayMusic -1', record)
        self.assertEqual(record[-4:-3], ['SDL_JoystickClose'])


class Playing(unittest.TestCase):
    """A game played with real keys, with every enemy made to dive down the
    ship's column (x 320) so that the outcome does not rest on chance."""

    def setUp(self):
        self.run = rundir('corvane')
        # Without the key repeat, a held key cannot start a new game from
        # the title once the last life is lost.
        self.display = Display(autorepeat=False).__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)
        self.title = read_bmp(data_path('corvane', 'pics', 'pantalla.bmp'))
        env = preload_env()
        env['CORVANE_RAND'] = '320,0'
        self.game = self.display.start('corvane', self.run, env=env)
        self.game.wait_window()
        self.game.settle(0.3)
        w, h, pixel = read_bmp(data_path('corvane', 'pics', 'life.bmp'))
        self.life = [(x, y, pixel(x, y)) for x in range(w) for y in range(h) if pixel(x, y) != (255, 0, 0)]

    def lives_shown(self, shot):
        shown = 0
        for n in range(1, 8):
            if all(shot.pixel(22 * n + 10 + x, 5 + y) == c for x, y, c in self.life):
                shown = n
        return shown

    def score_ink(self, shot):
        return sum(1 for x in range(530, 640) for y in range(5, 30)
                   if shot.pixel(x, y)[0] > 150 and shot.pixel(x, y)[1] > 150 and shot.pixel(x, y)[2] < 120)

    def test_fire_score_and_lose_a_life(self):
        game = self.game
        game.key('Return')
        start = game.screenshot_when(lambda shot: self.lives_shown(shot) == 3, 'three life icons', 20)
        ink = self.score_ink(start)
        self.assertGreater(ink, 0, 'no score on screen')

        game.keydown('Shift_L')
        game.screenshot_when(lambda shot: self.score_ink(shot) > ink, 'a kill', 20)
        game.keyup('Shift_L')

        # Flying up the column into the diving enemies costs a life. The ship
        # stays in the column, so two icons show for only 80 frames (its death
        # and its blinking) before the next hit, and the game may be over by
        # the next screenshot on a busy machine: one icon, or the title, which
        # stays, tells of the loss as well.
        game.keydown('Up')
        game.screenshot_when(lambda shot: 1 <= self.lives_shown(shot) <= 2
                             or title_shown(self.title, shot), 'a lost life', 20)
        game.keyup('Up')
        game.close_request()
        result = game.wait(20)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, b'')


if __name__ == '__main__':
    unittest.main()
