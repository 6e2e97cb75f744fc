"""A private desktop for tests of the real program: an X server (Xvfb), a
window manager (openbox), a session bus with the accessibility bus, and
Fablotin started from a program folder of its own, read and driven as a
screen reader does (AT-SPI).

Everything started here is stopped on leaving the `with` block, and every
wait is a poll with a bounded timeout.
"""

import ctypes
import importlib.util
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77  # the tests' SKIP_RETURN_CODE

MAIN_CAPTION = "Fablotin"
EDITOR_CAPTION = "Conteval - Saisie/Modification de texte RTF"

# A template of three questions, as a teacher writes it (Windows-1252, CR LF).
TEMPLATE = "\r\n".join([
    "Qui est le héros ?", "Une fée.", "Un dragon.", "----",
    "Où vit-il ?", "Dans un château.", "----",
    "Que fait-il ?", "Il chante.",
]).encode("cp1252")

# The program may be the sanitizer build, slow to start.
START_TIMEOUT = 60.0
TIMEOUT = 20.0


def skip_unless_installed():
    """Ends the test as skipped when a part of the desktop is not installed."""
    missing = [tool for tool in ("Xvfb", "openbox", "dbus-daemon", "xprop", "xwininfo", "xev", "stdbuf")
               if shutil.which(tool) is None]
    # Only looked for: pyatspi connects once the buses exist.
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        if importlib.util.find_spec("pyatspi") is None:
            raise ImportError("pyatspi")
    except (ImportError, ValueError):
        missing.append("python3-pyatspi")
    if missing:
        print("SKIP: not installed: " + ", ".join(missing))
        sys.exit(SKIP)


def wait_for(what, probe, timeout=TIMEOUT, step=0.05):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(step)


class Checks:
    """Collects the failed checks, so that one run reports all of them."""

    def __init__(self):
        self.failures = []

    def equal(self, what, got, expected):
        self.true(what, got == expected, f"got {got!r}, expected {expected!r}")
        if got == expected:
            print(f"    = {got!r}")

    def true(self, what, condition, detail=""):
        if condition:
            print("ok: " + what)
        else:
            self.failures.append(f"{what}: {detail}" if detail else what)
            print("FAIL: " + self.failures[-1])

    def status(self):
        print(f"{len(self.failures)} check(s) failed" if self.failures else "all checks passed")
        return 1 if self.failures else 0


def run(test):
    """Runs test(desktop, checks) on a fresh desktop; the exit status."""
    skip_unless_installed()
    checks = Checks()
    with Desktop() as desktop:
        try:
            test(desktop, checks)
            desktop.check_running()  # nothing went wrong unseen
        except AssertionError as error:
            checks.failures.append(str(error))
            print("FAIL: " + str(error))
            print("--- Fablotin's output ---\n" + desktop.program_output())
    return checks.status()


