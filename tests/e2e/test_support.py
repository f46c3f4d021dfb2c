"""The end-to-end helper and the test preload, on a probe program and on
one of the media examples."""

import os
import pathlib
import signal
import unittest

import corvane_e2e as e2e
import media_fixtures

PROBE = pathlib.Path(os.environ.get('CORVANE_TESTS_BIN', '.')) / 'corvane_preload_probe'

FAILABLE = ['SDL_Init', 'SDL_SetVideoMode', 'SDL_OpenAudio', 'Mix_OpenAudio', 'Mix_LoadWAV_RW',
            'Mix_LoadMUS', 'TTF_Init', 'TTF_OpenFont', 'TTF_RenderText_Shaded', 'IMG_Load',
            'SDL_CDOpen']


def probe(steps, **preload):
    run = e2e.rundir()
    record = run / 'record'
    env = e2e.preload_env(record=record, **preload) if preload is not None else {}
    result = e2e.run_headless(PROBE, run, env=env, args=steps)
    return result, e2e.read_record(record)


class Preload(unittest.TestCase):
    def test_each_failure_leaves_its_own_error_text(self):
        result, _ = probe(['fail'], fail=FAILABLE)
        self.assertEqual(result.status, 0, result)
        expected = ''.join('%s %s fallo simulado de %s\n' % (name, '0' if name not in (
            'SDL_Init', 'SDL_OpenAudio', 'Mix_OpenAudio', 'TTF_Init') else '-1', name)
            for name in FAILABLE)
        self.assertEqual(result.stdout.decode(), expected)

    def test_only_the_listed_calls_fail(self):
        # the probe's other calls would crash for real on its dummy arguments
        # (a call that succeeds may still leave a text of the library's own)
        result, _ = probe(['fail'], fail=FAILABLE[2:])
        lines = result.stdout.decode().splitlines()
        self.assertEqual([line.split(' ')[:2] for line in lines[:2]],
                         [['SDL_Init', '0'], ['SDL_SetVideoMode', '1']])
        self.assertEqual(lines[2], 'SDL_OpenAudio -1 fallo simulado de SDL_OpenAudio')

    def test_shut_down_calls_are_recorded_in_the_order_they_ran(self):
        # registered SDL_Quit, SDL_CloseAudio, TTF_Quit, Mix_CloseAudio; the
        # SDL_CloseAudio that Mix_CloseAudio makes inside is not the program's
        result, record = probe(['handlers'])
        self.assertEqual(result.status, 0, result)
        self.assertEqual(record, ['Mix_CloseAudio', 'TTF_Quit', 'SDL_CloseAudio', 'SDL_Quit'])

    def test_the_probe_shuts_down_what_its_steps_left_open(self):
        # at exit, in the programs' order; nothing that was not open
        font = str(media_fixtures.FONT)
        for steps, record_at_exit in [
                (['version'], []),
                (['init', '0x30', 'mixer', '2'], ['Mix_CloseAudio', 'SDL_Quit']),
                (['init', '0x20', 'font', font], ['TTF_Quit', 'SDL_Quit']),
                (['init', '0x30', 'mixer', '2', 'font', font], ['Mix_CloseAudio', 'TTF_Quit', 'SDL_Quit']),
                (['init', '0x30', 'mixer', '2', 'bogus'], ['Mix_CloseAudio', 'SDL_Quit'])]:
            with self.subTest(steps=steps):
                result, record = probe(steps)
                self.assertEqual(result.status, 2 if 'bogus' in steps else 0, result)
                self.assertEqual(record, record_at_exit)

    def test_fake_joystick(self):
        result, record = probe(['joystick'], fake_joystick=True, joy_axes=(-20, 30))
        self.assertEqual(result.stdout.decode().splitlines(), [
            'SDL_NumJoysticks 1', 'SDL_JoystickOpened 0', 'SDL_JoystickOpen 1',
            'SDL_JoystickOpened 1', 'SDL_JoystickGetAxis -20 30'])
        # the probe's own SDL_Quit at exit after the step's calls
        self.assertEqual(record, ['SDL_JoystickOpen 0', 'SDL_JoystickClose', 'SDL_Quit'])

    def test_sigusr1_queues_a_joystick_button_press(self):
        result, _ = probe(['button'], fake_joystick=True)
        self.assertEqual(result.stdout.decode().splitlines(), ['SDL_JOYBUTTONDOWN 0 0 1', 'drained'])

    def test_fake_cd_drive(self):
        result, record = probe(['cd'], fake_cd=(150, 12345))
        self.assertEqual(result.stdout.decode().splitlines(), [
            'SDL_CDNumDrives 1', 'SDL_CDOpen 1', 'SDL_CDStatus 1',
            'tracks 1 type 0 offset 150 length 12345', 'SDL_CDPlay 0', 'SDL_CDStop 0'])
        self.assertEqual(record, ['SDL_CDOpen 0', 'SDL_CDStatus', 'SDL_CDPlay 150 12345',
                                  'SDL_CDStop', 'SDL_CDClose', 'SDL_Quit'])

    def test_without_stand_ins_the_real_calls_answer(self):
        result, _ = probe(['joystick', 'cd'])
        lines = result.stdout.decode().splitlines()
        self.assertIn('SDL_NumJoysticks 0', lines)
        self.assertIn('SDL_CDOpen 0', lines)


