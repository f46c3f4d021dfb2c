"""Ctrl-C and SIGTERM at random moments, in every program.

Each program is started many times, most on SDL's dummy drivers and a few
under an Xvfb, and sent SIGINT or SIGTERM at a random moment: in its
start-up, while it waits or plays, or in its shut-down (the feeder library
ends it by its usual input, and the signal follows the first call of its
ending in the test preload's record). Every run must end within LIMIT
seconds of its signal, with no standard output and no sanitizer report:

- the game, the sprite examples, noisedemo and cddemo take the signal as a
  close request: status 0 and their whole ending, in order, as after the
  window's close button. Only a signal that comes before SDL's event queue
  is up ends them by the signal itself, with nothing recorded.
- textdemo, imagedemo, sounddemo and musicdemo end by the signal, with
  none of their exit handlers run.
- in its shut-down, any program may end either way: by the signal, with
  the first part of its ending done, once its exit had begun; or as it
  was ending anyway, when the exit got there first.

A signal after the first, or once the exit has begun, ends a program by
the signal wherever it is: one that has stopped polling (the feeder hangs
its SDL_PollEvent) or hangs in an exit handler is ended by it at once.

A signal that was ignored when the program started (as a shell leaves
Ctrl-C in a job it starts in the background) stays ignored.

The runs go in parallel, a pool of processes at a time: the deadlock this
guards against was a race between the signal and the program's polling.
A failure names the random seed; CORVANE_SIGNALS_SEED=<seed> makes the same choices again.
"""

import collections
import concurrent.futures
import os
import random
import signal
import time
import unittest

import broken
from corvane_e2e import Display, preload_env, read_record, rundir, start_headless, wait_until

