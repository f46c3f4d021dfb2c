"""Every program, headless, against broken run directories.

Each program runs on SDL's dummy video driver with the feeder library
(feeder.c) handing it its usual ending input: the game a key, Left Shift
held and, some hundred play frames later, a close request; the sprite
examples a close request after some hundred passes (shooterdemo firing all
along); the key-waiting media examples a key; noisedemo and cddemo a close
request. Each run must end with status 0, no standard output and no
sanitizer report, after its ending input came; or, where the program's own
start-up test fails on the file, with exactly its message and status 1.
The cases run in parallel, a pool of processes at a time.
"""

import concurrent.futures
import os
import re
import unittest

import broken
from corvane_e2e import data_path, preload_env, start_headless

FEEDER = os.environ.get('CORVANE_FEEDER', '')
GAME_FRAMES = 600     # play frames before the close request
CLOCK = 10            # the game's pacing clock runs this much faster
SPRITE_PASSES = 400   # loop passes of a sprite example before its close request
WAIT_POLLS = 100000   # polls of a media example's wait before its ending input
WORKERS = max(2, min(12, (os.cpu_count() or 2) // 2))
START_DEADLINE = 60   # s to reach the main loop; a start-up takes a few at most, a stall forever

# What each program reads; the game's level 2 is loaded only after a boss
# is destroyed, so its files are covered in-process (soak_test.cpp).
PROGRAM_FILES = {
    'corvane': ('corvane', r'(?!levels/level2/).*'),
    'spritedemo': ('sprite', r'minave\.bmp|nave\.bmp'),
    'tiledemo': ('sprite', r'minave\.bmp|nave\.bmp|tile[0-2]\.bmp'),
    'scrolldemo': ('sprite', r'minave\.bmp|nave\.bmp|tile[0-2]\.bmp|map\.map'),
    'shooterdemo': ('sprite', r'.*'),
    'textdemo': ('media', r'ariblk\.ttf'),
    'imagedemo': ('media', r'teapot\.jpg'),
    'sounddemo': ('media', r'explosion\.wav'),
    'musicdemo': ('media', r'musica\.mid'),
}

# Start-up tests of the media examples that a bad file legitimately fails:
# the message (its SDL error text matched loosely) and status 1.
STARTUP_MESSAGES = {
    'textdemo': [rb'No pude cargar fuente: [^\n]*\n', rb'No pude dibujar el texto: [^\n]*\n'],
    'imagedemo': [rb'No pude cargar gr\xe1fico: [^\n]*\n'],
    'sounddemo': [rb'No pude cargar sonido: [^\n]*\n'],
    'musicdemo': [rb'No pude cargar musica: [^\n]*\n'],
}

# Cases that show a fault not mended yet, each with its reason: they are
# skipped until mended (then drop the entry).
KNOWN_FAULTS = {}

# The basic kinds that every picture of every program gets in turn; the
# other picture variants go to all pictures of a program at once.
EACH_PICTURE = ('missing', 'empty', 'truncated', 'text', '0x0', '1x1', 'huge')


def feed_for(program):
    if program == 'corvane':
        return '20:key,25:shift,%d:quit' % (22 + GAME_FRAMES), 'quit'
    if program in ('spritedemo', 'tiledemo', 'scrolldemo'):
        return '%d:quit' % SPRITE_PASSES, 'quit'
    if program == 'shooterdemo':
        return '5:shift,%d:quit' % SPRITE_PASSES, 'quit'
    if program in ('noisedemo', 'cddemo'):
        return '%d:quit' % WAIT_POLLS, 'quit'
    return '%d:key' % WAIT_POLLS, 'key'


class Case:
    def __init__(self, program, what, changes, preload=False):
        self.program = program
        self.what = what
        self.changes = changes
        self.preload = preload

    def __str__(self):
        return '%s: %s' % (self.program, self.what)


def cases():
    found = []
    for program, (dataset, pattern) in PROGRAM_FILES.items():
        names = broken.data_files(dataset, pattern=pattern)
        pictures = [n for n in names if n.endswith('.bmp')]
        header_kind = 0
        claim_kind = 0
        for name in names:
            path = data_path(dataset, name)
            variants = broken.variants_of(path, path.read_bytes())
            if name.endswith('.bmp'):
                # the basic kinds, one header damage and one claim of rows
                # that are not there, each cycled over the pictures
                headers = [v for v in variants if v[0].startswith('header: ')]
                claims = [v for v in variants if v[0].startswith('claims ')]
                chosen = [v for v in variants if v[0] in EACH_PICTURE]
                chosen.append(headers[header_kind % len(headers)])
                chosen.append(claims[claim_kind % len(claims)])
                header_kind += 1
                claim_kind += 1
                variants = chosen
            for kind, content in variants:
                found.append(Case(program, '%s %s' % (name, kind), {name: content}))
        if len(pictures) > 1:
            originals = {n: data_path(dataset, n).read_bytes() for n in pictures}
            kinds = [k for k, _ in broken.picture_variants(originals[pictures[0]])]
            for kind in kinds:
                changes = {n: dict(broken.picture_variants(originals[n]))[kind] for n in pictures}
                found.append(Case(program, 'every picture %s' % kind, changes))
    empty = {n: None for n in broken.data_files('media')}
    found.append(Case('noisedemo', 'an empty run directory', empty))
    found.append(Case('cddemo', 'an empty run directory, no drive', empty))
    found.append(Case('cddemo', 'an empty run directory, a drive', empty, preload=True))
    return found


def dataset_of(program):
    return PROGRAM_FILES.get(program, ('media', None))[0]


def run_case(case):
    run = broken.broken_rundir(dataset_of(case.program), case.changes)
    feed, ending = feed_for(case.program)
    log = broken.scratch_dir('corvane-feed-') / 'feed.log'
    env = {}
    libraries = [FEEDER]
    if case.preload:
        env.update(preload_env(fake_cd=(0, 44100)))
        libraries.append(env['LD_PRELOAD'])
    env.update({
        'LD_PRELOAD': ':'.join(libraries),
        'CORVANE_FEED': feed,
        'CORVANE_FEED_LOG': str(log),
        'CORVANE_FEED_CLOCK': str(CLOCK),
        # The feeder comes before the sanitizer's run-time in the load
        # order; a picture or sound claiming gigabytes must get the null
        # pointer that the libraries test for, as without the sanitizer.
        'ASAN_OPTIONS': ':'.join(filter(None, [os.environ.get('ASAN_OPTIONS', ''),
                                               'verify_asan_link_order=0', 'allocator_may_return_null=1'])),
    })
    program = start_headless(case.program, run, env=env)
    # The feed log's first line: the program polls its events, so it plays.
    peak, killed = broken.watch(program, broken.memory_bound_mb(case.changes),
                                lambda: log.exists() and log.stat().st_size > 0, START_DEADLINE)
    result = program.wait(timeout=240)
    result.peak_mb, result.killed = peak, killed
    delivered = log.read_text().split() if log.exists() else []
    return result, ending in delivered[0::2]


def check(test, case, result, ended_by_input):
    description = '%s\n  status %s, stdout %r, peak %d MB\n  stderr: %s' % (
        case, result.status, result.stdout, result.peak_mb, result.stderr[-3000:].decode('latin-1'))
    test.assertIsNone(result.killed, description)
    test.assertFalse(broken.sanitizer_report(result.stderr), description)
    test.assertGreaterEqual(result.status, 0, 'ended by a signal: ' + description)
    if result.status == 1 and case.program in STARTUP_MESSAGES:
        test.assertTrue(any(re.fullmatch(m, result.stdout) for m in STARTUP_MESSAGES[case.program]),
                        'not its start-up message: ' + description)
        return
    if case.program == 'cddemo' and not case.preload:
        test.assertEqual((result.status, result.stdout), (1, b'No puedo abrir el dispositivo\n'), description)
        return
    test.assertEqual((result.status, result.stdout), (0, b''), description)
    # A huge picture in a sprite example can make the player's ship touch
    # the enemy at once, and shooterdemo, firing all along, also ends once
    # its enemy's explosion has played: both end by the program's own rules.
    own_end = case.program == 'shooterdemo' or (case.program != 'corvane' and 'huge' in case.what)
    test.assertTrue(ended_by_input or own_end, 'ended before its ending input: ' + description)


class BrokenRunDirectories(unittest.TestCase):
    def test_every_program_survives_every_broken_file(self):
        self.assertTrue(os.access(FEEDER, os.R_OK), 'feeder library %r not built' % FEEDER)
        table = cases()
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            outcomes = list(pool.map(lambda c: (c, run_case(c)), table))
        for case, (result, ended_by_input) in outcomes:
            with self.subTest(case=str(case)):
                if str(case) in KNOWN_FAULTS:
                    self.skipTest(KNOWN_FAULTS[str(case)])
                check(self, case, result, ended_by_input)

    def test_a_missing_file_fails_the_start_up_test_that_reads_it(self):
        for program, name in (('imagedemo', 'teapot.jpg'), ('sounddemo', 'explosion.wav'),
                              ('musicdemo', 'musica.mid'), ('textdemo', 'ariblk.ttf')):
            with self.subTest(program=program):
                result, _ = run_case(Case(program, name + ' missing', {name: None}))
                self.assertEqual(result.status, 1, result)
                self.assertTrue(any(re.fullmatch(m, result.stdout) for m in STARTUP_MESSAGES[program]), result)


if __name__ == '__main__':
    unittest.main(verbosity=2)
