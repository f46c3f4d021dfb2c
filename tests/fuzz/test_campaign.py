"""tools/fuzz.sh, the fuzzing campaign, on stand-in fuzzers.

The script is copied into a scratch tree of its own, with the two corpus
directories it takes its targets from, a `cmake` on PATH that builds
nothing, and in build-fuzz/tests/ one stand-in per target that acts as
libFuzzer does: it writes its job log (fuzz-0.log) to its working
directory, a crash file under its -artifact_prefix, and exits non-zero on
a crash. The report must name each target's runs, time and crash files
whatever the fuzzers' exit statuses, and the arguments must be checked
before anything is built.
"""

import os
import pathlib
import re
import shutil
import stat
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TARGETS = ('frame', 'level')

# What a stand-in does, as the body of a shell script; $prefix is its
# -artifact_prefix and its arguments are kept in args.txt beside its log.
CLEAN = r'''printf '#1\tINITED\n#777\tDONE   cov: 10\nstat::number_of_executed_units: 777\n' >fuzz-0.log
exit 0'''
CRASH = r'''printf '#1\tINITED\n#4242\tNEW    cov: 12\n==7==ERROR: AddressSanitizer: heap-buffer-overflow\n' >fuzz-0.log
printf 'x' >"${prefix}crash-0123abcd"
exit 1'''
TIMEOUT = r'''printf '#1\tINITED\n#31\tpulse\n' >fuzz-0.log
printf 'x' >"${prefix}timeout-feedbeef"
printf 'x' >"${prefix}slow-unit-0000"
exit 70'''
SLOW = r'''printf '#1\tINITED\nstat::number_of_executed_units: 55\n' >fuzz-0.log
printf 'x' >"${prefix}slow-unit-0000"
exit 0'''
BROKEN = r'''echo "unknown flag" >&2
exit 1'''
STAND_INS = {'clean': CLEAN, 'crash': CRASH, 'timeout': TIMEOUT, 'slow': SLOW, 'broken': BROKEN}


class Campaign(unittest.TestCase):
    def setUp(self):
        self.tree = pathlib.Path(tempfile.mkdtemp(prefix='corvane-campaign-'))
        self.addCleanup(shutil.rmtree, self.tree, ignore_errors=True)
        (self.tree / 'tools').mkdir()
        shutil.copy(ROOT / 'tools' / 'fuzz.sh', self.tree / 'tools' / 'fuzz.sh')
        for t in TARGETS:
            (self.tree / 'tests' / 'fuzz' / 'corpus' / t).mkdir(parents=True)
            (self.tree / 'tests' / 'fuzz' / 'corpus' / t / 'seed').write_bytes(b'seed')
        self.bin = self.tree / 'fakebin'
        self.bin.mkdir()
        self.built = self.tree / 'cmake-called'
        self.script(self.bin / 'cmake', 'echo "$*" >>%s\nexit 0' % self.built)
        (self.tree / 'build-fuzz' / 'tests').mkdir(parents=True)
        self.campaign = self.tree / 'build-fuzz' / 'campaign'

    def script(self, path, body):
        path.write_text('#!/bin/sh\n' + body + '\n')
        path.chmod(path.stat().st_mode | stat.S_IXUSR)

    def fuzzers(self, behaviour):
        for t in TARGETS:
            self.script(self.tree / 'build-fuzz' / 'tests' / ('corvane_fuzz_' + t),
                        'for a; do case "$a" in -artifact_prefix=*) prefix=${a#*=};; esac; done\n'
                        'echo "$*" >args.txt\n' + STAND_INS[behaviour[t]])

    def run_campaign(self, *args):
        env = dict(os.environ, PATH='%s:%s' % (self.bin, os.environ.get('PATH', '')))
        return subprocess.run(['bash', str(self.tree / 'tools' / 'fuzz.sh')] + list(args),
                              env=env, capture_output=True, text=True, timeout=120)

    def test_report(self):
        crashes = str(self.campaign / '%s' / 'crashes')
        cases = [
            # stand-ins, exit status, the report after its first line
            ({'frame': 'crash', 'level': 'clean'}, 1,
             ['frame: 4242 runs in # s, 1 workers, new corpus inputs: 0',
              '  crash: %s/crash-0123abcd' % (crashes % 'frame'),
              'level: 777 runs in # s, 1 workers, new corpus inputs: 0',
              '  no crash']),
            ({'frame': 'slow', 'level': 'timeout'}, 1,
             ['frame: 55 runs in # s, 1 workers, new corpus inputs: 0',
              '  no crash',
              'level: 31 runs in # s, 1 workers, new corpus inputs: 0',
              '  crash: %s/timeout-feedbeef' % (crashes % 'level')]),
            ({'frame': 'clean', 'level': 'clean'}, 0,
             ['frame: 777 runs in # s, 1 workers, new corpus inputs: 0', '  no crash',
              'level: 777 runs in # s, 1 workers, new corpus inputs: 0', '  no crash']),
            ({'frame': 'clean', 'level': 'broken'}, 1,
             ['frame: 777 runs in # s, 1 workers, new corpus inputs: 0', '  no crash',
              'level: 0 runs in # s, 1 workers, new corpus inputs: 0',
              '  no crash file, but the fuzzer exited with status 1 (see %s/level/campaign.log)'
              % self.campaign]),
        ]
        for behaviour, status, report in cases:
            with self.subTest(**behaviour):
                self.fuzzers(behaviour)
                result = self.run_campaign('7', '2')
                self.assertEqual(result.returncode, status, result)
                self.assertEqual(result.stderr, '', result)
                lines = result.stdout.splitlines()
                self.assertEqual(lines[0], 'fuzzing frame level for 7 s, 1 workers each (logs in %s)'
                                 % self.campaign, result)
                self.assertEqual([re.sub(r' in \d+ s,', ' in # s,', line) for line in lines[1:]],
                                 report, result)
                for t in TARGETS:
                    args = (self.campaign / t / 'logs' / 'args.txt').read_text().split()
                    self.assertIn('-max_total_time=7', args)
                    self.assertIn('-jobs=1', args)
                    self.assertIn('-artifact_prefix=%s/' % (crashes % t), args)

    def test_workers_are_shared_among_the_targets(self):
        self.fuzzers({'frame': 'clean', 'level': 'clean'})
        result = self.run_campaign('3', '010')
        self.assertEqual(result.returncode, 0, result)
        self.assertIn('5 workers each', result.stdout)
        self.assertIn('-j 10', self.built.read_text())
        args = (self.campaign / 'frame' / 'logs' / 'args.txt').read_text().split()
        self.assertIn('-workers=5', args)

    def test_bad_arguments_print_the_usage_before_any_build(self):
        self.fuzzers({'frame': 'clean', 'level': 'clean'})
        for args in ([], ['0'], ['60', '0'], ['00'], ['x'], ['-5'], ['1.5'], [''], ['60', ''],
                     ['60', '2x'], ['1', '2', '3']):
            with self.subTest(args=args):
                if self.built.exists():
                    self.built.unlink()
                result = self.run_campaign(*args)
                self.assertEqual(result.returncode, 2, result)
                self.assertEqual(result.stdout, '', result)
                self.assertTrue(result.stderr.startswith('usage: tools/fuzz.sh SECONDS [WORKERS]'), result)
                self.assertFalse(self.built.exists(), 'built for %r' % args)


if __name__ == '__main__':
    unittest.main(verbosity=2)