class Desktop:
    def __init__(self):
        self.groups = []  # services, each in a process group of its own
        self.app = None
        self.app_log = None

    # ---- Start and stop ----------------------------------------------------

    def __enter__(self):
        # Whatever the services start in turn and leave behind is ours to reap.
        PR_SET_CHILD_SUBREAPER = 36
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self.folder = tempfile.mkdtemp(prefix="fablotin-desktop-")
        try:
            self._start_display()
            self._start_session_bus()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.app is not None and self.app.poll() is None:
            self.app.terminate()
            try:
                self.app.wait(10)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()
        for process in reversed(self.groups):
            _stop_group(process)
        _reap_orphans()
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def _log(self, name):
        return open(os.path.join(self.folder, name), "wb")

    def _spawn(self, args, **kwargs):
        """Starts a service in a process group of its own, so that what it
        starts in turn stops with it."""
        process = subprocess.Popen(args, start_new_session=True, stdin=subprocess.DEVNULL, **kwargs)
        self.groups.append(process)
        return process

    def _start_display(self, attempts=3):
        """The X server and its window manager. Another X server starting at
        the same moment may take the display number just chosen; then the
        window manager cannot connect, and both start again."""
        for attempt in range(1, attempts + 1):
            try:
                self._start_x()
                self._start_window_manager()
                return
            except AssertionError as error:
                if attempt == attempts:
                    raise
                print(f"starting again: {error}")
                while self.groups:
                    _stop_group(self.groups.pop())

    def _start_x(self):
        read, write = os.pipe()
        with self._log("xvfb.log") as log:
            self._spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], pass_fds=(write,), stdout=log, stderr=log)
        os.close(write)
        # Xvfb writes its display number once it accepts clients.
        number = b""
        deadline = time.monotonic() + START_TIMEOUT
        with os.fdopen(read, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                if select.select([pipe], [], [], 0.1)[0]:
                    chunk = pipe.read(16)
                    if not chunk:
                        break
                    number += chunk
        if not number.strip():
            raise AssertionError("Xvfb did not start: " + self._read("xvfb.log"))
        self.display = ":" + number.decode().strip()
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=runtime, HOME=self.folder)
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.env.pop("QT_LOGGING_RULES", None)

    def _start_window_manager(self):
        with self._log("openbox.log") as log:
            wm = self._spawn(["openbox", "--sm-disable"], env=self.env, stdout=log, stderr=log)

        # openbox manages windows once it names itself on the root window.
        def managing():
            if wm.poll() is not None:
                raise AssertionError(f"openbox ended on {self.display}: {self._read('openbox.log')}"
                                     f"Xvfb: {self._read('xvfb.log')}")
            return "window id #" in self.xprop("-root", "_NET_SUPPORTING_WM_CHECK")
        wait_for("openbox", managing)

    def _start_session_bus(self):
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = bus.stdout.readline().decode().strip()
        bus.stdout.close()
        if not address:
            raise AssertionError("the session bus did not start")
        # The accessibility bus starts on demand through the session bus.
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ.update(DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=address,
                          XDG_RUNTIME_DIR=self.env["XDG_RUNTIME_DIR"])

    def start_program(self, program, templates=None, env=None, args=()):
        """Fablotin in a fresh program folder of its own, beside its templates
        (by default one, conte.txt), with env added to its environment and
        args on its command line."""
        folder = os.path.join(self.folder, "programme")
        os.mkdir(folder)
        shutil.copy2(program, folder)
        for name, content in (templates or {"conte.txt": TEMPLATE}).items():
            with open(os.path.join(folder, name), "wb") as template:
                template.write(content)
        # Published to the accessibility bus even with no screen reader running.
        env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **(env or {}))
        # The sanitizer build, if it is one, leaves the desktop's libraries alone.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "asan.supp")
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "suppressions=" + suppressions]))
        leaks = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), "suppressions=" + leaks]))
        self.app_log = os.path.join(self.folder, "fablotin.log")
        with open(self.app_log, "wb") as log:
            self.app = subprocess.Popen([os.path.join(folder, os.path.basename(program)), *args], env=env,
                                        cwd=self.folder, stdin=subprocess.DEVNULL, stdout=log, stderr=log)

    def _read(self, name):
        try:
            with open(os.path.join(self.folder, name), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def program_output(self):
        return self._read("fablotin.log")

    def check_running(self):
        if self.app is not None and self.app.poll() is not None:
            raise AssertionError(f"Fablotin ended (status {self.app.returncode})")

    def wait_for(self, what, probe, timeout=TIMEOUT):
        """wait_for, failing at once if the program ends meanwhile. An
        accessible object that goes away while it is read (a list refilled,
        the splash window closing) counts as not there yet."""
        from gi.repository import GLib

        def attempt():
            self.check_running()
            try:
                return probe()
            except GLib.GError:
                return None
        return wait_for(what, attempt, timeout)

    def settles(self, probe, timeout=5.0):
        """Whether probe() comes true within the timeout."""
        try:
            self.wait_for("a settled state", probe, timeout)
            return True
        except AssertionError:
            return False

    # ---- The X server ------------------------------------------------------

    def xprop(self, *args):
        return subprocess.run(["xprop", "-display", self.display, *args], capture_output=True,
                              text=True, check=False).stdout

    def window(self, caption, owned=False, timeout=TIMEOUT):
        """The id of the managed window with this caption, owned by another
        window (WM_TRANSIENT_FOR) or not."""
        def find_window():
            for wid in re.findall(r"0x[0-9a-f]+", self.xprop("-root", "_NET_CLIENT_LIST")):
                name = re.search(r'= "(.*)"', self.xprop("-id", wid, "_NET_WM_NAME"))
                has_owner = "window id #" in self.xprop("-id", wid, "WM_TRANSIENT_FOR")
                if name and name.group(1) == caption and has_owner == owned:
                    return wid
            return None
        return self.wait_for(f"the window {caption!r}", find_window, timeout)

    def frame_extents(self, wid):
        """The frame, left, right, top, bottom, once the window manager has set it."""
        def read():
            match = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.xprop("-id", wid, "_NET_FRAME_EXTENTS"))
            return tuple(int(n) for n in match.groups()) if match else None
        return self.wait_for("_NET_FRAME_EXTENTS", read)

    def inner_geometry(self, wid):
        """x, y, width, height of the window's inner area on the screen."""
        out = subprocess.run(["xwininfo", "-display", self.display, "-id", wid], capture_output=True,
                             text=True, check=True).stdout

        def field(label):
            return int(re.search(label + r":\s+(-?\d+)", out).group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                field("Height"))

    def outer_geometry(self, wid):
        """x, y, width, height of the window with its frame."""
        left, right, top, bottom = self.frame_extents(wid)
        x, y, width, height = self.inner_geometry(wid)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def watch_top_level_windows(self):
        """Starts recording what happens to the screen's top-level windows,
        and returns once the recording runs."""
        events = WindowEvents(self._spawn(
            ["stdbuf", "-oL", "xev", "-display", self.display, "-root", "-event", "substructure",
             "-event", "property"], stdout=subprocess.PIPE, text=True))
        # xev listens once it sees a mark set on the root window.
        def listening():
            subprocess.run(["xprop", "-display", self.display, "-root", "-f", "FABLOTIN_TEST_MARK", "8s",
                            "-set", "FABLOTIN_TEST_MARK", "1"], check=True)
            return "FABLOTIN_TEST_MARK" in events.text()
        self.wait_for("xev", listening)
        return events

    # ---- The accessibility bus ----------------------------------------------

    def accessible_program(self):
        """Fablotin as the accessibility bus shows it."""
        import pyatspi

        def find_program():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "Fablotin":
                    return app
            return None
        return self.wait_for("Fablotin on the accessibility bus", find_program, START_TIMEOUT)

    def accessible_window(self, caption, holding=None, timeout=TIMEOUT):
        """The program's window with this caption, holding an object named
        holding if given (the splash window is captioned "Fablotin" too)."""
        def find_window():
            for window in self.accessible_program():
                if (window is not None and window.name == caption
                        and (holding is None or find(window, None, holding))):
                    return window
            return None
        return self.wait_for(f"the window {caption!r} on the accessibility bus", find_window, timeout)


