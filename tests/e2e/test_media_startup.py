"""Every start-up failure of the six media examples: the exact bytes of the
message, the exit status, and which shut-down handlers ran at exit.

Where a message ends with the library's error text, the test asks the
library in use for that text (the probe makes the same calls in the same
run directory), so that the program's own bytes are checked exactly on
classic SDL and on the compatibility library alike. The compatibility
library also fails SDL_Init itself when the audio driver is unknown, where
classic SDL fails only the opening of the device: each program is expected
to fail at the step where the library fails."""

import unittest

import corvane_e2e as e2e
import media_fixtures

# The video mode each program asks for, as the preload records it.
TEXT_MODE = 'SDL_SetVideoMode 640 480 24 0x40000001'
HW_MODE = 'SDL_SetVideoMode 640 480 24 0x00000001'
ANY_MODE = 'SDL_SetVideoMode 640 480 0 0x10000000'

NO_VIDEO = {'SDL_VIDEODRIVER': 'nonexistent'}
NO_AUDIO = {'SDL_AUDIODRIVER': 'nonexistent'}
FAKE_CD = {'CORVANE_FAKE_CD': '150,12345'}
COMPAT = e2e.sdl_library().startswith('compatibility')


def fake(name):
    return b'fallo simulado de ' + name.encode()


class Library:
    """The library's own words for a failure, fetched when the case runs:
    steps are the probe's, and the text is the error of the last one."""

    def __init__(self, *steps, env=None):
        self.steps = list(steps)
        self.env = env or {}

    def text(self, run):
        said = e2e.library_says(self.steps, cwd=run, env=self.env)
        if not said[-1].failed:
            raise AssertionError('the library did not fail %s: %r' % (self.steps, said))
        return e2e.failure_text(said[-1])


# Each program's SDL_Init flags, its message when SDL_Init fails (with the
# error text in place of %s where the program prints it), and the
# shut-down handlers that run after it.
INIT = {
    'textdemo': ('0x20', b'No se pudo iniciar SDL: %s\n', []),
    'imagedemo': ('0x20', b'No se pudo iniciar SDL: %s\n', ['SDL_Quit']),
    'sounddemo': ('0x30', b'No se pudo iniciar SDL: %s\n', ['SDL_Quit']),
    'musicdemo': ('0x30', b'No se pudo iniciar SDL: %s\n', ['SDL_Quit']),
    'noisedemo': ('0x30', b'No se pudo inicializar SDL.\n', ['SDL_Quit']),
    'cddemo': ('0x120', b'No se pudo inicializar SDL.\n', ['SDL_Quit']),
}


def init_fails(program, text):
    _, message, handlers = INIT[program]
    return (message.replace(b'%s', text) if b'%s' in message else message), handlers


def expected(program, env, run, message, handlers):
    """The message and handlers of a case, the library's text put in where
    the case names a Library (None: the failure of SDL_Init). SDL_Init's
    own failure takes the case's place where the library is known to fail
    it: the compatibility library with an unknown audio driver. A failing
    SDL_Init anywhere else is an error of the test's run."""
    flags = INIT[program][0]
    init = e2e.library_says(['init', flags], cwd=run, env=env)[0]
    if init.failed:
        if message is not None and not (COMPAT and env == NO_AUDIO):
            raise AssertionError('the library failed SDL_Init(%s) under %r: %r' % (flags, env, init))
        return init_fails(program, e2e.failure_text(init))
    if message is None:
        raise AssertionError('the library did not fail SDL_Init(%s) under %r' % (flags, env))
    if isinstance(message, tuple):
        prefix, library = message
        message = prefix + library.text(run) + b'\n'
    return message, handlers


