"""Every program under one Xvfb of its own, every data file it reads broken
at once (each in turn a text file, a damaged header, a 0x0 picture),
ended by the real input that ends it: a close request for the game (after
a game started by a key has played a few seconds), the sprite examples,
noisedemo and cddemo; a key for textdemo, imagedemo, sounddemo and
musicdemo. Status 0, no output, no sanitizer report; or, where a media
example's start-up test fails on its file, exactly its message and status 1.
"""

import os
import re
import time
import unittest

import broken
from corvane_e2e import Display, data_path, preload_env
from test_broken_headless import KNOWN_FAULTS, PROGRAM_FILES, STARTUP_MESSAGES

ENV = {'ASAN_OPTIONS': ':'.join(filter(None, [os.environ.get('ASAN_OPTIONS', ''),
                                              'verify_asan_link_order=0', 'allocator_may_return_null=1']))}


def all_broken(program, dataset, pattern, kind):
    """The changes, and the known fault that they meet (or None)."""
    changes = {}
    fault = None
    for name in broken.data_files(dataset, pattern=pattern):
        path = data_path(dataset, name)
        variants = dict(broken.variants_of(path, path.read_bytes()))
        wanted = [k for k in variants if k.startswith('header: ')][:1] if kind == 'header' else [kind]
        kind_here = next(k for k in wanted + ['text', 'binary line'] if k in variants)
        changes[name] = variants[kind_here]
        fault = fault or KNOWN_FAULTS.get('%s: %s %s' % (program, name, kind_here))
    return changes, fault


class BrokenUnderAWindow(unittest.TestCase):
    def test_every_program_ends_on_its_real_input(self):
        with Display() as display:
            for program, (dataset, pattern) in list(PROGRAM_FILES.items()) + [('noisedemo', ('media', '')),
                                                                              ('cddemo', ('media', ''))]:
                for kind in ('text', 'header', '0x0'):
                    with self.subTest(program=program, kind=kind):
                        self.run_one(display, program, dataset, pattern, kind)

    def run_one(self, display, program, dataset, pattern, kind):
        changes, fault = all_broken(program, dataset, pattern, kind)
        if fault:
            self.skipTest(fault)
        run = broken.broken_rundir(dataset, changes)
        env = dict(ENV)
        if program == 'cddemo':
            env.update(preload_env(fake_cd=(0, 44100)))
        p = display.start(program, run, env=env)
        try:
            p.wait_window(timeout=30)
            time.sleep(0.5)
        except AssertionError:
            pass
        if not p.running():
            self.assert_ended_by_its_start_up_test(program, p)
            return
        try:
            if program == 'corvane':
                p.key('a')
                p.keydown('Shift_L')
                p.settle(3)
                p.keyup('Shift_L')
                p.close_request()
            elif program in ('textdemo', 'imagedemo', 'sounddemo', 'musicdemo'):
                p.key('a')
            else:
                p.settle(1)
                p.close_request()
        except AssertionError:
            # A slow start-up (a sanitizer build on a busy machine) may still
            # end by its own test while the input is on its way: its window
            # goes first, then the process.
            deadline = time.monotonic() + 10
            while p.running() and time.monotonic() < deadline:
                time.sleep(0.05)
            if p.running():
                raise
            self.assert_ended_by_its_start_up_test(program, p)
            return
        result = p.wait(timeout=60)
        if result.status == 1 and result.stdout:
            # ...or once the input has come, which it reads only after that test
            self.assert_ended_by_its_start_up_test(program, p)
            return
        self.assertFalse(broken.sanitizer_report(result.stderr), result)
        self.assertEqual((result.status, result.stdout), (0, b''), result)

    def assert_ended_by_its_start_up_test(self, program, p):
        result = p.wait(timeout=30)
        self.assertIn(program, STARTUP_MESSAGES, result)
        self.assertEqual(result.status, 1, result)
        self.assertTrue(any(re.fullmatch(m, result.stdout) for m in STARTUP_MESSAGES[program]), result)
        self.assertFalse(broken.sanitizer_report(result.stderr), result)


if __name__ == '__main__':
    unittest.main(verbosity=2)