class Helper(unittest.TestCase):
    def test_rundir_files_and_removal(self):
        run = e2e.rundir(files={'a/b.txt': b'\xe1', 'c.txt': 'x'}, remove=[])
        self.assertEqual((run / 'a' / 'b.txt').read_bytes(), b'\xe1')
        with self.assertRaises(AssertionError):
            e2e.rundir(remove=['missing'])

    def test_window_keys_screenshot_and_close_request(self):
        run = e2e.rundir()
        record = run / 'record'
        with e2e.Display() as display:
            program = display.start('noisedemo', run, env=e2e.preload_env(record=record))
            self.assertIsInstance(program.wait_window(), int)
            shot = program.screenshot()
            self.assertEqual((shot.width, shot.height), (640, 480))
            self.assertEqual(shot.colors(), {(0, 0, 0): 640 * 480})
            program.key('a', 'Escape')
            program.keydown('Shift_L')
            program.keyup('Shift_L')
            program.settle()
            program.close_request()
            result = program.wait()
        self.assertEqual((result.status, result.stdout), (0, b''), result)
        self.assertEqual(record.exists(), True)

    def test_a_program_that_does_not_end_is_killed_and_fails(self):
        program = e2e.start_headless('noisedemo', e2e.rundir())
        with self.assertRaises(AssertionError):
            program.wait(timeout=1)
        self.assertFalse(program.running())

    def test_headless_start_up_failure(self):
        result = e2e.run_headless('cddemo', e2e.rundir(), env=e2e.preload_env(fail=['SDL_Init']))
        self.assertEqual((result.status, result.stdout), (1, b'No se pudo inicializar SDL.\n'))


class MediaFixtures(unittest.TestCase):
    def test_ppm_header_by_its_grammar(self):
        space = bytes([32, 9, 10, 11, 12, 13])
        good = [
            # the file, its samples
            (b'P6\n2 1\n255\n' + space, space),
            (b'P6 2\t1\r255 ' + space[::-1], space[::-1]),
            (b'P6\n# made by hand\n2 # width\n1\n255\n' + space, space),
            (b'P6\n1 1\n15\n\n\n\n', b'\n\n\n'),
        ]
        for data, pixels in good:
            with self.subTest(data=data):
                self.assertEqual(media_fixtures.ppm(data), (len(pixels) // 3, 1, pixels))
        bad = [b'P5\n1 1\n255\n\0', b'P6\n1 1\n255', b'P6\n1 1\n255\n\0\0',
               b'P6\n1 1\n255\n\0\0\0\0', b'P6\n1 x\n255\n\0\0\0', b'P6\n1 1\n256\n\0\0\0',
               b'P61 1\n255\n\0\0\0', b'P6\n1 1\n255x\0\0\0']
        for data in bad:
            with self.subTest(data=data):
                with self.assertRaises(AssertionError):
                    media_fixtures.ppm(data)

    def test_decoded_jpeg_keeps_samples_that_are_whitespace_bytes(self):
        run = e2e.rundir()
        (run / 'grey.jpg').write_bytes(media_fixtures.jpeg(16, 8, background=(32, 32, 32)))
        w, h, pixels = media_fixtures.decoded_jpeg(run / 'grey.jpg')
        self.assertEqual((w, h, len(pixels)), (16, 8, 16 * 8 * 3))
        self.assertEqual(set(pixels), {32})


if __name__ == '__main__':
    unittest.main()