# (program, what goes wrong, failing calls, environment, run-directory changes
#  (files to remove, files to replace), message, records at exit)
CASES = [
    ('textdemo', 'no video device', [], NO_VIDEO, ((), {}), None, None),
    ('textdemo', 'SDL_Init fails', ['SDL_Init'], {}, ((), {})) + init_fails('textdemo', fake('SDL_Init')),
    ('textdemo', 'no video mode', ['SDL_SetVideoMode'], {}, ((), {}),
     b'No se puede inicializar el modo gr\xe1fico: \n', [TEXT_MODE]),
    ('textdemo', 'TTF_Init fails', ['TTF_Init'], {}, ((), {}),
     b'No se pudo iniciar SDL_ttf: ' + fake('TTF_Init') + b'\n', [TEXT_MODE, 'SDL_Quit']),
    ('textdemo', 'no font file', [], {}, (['ariblk.ttf'], {}),
     (b'No pude cargar fuente: ', Library('init', '0x20', 'font', 'ariblk.ttf')),
     [TEXT_MODE, 'TTF_Quit', 'SDL_Quit']),
    ('textdemo', 'a font file that is not a font', [], {}, ((), {'ariblk.ttf': b'not a font'}),
     (b'No pude cargar fuente: ', Library('init', '0x20', 'font', 'ariblk.ttf')),
     [TEXT_MODE, 'TTF_Quit', 'SDL_Quit']),
    ('textdemo', 'TTF_OpenFont fails', ['TTF_OpenFont'], {}, ((), {}),
     b'No pude cargar fuente: ' + fake('TTF_OpenFont') + b'\n', [TEXT_MODE, 'TTF_Quit', 'SDL_Quit']),
    ('textdemo', 'the text cannot be rendered', ['TTF_RenderText_Shaded'], {}, ((), {}),
     b'No pude dibujar el texto: ' + fake('TTF_RenderText_Shaded') + b'\n',
     [TEXT_MODE, 'TTF_CloseFont', 'TTF_Quit', 'SDL_Quit']),

    ('imagedemo', 'no video device', [], NO_VIDEO, ((), {}), None, None),
    ('imagedemo', 'SDL_Init fails', ['SDL_Init'], {}, ((), {})) + init_fails('imagedemo', fake('SDL_Init')),
    ('imagedemo', 'no video mode', ['SDL_SetVideoMode'], {}, ((), {}),
     b'No se puede inicializar el modo gr\xe1fico: \n', [HW_MODE, 'SDL_Quit']),
    ('imagedemo', 'no picture file', [], {}, (['teapot.jpg'], {}),
     (b'No pude cargar gr\xe1fico: ', Library('init', '0x20', 'image', 'teapot.jpg')),
     [HW_MODE, 'SDL_Quit']),
    ('imagedemo', 'a picture file that is not a picture', [], {}, ((), {'teapot.jpg': b'not a picture'}),
     (b'No pude cargar gr\xe1fico: ', Library('init', '0x20', 'image', 'teapot.jpg')),
     [HW_MODE, 'SDL_Quit']),
    ('imagedemo', 'IMG_Load fails', ['IMG_Load'], {}, ((), {}),
     b'No pude cargar gr\xe1fico: ' + fake('IMG_Load') + b'\n', [HW_MODE, 'SDL_Quit']),

    ('noisedemo', 'no video device', [], NO_VIDEO, ((), {}), None, None),
    ('noisedemo', 'SDL_Init fails', ['SDL_Init'], {}, ((), {})) + init_fails('noisedemo', fake('SDL_Init')),
    ('noisedemo', 'no video mode', ['SDL_SetVideoMode'], {}, ((), {}),
     b'No se pudo inicializar la ventana.\n', [ANY_MODE, 'SDL_Quit']),
    ('noisedemo', 'no audio device', [], NO_AUDIO, ((), {}),
     b'No puedo abrir el dispositivo\n', [ANY_MODE, 'SDL_Quit']),
    ('noisedemo', 'SDL_OpenAudio fails', ['SDL_OpenAudio'], {}, ((), {}),
     b'No puedo abrir el dispositivo\n', [ANY_MODE, 'SDL_Quit']),

    ('cddemo', 'no video device', [], NO_VIDEO, ((), {}), None, None),
    ('cddemo', 'SDL_Init fails', ['SDL_Init'], {}, ((), {})) + init_fails('cddemo', fake('SDL_Init')),
    ('cddemo', 'no video mode', ['SDL_SetVideoMode'], {}, ((), {}),
     b'No se pudo inicializar la ventana.\n', [ANY_MODE, 'SDL_Quit']),
    ('cddemo', 'no CD-ROM drive', [], {}, ((), {}),
     b'No puedo abrir el dispositivo\n', [ANY_MODE, 'SDL_CDOpen 0', 'SDL_Quit']),
    ('cddemo', 'the drive does not open', ['SDL_CDOpen'], FAKE_CD, ((), {}),
     b'No puedo abrir el dispositivo\n', [ANY_MODE, 'SDL_CDOpen 0', 'SDL_Quit']),
    ('cddemo', 'the disc does not play', ['SDL_CDPlay'], FAKE_CD, ((), {}),
     b'No puedo reproducir el CD\n',
     [ANY_MODE, 'SDL_CDOpen 0', 'SDL_CDStatus', 'SDL_CDPlay 150 12345', 'SDL_Quit']),
]

