"""The four sprite examples as real processes: start-up failures, the first
picture, and the ways each one ends (Escape, the close button, the player's
ship meeting the enemy, by keys or by a joystick; shooterdemo also by the end
of the explosion that a hit starts)."""

import struct
import unittest

from corvane_e2e import Display, init_error, preload_env, read_record, rundir, run_headless, wait_until

PROGRAMS = ('spritedemo', 'tiledemo', 'scrolldemo', 'shooterdemo')
SCROLLING = ('scrolldemo', 'shooterdemo')
TILED = ('tiledemo', 'scrolldemo', 'shooterdemo')

MODE_FAILED = b'No se puede inicializar el modo gr\xe1fico: \n'

# The run directory's pictures: solid colours of known sizes. The player's
# ship is tall (20x200) so that, resting against the top edge, it still
# reaches down into the enemy's row (y 100 to 119): holding Up is then
# enough to meet shooterdemo's patrolling enemy, whatever the frame rate.
PLAYER, PLAYER_SIZE = (0, 255, 0), (20, 200)
ENEMY, ENEMY_SIZE = (0, 0, 255), (30, 20)
TILES = ((32, 48, 64), (96, 128, 32), (160, 64, 192))
BULLET = (255, 255, 0)
BLACK = (0, 0, 0)


def bmp(width, height, color):
    """A 24-bit BMP of one colour."""
    stride = (width * 3 + 3) & ~3
    row = bytes(color[::-1]) * width + b'\0' * (stride - width * 3)
    pixels = row * height
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def pictures(map_tile=None):
    files = {
        'minave.bmp': bmp(*PLAYER_SIZE, PLAYER),
        'nave.bmp': bmp(*ENEMY_SIZE, ENEMY),
        'balas.bmp': bmp(4, 8, BULLET),
    }
    for t, color in enumerate(TILES):
        files['tile%d.bmp' % t] = bmp(64, 64, color)
    for n in range(1, 8):
        files['explode%d.bmp' % n] = bmp(16, 16, (0, 128 + 10 * n, 128 + 10 * n))
    if map_tile is not None:
        files['map.map'] = bytes([map_tile]) * 400
    return files


# What each program holds to bring its ship onto the enemy: the enemy of
# the first three stands at (100, 100), up and to the left of the ship at
# (300, 300); shooterdemo's crosses x 300 on its patrol.
MEET_KEYS = {
    'spritedemo': ('Up', 'Left'),
    'tiledemo': ('Up', 'Left'),
    'scrolldemo': ('Up', 'Left'),
    'shooterdemo': ('Up',),
}
MEET_AXES = {
    'spritedemo': (-20, -20),
    'tiledemo': (-20, -20),
    'scrolldemo': (-20, -20),
    'shooterdemo': (0, -20),
}


def first_frame(p):
    """A screenshot once the first frame is on screen: the window is mapped
    before it, and every frame shows the still ship at (300, 300)."""
    return p.screenshot_when(lambda shot: shot.pixel(300, 300) == PLAYER,
                             'the first frame of %s' % p.name)


def shutdown(record):
    return [line for line in record if line in ('SDL_Quit', 'SDL_JoystickClose')]


NO_VIDEO = {'SDL_VIDEODRIVER': 'nonesuch'}


class StartupFailures(unittest.TestCase):
    def test_each_failure_prints_its_message_and_returns_1(self):
        cases = [
            # what fails, environment, message
            ((), NO_VIDEO, b'No se pudo iniciar SDL: ' + init_error('0x220', NO_VIDEO) + b'\n'),
            (('SDL_SetVideoMode',), {}, MODE_FAILED),
        ]
        for program in PROGRAMS:
            for fail, env, message in cases:
                with self.subTest(program=program, fail=fail, env=env):
                    run = rundir(files=pictures())
                    record = run / 'record.txt'
                    full = preload_env(fail=fail, record=record)
                    full.update(env)
                    result = run_headless(program, run, env=full)
                    self.assertEqual(result.status, 1, result)
                    self.assertEqual(result.stdout, message)
                    # SDL_Quit is registered only once the mode is set.
                    self.assertEqual(shutdown(read_record(record)), [])


class OnDisplay(unittest.TestCase):
    """One Xvfb for the tests of a class; each program in a run directory
    of its own, its SDL calls recorded. Held keys do not repeat: a held key
    is one press and one release, on either library."""

    @classmethod
    def setUpClass(cls):
        cls.display = Display(autorepeat=False).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.display.__exit__(None, None, None)

    def start_in(self, program, run, env=None, window=True):
        self.record = run / 'record.txt'
        full = preload_env(record=self.record)
        full.update(env or {})
        p = self.display.start(program, run, env=full)
        if window:
            p.wait_window()
        return p

    def hold_until_end(self, p, keys):
        # Together: the loop is unpaced, so keys pressed one after the other
        # could be many passes apart and the ship would miss its path.
        p.keydown(*keys)
        try:
            return p.wait(timeout=60)
        finally:
            self.display.xdotool('keyup', *keys)

    def meet_by_joystick(self, program, run, axes):
        # The ship moves from the first frame on; the program may end
        # before its window could be found.
        p = self.start_in(program, run, preload_env(fake_joystick=True, joy_axes=axes), window=False)
        result = p.wait(timeout=60)
        self.assertEqual(result.status, 0, result)
        record = read_record(self.record)
        self.assertIn('SDL_JoystickOpen 0', record)
        self.assertEqual(shutdown(record), ['SDL_JoystickClose', 'SDL_Quit'])

    def assert_clean_end(self, result):
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, b'')
        record = read_record(self.record)
        self.assertIn('SDL_SetVideoMode 640 480 24 0x00000001', record)
        self.assertEqual(shutdown(record), ['SDL_Quit'])