FEEDER = os.environ.get('CORVANE_FEEDER', '')
LIMIT = 10          # seconds from the signal to the end of the program
WORKERS = max(2, min(12, (os.cpu_count() or 2) // 2))
HANDLERS = ('SDL_Quit', 'Mix_CloseAudio', 'TTF_Quit', 'SDL_CloseAudio')

SPRITE_ENDING = ['SDL_JoystickClose', 'SDL_Quit']
# program: (data set, does a close request end it, its ending in the record, environment)
PROGRAMS = {
    'corvane': ('corvane', True,
                ['TTF_CloseFont', 'Mix_FreeMusic', 'TTF_Quit', 'Mix_CloseAudio', 'SDL_Quit'], {}),
    # a joystick, so that finaliza leaves a record before the exit begins
    'spritedemo': ('sprite', True, SPRITE_ENDING, {'CORVANE_FAKE_JOYSTICK': '1'}),
    'tiledemo': ('sprite', True, SPRITE_ENDING, {'CORVANE_FAKE_JOYSTICK': '1'}),
    'scrolldemo': ('sprite', True, SPRITE_ENDING, {'CORVANE_FAKE_JOYSTICK': '1'}),
    'shooterdemo': ('sprite', True, SPRITE_ENDING, {'CORVANE_FAKE_JOYSTICK': '1'}),
    'noisedemo': ('media', True, ['SDL_CloseAudio', 'SDL_Quit'], {}),
    'cddemo': ('media', True, ['SDL_CDStop', 'SDL_CDClose', 'SDL_Quit'], {'CORVANE_FAKE_CD': '150,44100'}),
    'textdemo': ('media', False, ['TTF_Quit', 'SDL_Quit'], {}),
    'imagedemo': ('media', False, ['SDL_Quit'], {}),
    'sounddemo': ('media', False, ['Mix_FreeChunk', 'Mix_CloseAudio', 'SDL_Quit'], {}),
    'musicdemo': ('media', False, ['Mix_HaltMusic', 'Mix_FreeMusic', 'Mix_CloseAudio', 'SDL_Quit'], {}),
}

# Runs of each program: signalled at a random moment of its first second
# (start-up and waiting or play, start-up the denser), and signalled in
# its shut-down; a few of each program under Xvfb.
HEADLESS_RUNS = 36
SHUTDOWN_RUNS = 8
WINDOWED_PROGRAMS = ('corvane', 'spritedemo', 'noisedemo', 'cddemo', 'textdemo', 'musicdemo')
WINDOWED_RUNS = 6


class Run:
    def __init__(self, program, number, rng, kind, display=None):
        self.program = program
        self.kind = kind
        self.display = display
        self.signum = rng.choice((signal.SIGINT, signal.SIGTERM))
        # Half of the delays fall in the first 0.15 s, where start-up is.
        self.delay = rng.uniform(0, 0.15) if rng.random() < 0.5 else rng.uniform(0.15, 1.0)
        self.after_ending = rng.uniform(0, 0.003)
        self.feed_at = rng.randint(1, 300)
        self.name = '%s %s #%d (%s)' % (program, kind, number, signal.Signals(self.signum).name)
        self.signalled = False
        self.result = None
        self.record = []
        self.fed = False
        self.problem = None
        self.took = None


def environment(program, record, feed=None, feed_log=None):
    """The program's environment with the test preload, and with the feeder
    giving it `feed` (CORVANE_FEED) when there is one."""
    env = preload_env(record=record)
    env.update(PROGRAMS[program][3])
    if feed is not None:
        env['LD_PRELOAD'] = FEEDER + ':' + env['LD_PRELOAD']
        env['CORVANE_FEED'] = feed
        env['CORVANE_FEED_LOG'] = str(feed_log)
        # The feeder comes before the sanitizer's run-time in the load order.
        env['ASAN_OPTIONS'] = ':'.join(filter(None, [os.environ.get('ASAN_OPTIONS', ''),
                                                     'verify_asan_link_order=0']))
    return env


def perform(run, directories):
    out = rundir()
    record = out / 'record'
    feed_log = out / 'feed.log'
    feed = None
    if run.kind == 'shut-down':
        feed = '%d:%s' % (run.feed_at, 'quit' if PROGRAMS[run.program][1] else 'key')
    env = environment(run.program, record, feed, feed_log)
    cwd = directories[PROGRAMS[run.program][0]]
    if run.display is None:
        program = start_headless(run.program, cwd, env=env)
    else:
        program = run.display.start(run.program, cwd, env=env)
    with program:
        if run.kind == 'shut-down':
            first = PROGRAMS[run.program][2][0]
            deadline = time.monotonic() + 60
            while program.running() and first not in read_record(record) and time.monotonic() < deadline:
                time.sleep(0.0005)
            time.sleep(run.after_ending)
        else:
            time.sleep(run.delay)
        signalled_at = time.monotonic()
        if program.running():
            try:
                program.signal(run.signum)
                run.signalled = True
            except AssertionError:
                pass  # it ended on its own just then
        try:
            run.result = program.wait(LIMIT)
        except AssertionError as failure:
            run.problem = 'did not end within %d s of its signal: %s' % (LIMIT, str(failure)[:600])
        run.took = time.monotonic() - signalled_at
    run.record = read_record(record)
    run.fed = feed_log.exists() and bool(feed_log.read_text().split())
    return run


def judge(run):
    """(what is wrong with the run, its details), or None."""
    if run.problem:
        return 'did not end', run.problem
    _, closes, ending, _ = PROGRAMS[run.program]
    result = run.result
    where = 'status %s, stdout %r, record %r, stderr %s' % (
        result.status, result.stdout, run.record, result.stderr[-1500:].decode('latin-1'))
    if broken.sanitizer_report(result.stderr):
        return 'a sanitizer report', where
    if result.stdout != b'':
        return 'standard output', where
    handlers = [line for line in run.record if line in HANDLERS]
    if result.status == -run.signum and run.signalled:
        if run.kind == 'shut-down':
            done = [line for line in run.record if line in ending]
            if done != ending[:len(done)]:
                return 'ended by the signal, its ending out of order', where
            return None
        if closes and run.record:
            return 'ended by the signal once SDL had started', where
        if not closes and handlers:
            return 'ended by the signal with some exit handlers run', where
        return None
    if result.status == 0:
        if not closes and not run.fed:
            return 'ended with status 0 without its key', where
        if run.record[-len(ending):] != ending or handlers != [e for e in ending if e in HANDLERS]:
            return 'not its whole ending', where
        return None
    return 'unexpected status', where


def summary(runs):
    lines = []
    for program in PROGRAMS:
        mine = [r for r in runs if r.program == program]
        if not mine:
            continue
        failed = collections.Counter('%s, %s' % (r.kind, judge(r)[0]) for r in mine if judge(r))
        slowest = max((r.took for r in mine if r.took is not None), default=0)
        by_signal = sum(1 for r in mine if r.result is not None and r.result.status < 0)
        lines.append('%-12s %3d runs (%d ended by the signal), %3d failed, slowest end %.2f s after its signal%s'
                     % (program, len(mine), by_signal, sum(failed.values()), slowest,
                        ''.join('\n    %3d %s' % (n, why) for why, n in sorted(failed.items()))))
    return '\n'.join(lines)


class QuitSignals(unittest.TestCase):
    def run_all(self, runs, directories):
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            done = list(pool.map(lambda r: perform(r, directories), runs))
        print('\n' + summary(done), flush=True)
        failures = [(r, judge(r)) for r in done if judge(r)]
        if failures:
            self.fail('%d of %d runs failed (seed %d):\n%s' % (
                len(failures), len(done), self.seed,
                '\n'.join('%s: %s: %s' % (r.name, why, details) for r, (why, details) in failures[:12])))

    def setUp(self):
        self.assertTrue(os.access(FEEDER, os.R_OK), 'feeder library %r not built' % FEEDER)
        self.seed = int(os.environ.get('CORVANE_SIGNALS_SEED') or time.time_ns() % 1000000)
        self.rng = random.Random(self.seed)
        self.directories = {d: rundir(d) for d in ('corvane', 'sprite', 'media')}

    def test_headless_at_random_moments(self):
        runs = []
        for program in PROGRAMS:
            runs += [Run(program, n, self.rng, 'at random') for n in range(HEADLESS_RUNS)]
            runs += [Run(program, n, self.rng, 'shut-down') for n in range(SHUTDOWN_RUNS)]
        self.rng.shuffle(runs)
        self.run_all(runs, self.directories)

    def test_a_signal_ignored_at_start_stays_ignored(self):
        # As a shell leaves Ctrl-C ignored in a job it starts in the background.
        for program in ('textdemo', 'noisedemo'):
            with self.subTest(program=program):
                dataset, closes, ending, extra = PROGRAMS[program]
                record = rundir() / 'record'
                env = preload_env(record=record)
                env.update(extra)
                before = signal.signal(signal.SIGINT, signal.SIG_IGN)
                try:
                    started = start_headless(program, self.directories[dataset], env=env)
                finally:
                    signal.signal(signal.SIGINT, before)
                with started:
                    started.settle(1.0)
                    started.signal(signal.SIGINT)
                    started.settle(0.5)
                    started.signal(signal.SIGTERM)
                    result = started.wait(LIMIT)
                self.assertEqual(result.status, 0 if closes else -signal.SIGTERM, result)
                self.assertEqual(read_record(record)[-len(ending):] == ending, closes, read_record(record))

    def test_a_hung_program_is_ended_by_its_last_signal(self):
        # The feeder hangs the program: in its main loop, which then never
        # reads the first signal's close request, or in an exit handler that
        # runs first, before any of the program's own.
        cases = [
            # program, feed, signals sent; each but the last leaves it running
            ('corvane', '5:hang', (signal.SIGINT, signal.SIGTERM)),
            ('shooterdemo', '5:hang', (signal.SIGTERM, signal.SIGTERM)),
            ('noisedemo', '5:hang', (signal.SIGINT, signal.SIGINT)),
            ('cddemo', '5:hang', (signal.SIGTERM, signal.SIGINT)),
            ('textdemo', '5:hang', (signal.SIGINT,)),
            ('corvane', '5:hangexit,5:quit', (signal.SIGTERM,)),
            ('scrolldemo', '5:hangexit,5:quit', (signal.SIGINT,)),
            ('noisedemo', '5:hangexit,5:quit', (signal.SIGTERM,)),
            ('musicdemo', '5:hangexit,5:key', (signal.SIGINT,)),
        ]
        for program, feed, signals in cases:
            with self.subTest(program=program, feed=feed):
                out = rundir()
                record, feed_log = out / 'record', out / 'feed.log'
                env = environment(program, record, feed, feed_log)
                hung = 'atexit' if 'hangexit' in feed else 'hang'
                with start_headless(program, self.directories[PROGRAMS[program][0]], env=env) as started:
                    wait_until(lambda: hung in (feed_log.read_text().split() if feed_log.exists() else []),
                               'hang of %s' % program, LIMIT)
                    for sig in signals[:-1]:
                        started.signal(sig)
                        started.settle(0.5)
                    started.signal(signals[-1])
                    result = started.wait(LIMIT)
                self.assertEqual(result.status, -signals[-1], result)
                self.assertEqual(result.stdout, b'', result)
                self.assertFalse(broken.sanitizer_report(result.stderr), result)
                self.assertEqual([line for line in read_record(record) if line in HANDLERS], [],
                                 read_record(record))

    def test_windowed_at_random_moments(self):
        with Display() as display:
            runs = [Run(program, n, self.rng, 'at random', display)
                    for program in WINDOWED_PROGRAMS for n in range(WINDOWED_RUNS)]
            self.rng.shuffle(runs)
            self.run_all(runs, self.directories)


if __name__ == '__main__':
    unittest.main(verbosity=2)
