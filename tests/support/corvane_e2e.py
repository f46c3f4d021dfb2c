"""End-to-end helper for corvane's tests: the real programs as processes.

Python 3 standard library only. CTest sets the environment that this module
reads (tests/e2e/CMakeLists.txt):

  CORVANE_BIN        directory of the built programs
  CORVANE_DATA       directory of the data sets (corvane, sprite, media)
  CORVANE_TESTS_BIN  directory of the test tools (corvane_wmclose, ...)
  CORVANE_PRELOAD    path of libcorvane_preload.so
  CORVANE_KEEP=1     (optional) keep run directories for a look afterwards

Run directories
  rundir(dataset=None, remove=(), files=None) -> pathlib.Path
      A fresh temporary directory, removed when the test process ends.
      dataset 'corvane', 'sprite' or 'media' copies $CORVANE_DATA/<dataset>
      into it; remove lists relative paths to delete; files maps relative
      paths to new contents (bytes, str, or a pathlib.Path to copy).
  scratch_dir(prefix) -> pathlib.Path
      An empty temporary directory named prefix..., removed likewise.
  data_path(dataset, *parts) -> pathlib.Path    a file of a data set.

Preload (see tests/preload/preload.c)
  preload_env(fail=(), record=None, fake_joystick=False, joy_axes=None,
              fake_cd=None) -> dict
      Environment that loads the preload library: fail names the calls to
      make fail, record a file to write the call record to, joy_axes (x, y),
      fake_cd (offset, length).
  read_record(path) -> list of str     the record's lines ([] when absent).

Starting programs
  run_headless(program, cwd, env=None, timeout=60, args=()) -> Result
      Runs $CORVANE_BIN/<program> with SDL_VIDEODRIVER=dummy and no X display
      and waits for it to end (killed, and AssertionError, after timeout).
  start_headless(program, cwd, env=None, args=()) -> Program
  with Display() as d:                          an Xvfb of the test's own
      (Display(autorepeat=False): a held key is pressed once, never repeated)
      p = d.start(program, cwd, env=None, args=()) -> Program
      d.screenshot() -> Image                   the whole root window
      d.xdotool(*args) -> str                   any other xdotool command

  program is a name in $CORVANE_BIN, or a path (anything with a '/');
  args are its command-line arguments (the programs ignore them; test
  tools read them).
  In every start, env is added to this process's environment (a value of
  None removes the variable); SDL_AUDIODRIVER defaults to dummy so that no
  sound card is needed. Standard output and error are captured as bytes.

Program (a started process)
  p.pid, p.window (the X window id once wait_window() found it)
  p.wait_window(timeout=30) -> int   waits for the program's mapped window
                                     (by its _NET_WM_PID) and focuses it
  p.focus()                          gives the window the input focus
  p.key(*keys)                       press and release, e.g. 'Escape', 'a'
  p.keydown(*keys), p.keyup(*keys)   hold keys (e.g. 'Left', 'Shift_L'),
                                     several at once in one xdotool run
  p.close_request()                  a real WM_DELETE_WINDOW message, as a
                                     window manager's close button sends
  p.screenshot() -> Image            the program's window
  p.screenshot_when(ready, what, timeout=30) -> Image
                                     the first screenshot for which
                                     ready(shot) holds: a window is mapped
                                     before its first frame is drawn
  p.signal(signum)                   e.g. signal.SIGUSR1 for the joystick
  p.running() -> bool
  p.settle(seconds=0.5)              lets the program handle what was sent;
                                     asserts that it is still running
  p.wait(timeout=30) -> Result       the end of the program; a program that
                                     does not end in time is killed by its PID
                                     and the test fails
  p.kill()

The SDL 1.2 library in use (classic SDL 1.2.15, or the compatibility
library over SDL 2 when LD_LIBRARY_PATH selects it) words its failures in
its own way; tests expect its words through the probe:
  library_says(steps, cwd=None, env=None) -> list of Said
      Runs the probe (tests/support/probe.c) with steps such as
      ['init', '0x20'] or ['font', 'ariblk.ttf'] in cwd under env, the way
      a program is run; Said has .call, .result (int) and .error (bytes),
      and .failed, true for a negative or zero result.
  failure_text(said) -> bytes
      the error text of a Said that failed, which must not be empty (a
      program's message cut short would match an empty text)
  init_error(flags, env) -> bytes
      the library's error text for SDL_Init(flags) under env, which must
      fail there (flags as the program passes them, e.g. '0x230')
  sdl_library() -> str      'classic SDL 1.2.15' or 'compatibility library
                            1.2.N', as the programs are linked at run time

wait_until(check, what, timeout=60)  polls check() until it is true; fails,
                                     naming what, after timeout seconds

Result: .status (exit status; negative for a signal), .stdout and .stderr
(exact bytes).

Image: .width, .height, .pixel(x, y) -> (r, g, b), .count(color, box=None),
.colors(box=None) -> collections.Counter, .save_ppm(path).

Everything has a timeout; every process started here is stopped by its PID
(never by name) when the test ends, and failures say what went wrong with
the program's output attached.
"""

