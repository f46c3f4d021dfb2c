"""How each media example waits and ends, as a real process in a real
window: textdemo, imagedemo, sounddemo and musicdemo end on any key and on
nothing else; noisedemo and cddemo (on the test preload's CD drive) end on
the window's close button and on nothing else. The preload's record shows
what each had done while waiting and what it released at the end."""

import unittest

import corvane_e2e as e2e
import media_fixtures

TEXT_MODE = 'SDL_SetVideoMode 640 480 24 0x40000001'
HW_MODE = 'SDL_SetVideoMode 640 480 24 0x00000001'
ANY_MODE = 'SDL_SetVideoMode 640 480 0 0x10000000'

# (program, what ends it, environment, record while waiting, record added at the end)
CASES = [
    ('textdemo', 'key', {}, [TEXT_MODE, 'TTF_CloseFont'], ['TTF_Quit', 'SDL_Quit']),
    ('imagedemo', 'key', {}, [HW_MODE], ['SDL_Quit']),
    ('sounddemo', 'key', {}, [HW_MODE], ['Mix_FreeChunk', 'Mix_CloseAudio', 'SDL_Quit']),
    ('musicdemo', 'key', {}, [HW_MODE, 'Mix_PlayMusic -1'],
     ['Mix_HaltMusic', 'Mix_FreeMusic', 'Mix_CloseAudio', 'SDL_Quit']),
    ('noisedemo', 'close', {}, [ANY_MODE], ['SDL_CloseAudio', 'SDL_Quit']),
    # the first track of the disc, from its offset for its length
    ('cddemo', 'close', {'CORVANE_FAKE_CD': '150,12345'},
     [ANY_MODE, 'SDL_CDOpen 0', 'SDL_CDStatus', 'SDL_CDPlay 150 12345'],
     ['SDL_CDStop', 'SDL_CDClose', 'SDL_Quit']),
]


def mouse_over(display, program):
    display.xdotool('mousemove', '--window', str(program.window), '20', '20')
    display.xdotool('mousemove', '--window', str(program.window), '300', '200')
    display.xdotool('click', '1')


class Waiting(unittest.TestCase):
    def test_what_ends_each_program(self):
        for program_name, ends_on, env, waiting, ending in CASES:
            with self.subTest(program=program_name):
                run = media_fixtures.media_rundir()
                record = run / 'record'
                full_env = e2e.preload_env(record=record)
                full_env.update(env)
                with e2e.Display() as display:
                    program = display.start(program_name, run, env=full_env)
                    program.wait_window()
                    if ends_on == 'key':
                        program.close_request()
                        mouse_over(display, program)
                        program.settle()
                        program.close_request()
                        program.settle()
                        self.assertEqual(e2e.read_record(record), waiting)
                        program.key('a')
                    else:
                        program.key('a', 'Escape', 'Return')
                        program.keydown('Shift_L')
                        program.keyup('Shift_L')
                        mouse_over(display, program)
                        program.settle()
                        self.assertEqual(e2e.read_record(record), waiting)
                        program.close_request()
                    result = program.wait()
                self.assertEqual((result.status, result.stdout), (0, b''), result)
                self.assertEqual(e2e.read_record(record), waiting + ending)


if __name__ == '__main__':
    unittest.main()