class Running(OnDisplay):
    def start(self, program, env=None, map_tile=1, window=True):
        return self.start_in(program, rundir(files=pictures(map_tile)), env, window)

    def test_first_picture(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.start(program)
                shot = first_frame(p)
                self.assertEqual((shot.width, shot.height), (640, 480))
                # The ship stands still at (300, 300) until a key moves it.
                self.assertEqual(shot.pixel(300, 300), PLAYER)
                self.assertEqual(shot.pixel(319, 479), PLAYER)
                if program != 'shooterdemo':
                    self.assertEqual(shot.pixel(100, 100), ENEMY)
                    self.assertEqual(shot.pixel(129, 119), ENEMY)
                if program == 'spritedemo':
                    self.assertEqual(shot.pixel(600, 20), BLACK)
                    self.assertEqual(shot.pixel(320, 300), BLACK)
                elif program == 'tiledemo':
                    # Row 1 column 5 of the fixed map is tile 2, row 3
                    # column 0 too, row 8 column 2 tile 1; around them tile 0.
                    self.assertEqual(shot.pixel(320, 0), TILES[2])
                    self.assertEqual(shot.pixel(0, 128), TILES[2])
                    self.assertEqual(shot.pixel(128, 448), TILES[1])
                    self.assertEqual(shot.pixel(600, 20), TILES[0])
                else:
                    # "map.map" holds tile 1 alone: the whole background.
                    self.assertEqual(shot.pixel(600, 20), TILES[1])
                    self.assertEqual(shot.pixel(5, 470), TILES[1])
                p.key('Escape')
                self.assert_clean_end(p.wait())

    def test_scrolling_without_a_map_file_shows_tile_0(self):
        for program in SCROLLING:
            with self.subTest(program=program):
                p = self.start(program, map_tile=None)
                shot = first_frame(p)
                self.assertEqual(shot.pixel(600, 20), TILES[0])
                self.assertEqual(shot.pixel(5, 470), TILES[0])
                p.key('Escape')
                self.assert_clean_end(p.wait())

    def test_other_keys_do_not_end_it(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.start(program)
                p.key('a', 'space', 'Return')
                p.settle(0.3)
                p.key('Escape')
                self.assert_clean_end(p.wait())

    def test_the_close_button_ends_it(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.start(program)
                p.close_request()
                self.assert_clean_end(p.wait())

    def test_meeting_the_enemy_ends_it(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.start(program)
                self.assert_clean_end(self.hold_until_end(p, MEET_KEYS[program]))

    def test_a_joystick_moves_the_ship_onto_the_enemy(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                self.meet_by_joystick(program, rundir(files=pictures(1)), MEET_AXES[program])

    def test_axes_within_10_do_not_move_the_ship(self):
        env = preload_env(fake_joystick=True, joy_axes=(-10, 10))
        p = self.start('spritedemo', env=env)
        first_frame(p)
        p.settle(0.5)
        shot = p.screenshot()
        self.assertEqual(shot.pixel(300, 300), PLAYER)
        self.assertEqual(shot.pixel(299, 300), BLACK)
        self.assertEqual(shot.count(PLAYER), 20 * 180)
        p.key('Escape')
        self.assertEqual(p.wait().status, 0)

    def test_shooterdemo_ends_once_the_explosion_of_a_hit_has_played(self):
        # Left Shift held: the bullets rise in the ship's column x 300 to
        # 303, which the patrolling enemy crosses; a hit destroys it and the
        # program ends after the six frames of the explosion.
        p = self.start('shooterdemo')
        self.assert_clean_end(self.hold_until_end(p, ('Shift_L',)))


class ShippedData(OnDisplay):
    """The programs on the generated data set of build/data/sprite."""

    def start_shipped(self, program):
        return self.start_in(program, rundir('sprite'))

    def test_each_runs_on_the_shipped_pictures_and_map(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                p = self.start_shipped(program)
                # Something is drawn: more than the black of an empty display
                # (waited for: a sanitizer build on a busy machine is slow).
                shots = []
                wait_until(lambda: shots.append(p.screenshot()) or len(shots[-1].colors()) > 3,
                           'a drawn scene from %s' % program, timeout=30)
                shot = shots[-1]
                self.assertGreater(len(shot.colors()), 3)
                if program in TILED:
                    self.assertEqual(shot.count(BLACK), 0)
                p.key('Escape')
                self.assert_clean_end(p.wait())

    def test_the_ship_meets_the_still_enemy(self):
        # The stick held up and to the left moves the ship's corner through
        # (100, 100), the enemy's own corner, whatever the pictures' sizes.
        # Not two keys: the second may come frames after the first on a busy
        # machine, and the small shipped ship then passes beside the enemy.
        for program in ('spritedemo', 'tiledemo', 'scrolldemo'):
            with self.subTest(program=program):
                self.meet_by_joystick(program, rundir('sprite'), (-20, -20))


if __name__ == '__main__':
    unittest.main()
