"""The real corvane binary as a process: start-up to the first flip of the
title screen, and the pacing of 1,000 play frames under an Xvfb of its own.

Every SDL_Flip and the SDL_GetTicks calls around it are timed by the test
preload library (CORVANE_RECORD_FLIPS, see tests/preload/preload.c). Run by
bench/run.sh, which sets the environment that corvane_e2e reads.

  python3 realgame.py [--frames N] [--startups N]
"""

import argparse
import os
import pathlib
import shutil
import signal
import statistics
import subprocess
import sys
import time

import corvane_e2e as e2e

WARMUP = 30            # play frames left out at the start of the run
TITLE_GAP_NS = 200e6   # a longer gap between frame starts is a title screen


def percentile(values, p):
    v = sorted(values)
    if not v:
        return 0.0
    return v[min(len(v) - 1, int(p / 100.0 * (len(v) - 1) + 0.5))]


def summary(name, values_ns):
    ms = [v / 1e6 for v in values_ns]
    return '  %-36s median %8.3f  p99 %8.3f  min %8.3f  max %8.3f ms' % (
        name, statistics.median(ms), percentile(ms, 99), min(ms), max(ms))


def read_flips(path):
    lines = []
    for text in e2e.read_record(path):
        fields = text.split()
        if len(fields) == 6:
            lines.append([int(f) for f in fields])
    return lines


def game_dir():
    """The game data that the benchmarks use: CORVANE_BENCH_DATA, else the
    generated data, else the benchmarks' stand-in."""
    forced = os.environ.get('CORVANE_BENCH_DATA')
    if forced and (pathlib.Path(forced) / 'pics').is_dir():
        directory = e2e.rundir()
        shutil.copytree(forced, directory, dirs_exist_ok=True)
        return directory, 'game data from %s' % forced
    generated = pathlib.Path(os.environ['CORVANE_DATA']) / 'corvane'
    if (generated / 'pics').is_dir():
        return e2e.rundir('corvane'), 'generated game data'
    directory = e2e.rundir()
    writer = pathlib.Path(os.environ['CORVANE_BENCH_BIN']) / 'corvane_benchdata_write'
    subprocess.run([str(writer), str(directory)], check=True)
    return directory, 'stand-in data (no generated data at %s)' % generated


def startup(start, cwd, runs):
    """Milliseconds from just before the process starts to the title's flip."""
    times = []
    for i in range(runs):
        record = e2e.rundir() / 'flips'
        env = dict(e2e.preload_env())
        env['CORVANE_RECORD_FLIPS'] = str(record)
        t0 = time.monotonic_ns()
        p = start(cwd, env)
        # The title's line is written when the program ends: SDL turns
        # SIGTERM into a quit event, which ends the title screen normally.
        time.sleep(1.5)
        p.signal(signal.SIGTERM)
        p.wait(timeout=30)
        flips = read_flips(record)
        if not flips:
            raise AssertionError('no flip recorded in start-up run %d' % i)
        times.append((flips[0][2] - t0) / 1e6)
    return times


def cpu_seconds(pid):
    with open('/proc/%d/stat' % pid) as f:
        fields = f.read().rsplit(')', 1)[1].split()
    ticks = os.sysconf('SC_CLK_TCK')
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime


def pacing(display, cwd, frames):
    record = e2e.rundir() / 'flips'
    env = dict(e2e.preload_env())
    env['CORVANE_RECORD_FLIPS'] = str(record)
    p = display.start('corvane', cwd, env)
    p.wait_window()
    p.key('space')             # starts a game
    p.keydown('Shift_L')       # fires every frame: busier frames
    restarts = 0
    wanted = frames + WARMUP + 2
    last, still = 0, 0
    deadline = time.monotonic() + frames * 0.05 + 120
    cpu_begin = cpu_seconds(p.pid)
    t_begin = time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.5)
        n = len(e2e.read_record(record))
        if n >= wanted:
            break
        still = still + 1 if n == last else 0
        last = n
        if still >= 2:         # the last life was lost: back on the title
            p.key('space')
            restarts += 1
            still = 0
    cpu_used = cpu_seconds(p.pid) - cpu_begin
    wall_used = time.monotonic() - t_begin
    p.keyup('Shift_L')
    p.close_request()
    p.wait(timeout=30)
    flips = read_flips(record)[1:]  # the first is the title's
    return flips, restarts, cpu_used, wall_used


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--frames', type=int, default=1000)
    parser.add_argument('--startups', type=int, default=5)
    args = parser.parse_args()

    cwd, what = game_dir()
    print('Real game (%s), preload flip record' % what)

    headless = startup(lambda c, env: e2e.start_headless('corvane', c, env), cwd, args.startups)
    with e2e.Display() as d:
        under_x = startup(lambda c, env: d.start('corvane', c, env), cwd, args.startups)
    print('Start-up, process start to the title\'s first flip (%d runs each):' % args.startups)
    print('  dummy video driver     median %7.1f ms  min %7.1f  max %7.1f' % (
        statistics.median(headless), min(headless), max(headless)))
    print('  Xvfb (X11, 24-bit)     median %7.1f ms  min %7.1f  max %7.1f' % (
        statistics.median(under_x), min(under_x), max(under_x)))

    with e2e.Display() as d:
        flips, restarts, cpu_used, wall_used = pacing(d, cwd, args.frames)

    # Consecutive play frames: each line's start to the next line's start.
    periods, flip_periods, work, cpu, flip_cost, draw = [], [], [], [], [], []
    title_gaps = 0
    for a, b in zip(flips, flips[1:]):
        if a[4] == 0 or b[0] - a[0] > TITLE_GAP_NS:
            title_gaps += 1
            continue
        periods.append(b[0] - a[0])
        flip_periods.append(b[2] - a[2])
        work.append(a[4] - a[0])
        cpu.append(a[5] - a[1])
        flip_cost.append(a[3] - a[2])
        draw.append(a[2] - a[0])
    keep = slice(WARMUP, WARMUP + args.frames)
    periods, flip_periods, work, cpu, flip_cost, draw = (
        v[keep] for v in (periods, flip_periods, work, cpu, flip_cost, draw))
    if len(periods) < args.frames:
        print('only %d play frames recorded' % len(periods))
    print('Pacing under Xvfb: %d play frames (Left Shift held; %d game-over restarts, %d title gaps left out)'
          % (len(periods), restarts, title_gaps))
    print(summary('frame period (start to start)', periods))
    print(summary('flip to flip', flip_periods))
    print(summary('work outside the wait (wall)', work))
    print(summary('work outside the wait (thread CPU)', cpu))
    print(summary('  of which before the flip (wall)', draw))
    print(summary('  of which SDL_Flip (X11 shadow + put)', flip_cost))
    shorter = sum(1 for v in periods if v < 29.95e6)
    longer = sum(1 for v in periods if v > 30.05e6)
    p99 = percentile(periods, 99) / 1e6
    print('  periods under 29.95 ms: %d, over 30.05 ms: %d, of %d (SDL 1.2\'s millisecond clock is uneven'
          ' once a second)' % (shorter, longer, len(periods)))
    print('  process CPU %.1f%% of one processor while playing (the wait polls without sleeping)'
          % (100.0 * cpu_used / wall_used))
    print('Goal: p99 frame period within 2 ms of 30 ms: %s (%.3f ms)'
          % ('met' if 28.0 <= p99 <= 32.0 else 'MISSED', p99))
    return 0


if __name__ == '__main__':
    sys.exit(main())