import atexit
import collections
import os
import pathlib
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time

__all__ = [
    'library_says', 'failure_text', 'init_error', 'sdl_library', 'Said',
    'wait_until', 'scratch_dir', 'rundir', 'data_path', 'preload_env', 'read_record', 'run_headless',
    'start_headless', 'Display', 'Program', 'Result', 'Image', 'parse_xwd',
]

_cleanups = []


def _at_end(fn):
    _cleanups.append(fn)


@atexit.register
def _run_cleanups():
    while _cleanups:
        fn = _cleanups.pop()
        try:
            fn()
        except Exception:  # cleaning up must not hide the test's result
            pass


def _env_dir(name):
    value = os.environ.get(name)
    if not value:
        raise AssertionError('%s is not set: run this test through ctest' % name)
    return pathlib.Path(value)


def _tail(data, limit=2000):
    text = data.decode('latin-1', 'replace')
    return text if len(text) <= limit else '...' + text[-limit:]


def wait_until(check, what, timeout=60):
    deadline = time.monotonic() + timeout
    while not check():
        if time.monotonic() > deadline:
            raise AssertionError('no %s within %s s' % (what, timeout))
        time.sleep(0.05)


# ----------------------------------------------------- the library's words

class Said:
    def __init__(self, call, result, error):
        self.call = call
        self.result = result
        self.error = error
        # SDL_Init and Mix_OpenAudio fail below 0, the loads with 0 (null)
        self.failed = result <= 0 if call not in ('SDL_Init', 'Mix_OpenAudio') else result < 0

    def __repr__(self):
        return 'Said(%r, %r, %r)' % (self.call, self.result, self.error)


def library_says(steps, cwd=None, env=None):
    probe = _env_dir('CORVANE_TESTS_BIN') / 'corvane_preload_probe'
    if cwd is None:
        cwd = rundir()
    result = run_headless(probe, cwd, env=env, args=steps)
    if result.status != 0:
        raise AssertionError('the probe failed on %s: %r' % (steps, result))
    said = []
    for line in result.stdout.split(b'\n')[:-1]:
        call, value, error = line.split(b' ', 2)
        said.append(Said(call.decode(), int(value), error))
    return said


def failure_text(said):
    if not said.failed:
        raise AssertionError('%s did not fail: %r' % (said.call, said))
    if not said.error:
        raise AssertionError('%s failed without an error text: %r' % (said.call, said))
    return said.error


def init_error(flags, env):
    said = library_says(['init', flags], env=env)[0]
    if not said.failed:
        raise AssertionError('SDL_Init(%s) does not fail under %r: %r' % (flags, env, said))
    return failure_text(said)


def sdl_library():
    probe = _env_dir('CORVANE_TESTS_BIN') / 'corvane_preload_probe'
    return run_headless(probe, rundir(), args=['version']).stdout.decode().strip()


# ---------------------------------------------------------------- run dirs

def data_path(dataset, *parts):
    return _env_dir('CORVANE_DATA').joinpath(dataset, *parts)


def scratch_dir(prefix):
    path = pathlib.Path(tempfile.mkdtemp(prefix=prefix))
    if not os.environ.get('CORVANE_KEEP'):
        _at_end(lambda: shutil.rmtree(path, ignore_errors=True))
    return path


def rundir(dataset=None, remove=(), files=None):
    path = scratch_dir('corvane-run-')
    if dataset is not None:
        source = data_path(dataset)
        if not source.is_dir():
            raise AssertionError('data set %s not found at %s: build the corvane_data target'
                                 % (dataset, source))
        shutil.copytree(source, path, dirs_exist_ok=True)
    for name in remove:
        target = path / name
        if target.is_dir():
            shutil.rmtree(target)
        elif target.exists():
            target.unlink()
        else:
            raise AssertionError('cannot remove %s from the run directory: not there' % name)
    for name, content in (files or {}).items():
        target = path / name
        target.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(content, pathlib.Path):
            shutil.copyfile(content, target)
        elif isinstance(content, str):
            target.write_bytes(content.encode('latin-1'))
        else:
            target.write_bytes(bytes(content))
    return path