# sounddemo and musicdemo fail alike but for their one file.
for program, file, load, what in [
        ('sounddemo', 'explosion.wav', 'Mix_LoadWAV_RW', b'sonido'),
        ('musicdemo', 'musica.mid', 'Mix_LoadMUS', b'musica')]:
    step = {'sounddemo': 'wav', 'musicdemo': 'music'}[program]
    CASES += [
        (program, 'no video device', [], NO_VIDEO, ((), {}), None, None),
        (program, 'SDL_Init fails', ['SDL_Init'], {}, ((), {})) + init_fails(program, fake('SDL_Init')),
        (program, 'no video mode', ['SDL_SetVideoMode'], {}, ((), {}),
         b'No se puede inicializar el modo gr\xe1fico: ' + fake('SDL_SetVideoMode') + b' \n',
         [HW_MODE, 'SDL_Quit']),
        (program, 'no audio device', [], NO_AUDIO, ((), {}),
         (b'No se puede inicializar SDL_mixer ', Library('init', '0x30', 'mode', 'mixer', '2', env=NO_AUDIO)),
         [HW_MODE, 'SDL_Quit']),
        (program, 'Mix_OpenAudio fails', ['Mix_OpenAudio'], {}, ((), {}),
         b'No se puede inicializar SDL_mixer ' + fake('Mix_OpenAudio') + b'\n', [HW_MODE, 'SDL_Quit']),
        (program, 'no %s' % file, [], {}, ([file], {}),
         (b'No pude cargar ' + what + b': ', Library('init', '0x30', 'mode', 'mixer', '2', step, file)),
         [HW_MODE, 'Mix_CloseAudio', 'SDL_Quit']),
        (program, '%s fails' % load, [load], {}, ((), {}),
         b'No pude cargar ' + what + b': ' + fake(load) + b'\n', [HW_MODE, 'Mix_CloseAudio', 'SDL_Quit']),
    ]


class StartUpFailures(unittest.TestCase):
    def test_every_failure(self):
        for program, what, fail, env, (remove, files), message, handlers in CASES:
            with self.subTest(program=program, failure=what):
                run = media_fixtures.media_rundir(remove=remove, files=files)
                message, handlers = expected(program, env, run, message, handlers)
                record = run / 'record'
                full_env = e2e.preload_env(fail=fail, record=record)
                full_env.update(env)
                result = e2e.run_headless(program, run, env=full_env)
                self.assertEqual(result.stdout, message, result)
                self.assertEqual(result.status, 1, result)
                self.assertEqual(e2e.read_record(record), handlers)


if __name__ == '__main__':
    unittest.main()