def descendants(accessible):
    """Every object under accessible, depth first; one that goes away while
    it is read is left out."""
    from gi.repository import GLib
    try:
        children = [child for child in accessible if child is not None]
    except GLib.GError:
        return
    for child in children:
        yield child
        yield from descendants(child)


def find(accessible, role, name):
    """The first object under accessible with this name and role (any role
    for None)."""
    from gi.repository import GLib
    for child in descendants(accessible):
        try:
            if child.name == name and role in (None, child.getRoleName()):
                return child
        except GLib.GError:
            continue
    return None


def showing(accessible):
    """accessible if it is on screen, else None."""
    import pyatspi
    if accessible is not None and accessible.getState().contains(pyatspi.STATE_SHOWING):
        return accessible
    return None


def press(accessible):
    """Presses a button as a screen reader does, through its first action."""
    accessible.queryAction().doAction(0)


def pump_events():
    """Delivers the accessibility events received so far."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


class WindowEvents:
    """What xev sees of the screen's top-level windows: their frames'
    geometries, and when they are mapped."""

    def __init__(self, process):
        self.process = process
        self.lines = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line)

    def text(self):
        return "".join(self.lines)

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.reader.join(10)

    def _events(self):
        """Each event as its kind, the window it is about and its text."""
        for event in re.split(r"\n(?=\w+ event,)", self.text()):
            # The first line names the root window that reports the event.
            about = re.search(r"\bwindow (0x[0-9a-f]+)", event.split("\n", 1)[-1])
            if about:
                yield event.split(" ", 1)[0], int(about.group(1), 16), event

    def frame_of(self, wid):
        """The window manager's frame around a client window."""
        for kind, window, event in self._events():
            if kind == "ReparentNotify" and window == int(wid, 16):
                return int(re.search(r"parent (0x[0-9a-f]+)", event).group(1), 16)
        return None

    def geometries(self, frame):
        """The frame's geometries in order, each as (x, y, width, height,
        shown yet)."""
        shown = False
        seen = []
        for kind, window, event in self._events():
            if window != frame:
                continue
            if kind == "MapNotify":
                shown = True
            elif kind == "ConfigureNotify":
                g = re.search(r"\((-?\d+),(-?\d+)\), width (\d+), height (\d+)", event)
                seen.append(tuple(int(n) for n in g.groups()) + (shown,))
        return seen


def _stop_group(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


def _reap_orphans(timeout=10.0):
    """Waits for the services' own children, which stopped with their group."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            time.sleep(0.05)