# ----------------------------------------------------------------- preload

def preload_env(fail=(), record=None, fake_joystick=False, joy_axes=None, fake_cd=None):
    library = _env_dir('CORVANE_PRELOAD')
    if not library.is_file():
        raise AssertionError('preload library %s not built (target corvane_preload)' % library)
    env = {'LD_PRELOAD': str(library)}
    if fail:
        env['CORVANE_FAIL'] = ','.join(fail)
    if record is not None:
        env['CORVANE_RECORD'] = str(record)
    if fake_joystick:
        env['CORVANE_FAKE_JOYSTICK'] = '1'
    if joy_axes is not None:
        env['CORVANE_JOY_AXES'] = '%d,%d' % tuple(joy_axes)
    if fake_cd is not None:
        env['CORVANE_FAKE_CD'] = '%d,%d' % tuple(fake_cd)
    return env


def read_record(path):
    path = pathlib.Path(path)
    if not path.exists():
        return []
    return path.read_text('latin-1').splitlines()


# ----------------------------------------------------------------- results

class Result:
    def __init__(self, status, stdout, stderr):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr

    def __repr__(self):
        return 'Result(status=%r, stdout=%r, stderr=%r)' % (self.status, self.stdout, _tail(self.stderr, 500))


def _program_path(program):
    path = pathlib.Path(program) if '/' in str(program) else _env_dir('CORVANE_BIN') / program
    if not os.access(path, os.X_OK):
        raise AssertionError('program %s not built at %s' % (program, path))
    return path


def _merged_env(extra, display):
    env = dict(os.environ)
    env.pop('DISPLAY', None)
    env.pop('LD_PRELOAD', None)
    env['SDL_AUDIODRIVER'] = 'dummy'
    if display is None:
        env['SDL_VIDEODRIVER'] = 'dummy'
    else:
        env.pop('SDL_VIDEODRIVER', None)
        env['DISPLAY'] = display
    for key, value in (extra or {}).items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = str(value)
    return env


class Program:
    """A program started as a real process; see the module docstring."""

    def __init__(self, program, cwd, env, display, args=()):
        self.name = program
        self.display = display
        self.window = None
        self._outdir = pathlib.Path(tempfile.mkdtemp(prefix='corvane-out-'))
        _at_end(lambda: shutil.rmtree(self._outdir, ignore_errors=True))
        self._stdout = open(self._outdir / 'stdout', 'wb')
        self._stderr = open(self._outdir / 'stderr', 'wb')
        path = _program_path(program)
        self._proc = subprocess.Popen(
            [str(path)] + [str(a) for a in args], cwd=str(cwd), env=_merged_env(env, display.name if display else None),
            stdin=subprocess.DEVNULL, stdout=self._stdout, stderr=self._stderr,
            start_new_session=True)
        self.pid = self._proc.pid
        self._result = None
        _at_end(self.kill)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()

    # -- output and end

    def _output(self):
        self._stdout.flush()
        self._stderr.flush()
        return ((self._outdir / 'stdout').read_bytes(), (self._outdir / 'stderr').read_bytes())

    def _describe(self):
        out, err = self._output()
        return '%s (pid %d)\n  stdout: %r\n  stderr: %s' % (self.name, self.pid, out, _tail(err))

    def running(self):
        return self._proc.poll() is None

    def kill(self):
        if self._proc.poll() is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            try:
                self._proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass

    def wait(self, timeout=30):
        if self._result is not None:
            return self._result
        try:
            status = self._proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            description = self._describe()
            self.kill()
            raise AssertionError('%s did not end within %s s; killed' % (description, timeout))
        out, err = self._output()
        self._stdout.close()
        self._stderr.close()
        self._result = Result(status, out, err)
        return self._result

    def signal(self, signum):
        if self._proc.poll() is not None:
            raise AssertionError('cannot signal %s: it has ended' % self._describe())
        os.kill(self.pid, signum)

    def settle(self, seconds=0.5):
        time.sleep(seconds)
        if not self.running():
            raise AssertionError('%s ended (status %s) when it should still run'
                                 % (self._describe(), self._proc.returncode))

    # -- window

    def _need_display(self):
        if self.display is None:
            raise AssertionError('%s runs headless: it has no window' % self.name)

    def wait_window(self, timeout=30):
        self._need_display()
        deadline = time.monotonic() + timeout
        while True:
            if not self.running():
                raise AssertionError('%s ended (status %s) before its window appeared'
                                     % (self._describe(), self._proc.returncode))
            found = self.display.xdotool('search', '--onlyvisible', '--pid', str(self.pid), check=False)
            ids = [int(w) for w in found.split()]
            if ids:
                self.window = ids[0]
                # The compatibility library may replace the window it first
                # mapped: one that is gone by the time it is focused is
                # looked for again.
                try:
                    self.focus()
                    return self.window
                except AssertionError:
                    if time.monotonic() > deadline:
                        raise
                    self.window = None
            if time.monotonic() > deadline:
                raise AssertionError('no window of %s within %s s' % (self._describe(), timeout))
            time.sleep(0.05)

    def _need_window(self):
        self._need_display()
        if self.window is None:
            self.wait_window()

    def focus(self):
        self._need_window()
        self.display.xdotool('windowfocus', '--sync', str(self.window))

    # Keys go through XTEST as a real keyboard's would, to the window that
    # has the focus; focusing first keeps them on this program's window.
    def _keys(self, command, keys):
        self._need_window()
        self.display.xdotool('windowfocus', '--sync', str(self.window), command, *keys)

    def key(self, *keys):
        self._keys('key', keys)

    # Several keys go down (or up) in one xdotool run, back to back (without
    # xdotool's 12 ms between keys, three passes of an unpaced example), so
    # that an unpaced program sees them together rather than passes apart.
    def keydown(self, *keys):
        self._keys('keydown', ('--delay', '0') + tuple(keys))

    def keyup(self, *keys):
        self._keys('keyup', ('--delay', '0') + tuple(keys))

    def close_request(self):
        self._need_window()
        tool = _env_dir('CORVANE_TESTS_BIN') / 'corvane_wmclose'
        if not os.access(tool, os.X_OK):
            raise AssertionError('%s not built (target corvane_wmclose)' % tool)
        self.display.run([str(tool), str(self.window)])

    def screenshot(self):
        self._need_window()
        return self.display.screenshot(self.window)

    def screenshot_when(self, ready, what, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            shot = self.screenshot()
            if ready(shot):
                return shot
            if not self.running():
                raise AssertionError('%s ended (status %s) before %s'
                                     % (self._describe(), self._proc.returncode, what))
            if time.monotonic() > deadline:
                raise AssertionError('%s: not within %s s' % (what, timeout))
            time.sleep(0.05)


# ---------------------------------------------------------------- headless

def start_headless(program, cwd, env=None, args=()):
    return Program(program, cwd, env, None, args)


def run_headless(program, cwd, env=None, timeout=60, args=()):
    return start_headless(program, cwd, env, args).wait(timeout)


# ----------------------------------------------------------------- display

class Display:
    """An Xvfb of the test's own; Xvfb itself picks a free display number
    (-displayfd), so parallel tests never collide."""

    def __init__(self, width=640, height=480, depth=24, timeout=30, autorepeat=True):
        self.size = (width, height, depth)
        self.timeout = timeout
        self.autorepeat = autorepeat
        self.name = None
        self._server = None
        self._programs = []

    def __enter__(self):
        if shutil.which('Xvfb') is None:
            raise AssertionError('Xvfb not found: install the Debian package xvfb')
        for tool in ('xdotool', 'xwd'):
            if shutil.which(tool) is None:
                raise AssertionError('%s not found: install xdotool and x11-apps' % tool)
        self._log = tempfile.TemporaryFile()
        read_fd, write_fd = os.pipe()
        try:
            self._server = subprocess.Popen(
                ['Xvfb', '-displayfd', str(write_fd), '-screen', '0', '%dx%dx%d' % self.size,
                 '-nolisten', 'tcp', '-noreset'] + ([] if self.autorepeat else ['-r']),
                stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
                pass_fds=(write_fd,), start_new_session=True)
        finally:
            os.close(write_fd)
        _at_end(self._stop)
        number = b''
        deadline = time.monotonic() + self.timeout
        try:
            while not number.endswith(b'\n'):
                left = deadline - time.monotonic()
                ready, _, _ = select.select([read_fd], [], [], max(left, 0))
                if not ready:
                    self._fail_start('did not report its display within %s s' % self.timeout)
                chunk = os.read(read_fd, 64)
                if not chunk:
                    self._fail_start('ended before it was ready')
                number += chunk
        finally:
            os.close(read_fd)
        self.name = ':' + number.decode().strip()
        return self

    def _fail_start(self, why):
        self._stop()
        self._log.seek(0)
        raise AssertionError('Xvfb %s\n%s' % (why, _tail(self._log.read())))

    def __exit__(self, *exc):
        self._stop()

    def _stop(self):
        for program in self._programs:
            program.kill()
        if self._server is not None and self._server.poll() is None:
            self._server.terminate()
            try:
                self._server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._server.kill()
                self._server.wait(timeout=10)

    def start(self, program, cwd, env=None, args=()):
        p = Program(program, cwd, env, self, args)
        self._programs.append(p)
        return p

    def run(self, argv, timeout=30, check=True):
        env = dict(os.environ)
        env['DISPLAY'] = self.name
        try:
            done = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError('%s did not finish within %s s' % (' '.join(argv), timeout))
        if check and done.returncode != 0:
            raise AssertionError('%s failed (status %d): %s'
                                 % (' '.join(argv), done.returncode, _tail(done.stderr)))
        return done.stdout

    def xdotool(self, *args, check=True):
        return self.run(['xdotool'] + list(args), check=check).decode('latin-1')

    def screenshot(self, window=None):
        if window is None:
            argv = ['xwd', '-silent', '-root']
        else:
            argv = ['xwd', '-silent', '-id', str(window)]
        return parse_xwd(self.run(argv))


# ------------------------------------------------------------------- image

class Image:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self._rows = rows  # list of lists of (r, g, b)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise AssertionError('pixel (%d, %d) outside the %dx%d image' % (x, y, self.width, self.height))
        return self._rows[y][x]

    def _box(self, box):
        x0, y0, x1, y1 = box if box is not None else (0, 0, self.width, self.height)
        return max(x0, 0), max(y0, 0), min(x1, self.width), min(y1, self.height)

    def colors(self, box=None):
        """Counter of the colours in box (x0, y0, x1, y1), x1 and y1 excluded."""
        x0, y0, x1, y1 = self._box(box)
        counter = collections.Counter()
        for y in range(y0, y1):
            counter.update(self._rows[y][x0:x1])
        return counter

    def count(self, color, box=None):
        return self.colors(box)[tuple(color)]

    def save_ppm(self, path):
        with open(path, 'wb') as f:
            f.write(b'P6\n%d %d\n255\n' % (self.width, self.height))
            for row in self._rows:
                f.write(bytes(c for rgb in row for c in rgb))


def _mask_shift(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift, mask


def parse_xwd(data):
    """Reads a ZPixmap XWD file of a TrueColor or DirectColor visual."""
    if len(data) < 100:
        raise AssertionError('XWD data too short (%d bytes)' % len(data))
    header = struct.unpack('>25I', data[:100])
    (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _bitmap_unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, visual_class,
     red_mask, green_mask, blue_mask, _bits_per_rgb, _entries, ncolors) = header[:20]
    if version != 7 or pixmap_format != 2:
        raise AssertionError('unsupported XWD file (version %d, format %d)' % (version, pixmap_format))
    if visual_class not in (4, 5):
        raise AssertionError('unsupported XWD visual class %d' % visual_class)
    if bits_per_pixel not in (16, 24, 32):
        raise AssertionError('unsupported XWD depth of %d bits per pixel' % bits_per_pixel)
    offset = header_size + ncolors * 12
    need = offset + bytes_per_line * height
    if len(data) < need:
        raise AssertionError('XWD data truncated (%d of %d bytes)' % (len(data), need))
    step = bits_per_pixel // 8
    order = 'little' if byte_order == 0 else 'big'
    if (step, order, red_mask, green_mask, blue_mask) == (4, 'little', 0xff0000, 0xff00, 0xff):
        # the common case of Xvfb's 24-bit screens, read a row at a time
        rows = []
        for y in range(height):
            line = data[offset + y * bytes_per_line:offset + y * bytes_per_line + width * 4]
            rows.append(list(zip(line[2::4], line[1::4], line[0::4])))
        return Image(width, height, rows)
    channels = [_mask_shift(m) for m in (red_mask, green_mask, blue_mask)]

    def scale(value, top):
        return value if top == 255 else (value * 255 + top // 2) // top if top else 0

    rows = []
    for y in range(height):
        start = offset + y * bytes_per_line
        line = data[start:start + width * step]
        row = []
        for x in range(width):
            v = int.from_bytes(line[x * step:(x + 1) * step], order)
            row.append(tuple(scale((v >> s) & m, m) for s, m in channels))
        rows.append(row)
    return Image(width, height, rows)
