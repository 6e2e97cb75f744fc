"""Drafts of the real program on a private desktop (Xvfb and openbox): a
story killed with SIGKILL, closed from the window manager or ended by
SIGTERM as a session ends, comes back whole at the next start; so does the
editor's unsaved, formatted text.

Driven as a pupil would, with the mouse and the keyboard (xdotool); the
drafts go to a data folder of the test's own (XDG_DATA_HOME). What the
windows showed is compared through the drafts they write, which hold every
field of the window, and through the story the editor saves.

Exit status 77 (skipped) only where Xvfb, openbox or xdotool is missing.
Usage: tst_drafts.py <Fablotin executable>
"""

import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

# Places of the main window's controls in its inner area (pixels).
SAISIE_RECIT = (300, 420)
BTN_SUIVANT = (376, 366)
SAISIE_NOMFIC = (300, 487)
BTN_VERSTTEXTE = (560, 482)
# The editor's text area, and its "Centre" and "Puces" buttons.
SAISIE_TEXTE = (150, 200)
BTN_CENTRE = (79, 41)
BTN_PUCES = (181, 41)

# Each running copy names its drafts after itself: "recit-<copy>.brouillon".
EDITOR_DRAFT = "editeur"
STORY_DRAFT = "recit"


def fields(path):
    """The fields of a draft file: key -> list of values (bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    found = {}
    at = data.index(b"\n") + 1
    while True:
        end = data.index(b"\n", at)
        key, rest = data[at:end].split(b" ", 1)
        if key == b"fin":
            return found
        length = int(rest)
        found.setdefault(key.decode(), []).append(data[end + 1:end + 1 + length])
        at = end + 1 + length + 1


class Program:
    """Fablotin in a program folder of its own, its drafts in a data folder
    of the test's, started and stopped as often as the test needs."""

    def __init__(self, desk, executable):
        self.desk = desk
        self.folder = os.path.join(desk.folder, "programme")
        os.mkdir(self.folder)
        shutil.copy2(executable, self.folder)
        self.executable = os.path.join(self.folder, os.path.basename(executable))
        with open(os.path.join(self.folder, "conte.txt"), "wb") as template:
            template.write(desktop.TEMPLATE)
        self.data = os.path.join(desk.folder, "donnees")
        self.drafts = os.path.join(self.data, "Fablotin", "brouillons")
        self.env = dict(desk.env, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=self.data)
        here = os.path.dirname(os.path.abspath(__file__))
        self.env["ASAN_OPTIONS"] = ":".join(filter(None, [self.env.get("ASAN_OPTIONS"),
                                                          "suppressions=" + os.path.join(here, "asan.supp")]))
        self.env["LSAN_OPTIONS"] = ":".join(filter(None, [self.env.get("LSAN_OPTIONS"),
                                                          "suppressions=" + os.path.join(here, "lsan.supp")]))
        self.runs = 0

    def start(self):
        self.runs += 1
        desk = self.desk
        desk.app_log = os.path.join(desk.folder, f"fablotin-{self.runs}.log")
        with open(desk.app_log, "wb") as log:
            desk.app = subprocess.Popen([self.executable], env=self.env, cwd=desk.folder,
                                        stdin=subprocess.DEVNULL, stdout=log, stderr=log)

    def kill(self):
        self.desk.app.send_signal(signal.SIGKILL)
        self.desk.app.wait(desktop.TIMEOUT)

    def terminate(self):
        """SIGTERM, as the end of a session sends; the program's status."""
        self.desk.app.send_signal(signal.SIGTERM)
        status = self.desk.app.wait(desktop.TIMEOUT)
        self.desk.app = None
        return status

    def wait_for_end(self):
        def ended():
            return self.desk.app.poll() is not None
        desktop.wait_for("the program's end", ended)
        self.desk.app = None

    def draft(self, kind):
        """The latest draft of that kind ("recit", "editeur"), whichever copy
        wrote it; a path that is not there when there is none."""
        try:
            names = [n for n in os.listdir(self.drafts) if n.startswith(kind) and n.endswith(".brouillon")]
        except FileNotFoundError:
            names = []
        paths = [os.path.join(self.drafts, n) for n in names]
        paths = [p for p in paths if os.path.exists(p)]
        if not paths:
            return os.path.join(self.drafts, kind + "-none.brouillon")
        return max(paths, key=os.path.getmtime)

    def draft_bytes(self, name):
        try:
            with open(self.draft(name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None


def wait(desk, what, probe, timeout=desktop.TIMEOUT):
    """desktop.wait_for, failing at once if the program ends meanwhile."""
    def attempt():
        desk.check_running()
        return probe()
    return desktop.wait_for(what, attempt, timeout)


def xdotool(desk, *args):
    subprocess.run(["xdotool", *args], env=desk.env, check=True, capture_output=True)


def click(desk, wid, place):
    xdotool(desk, "mousemove", "--window", wid, str(place[0]), str(place[1]), "click", "1")


def type_text(desk, text):
    xdotool(desk, "type", "--delay", "30", text)


def main_window(desk):
    """The main window, once the splash window (captioned alike) is gone."""
    wid = desk.window(desktop.MAIN_CAPTION)
    wait(desk, "the splash window to close", lambda: len(visible_windows(desk, "^Fablotin$")) == 1,
                  desktop.START_TIMEOUT)
    return wid


def visible_windows(desk, name):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=desk.env,
                         capture_output=True, text=True).stdout
    return out.split()


def modal_box(desk, name):
    """A message box: the modal window of that caption."""
    for wid in visible_windows(desk, name):
        if "_NET_WM_STATE_MODAL" in desk.xprop("-id", wid, "_NET_WM_STATE"):
            return wid
    return None


def answer_box(desk, name, key):
    """Waits for the message box, then answers it from the keyboard."""
    box = wait(desk, "the message box", lambda: modal_box(desk, name), desktop.START_TIMEOUT)
    xdotool(desk, "windowactivate", "--sync", box)
    wait(desk, "the box to get the keyboard", lambda: focused(desk) == int(box, 0))
    xdotool(desk, "key", key)
    wait(desk, "the box to go", lambda: modal_box(desk, name) is None)


def focused(desk):
    out = subprocess.run(["xdotool", "getwindowfocus"], env=desk.env, capture_output=True, text=True).stdout
    return int(out.strip() or "0")


def close_from_the_window_manager(desk, wid):
    """The window's close button: openbox sends WM_DELETE_WINDOW (Alt+F4)."""
    xdotool(desk, "windowactivate", "--sync", wid)
    wait(desk, "the window to get the keyboard", lambda: focused(desk) == int(wid, 0))
    xdotool(desk, "key", "alt+F4")


def draft_field(desk, program, name, key, value):
    """The draft's bytes once its field key holds value."""
    def ready():
        data = program.draft_bytes(name)
        try:
            return data if data and fields(program.draft(name)).get(key) == [value.encode()] else None
        except (ValueError, FileNotFoundError):
            return None
    try:
        return wait(desk, f"the draft {name} with {key} {value!r}", ready)
    except AssertionError as error:
        raise AssertionError(f"{error}; it holds {program.draft_bytes(name)!r}") from None


def settled_draft(desk, program, name, holding):
    """The draft once it holds every piece of text given."""
    def ready():
        data = program.draft_bytes(name)
        return data if data and all(piece.encode() in data for piece in holding) else None
    try:
        return wait(desk, f"the draft {name} holding {holding}", ready)
    except AssertionError as error:
        raise AssertionError(f"{error}; it holds {program.draft_bytes(name)!r}") from None


def scenario(desk, checks, executable):
    program = Program(desk, executable)
    # Plain letters: xdotool's typing of accented letters is not reliable
    # under Xvfb (the Qt tests cover accents).
    answers = ["Une fee gentille.", "Dans un palais {bleu}.", "Elle chante [fort] !"]

    # ---- Three answers, then SIGKILL -----------------------------------------
    program.start()
    wid = main_window(desk)
    # Each step waits for the draft to show it: the window has taken it.
    for n, text in enumerate(answers, start=1):
        click(desk, wid, SAISIE_RECIT)
        type_text(desk, text)
        draft_field(desk, program, STORY_DRAFT, "texte", text)
        if n < 3:
            click(desk, wid, BTN_SUIVANT)
            draft_field(desk, program, STORY_DRAFT, "question", str(n + 1))
    click(desk, wid, SAISIE_NOMFIC)
    type_text(desk, "Lea")
    before = draft_field(desk, program, STORY_DRAFT, "auteur", "Lea")
    program.kill()
    killed = fields(program.draft(STORY_DRAFT))
    checks.equal("the draft holds the three answers",
                 [b"".join(killed.get(key, [b"?"])).decode() for key in ("reponse.1", "reponse.2", "texte")],
                 answers)

    # ---- Start again: the question, Oui, then the close button ----------------
    program.start()
    answer_box(desk, "^Fablotin$", "Return")  # Oui, the default button
    wid = main_window(desk)
    # The window writes its draft again when it closes: it holds exactly what
    # the killed program's did.
    os.remove(program.draft(STORY_DRAFT))
    close_from_the_window_manager(desk, wid)
    program.wait_for_end()
    checks.equal("after SIGKILL, Oui gives back the story byte for byte",
                 program.draft_bytes(STORY_DRAFT), before)

    # ---- Closed by its close button: at the next start the story is back -------
    program.start()
    answer_box(desk, "^Fablotin$", "Return")
    wid = main_window(desk)
    click(desk, wid, SAISIE_RECIT)
    xdotool(desk, "key", "End")
    type_text(desk, " Fin.")
    close_from_the_window_manager(desk, wid)
    program.wait_for_end()
    checks.equal("the close button keeps the text typed just before it",
                 fields(program.draft(STORY_DRAFT))["texte"][0].decode(), answers[2] + " Fin.")

    # ---- SIGTERM, as a session ends, right after a few words -------------------
    program.start()
    answer_box(desk, "^Fablotin$", "Return")
    wid = main_window(desk)
    click(desk, wid, SAISIE_RECIT)
    xdotool(desk, "key", "End")
    type_text(desk, " Encore.")
    # At once: well before the pause after which the draft is written.
    status = program.terminate()
    checks.equal("SIGTERM still ends the program as a SIGTERM", status, -signal.SIGTERM)
    checks.equal("SIGTERM keeps the words typed just before it",
                 fields(program.draft(STORY_DRAFT))["texte"][0].decode(), answers[2] + " Fin. Encore.")

    # ---- The editor's unsaved, formatted text, then SIGKILL -------------------
    program.start()
    answer_box(desk, "^Fablotin$", "Return")
    wid = main_window(desk)
    click(desk, wid, BTN_VERSTTEXTE)
    editor = desk.window(desktop.EDITOR_CAPTION, owned=True)
    click(desk, editor, SAISIE_TEXTE)
    xdotool(desk, "key", "ctrl+End")
    type_text(desk, " Et voila !")
    xdotool(desk, "key", "ctrl+a")
    click(desk, editor, BTN_CENTRE)
    click(desk, editor, BTN_PUCES)
    settled_draft(desk, program, EDITOR_DRAFT, ["voila", "\\qc"])
    rtf = fields(program.draft(EDITOR_DRAFT))["rtf"][0]
    name = fields(program.draft(EDITOR_DRAFT))["nom"][0].decode()
    program.kill()

    # ---- Start again: Oui brings the editor back over the main window ----------
    program.start()
    answer_box(desk, "^Fablotin$", "Return")
    editor = desk.window(desktop.EDITOR_CAPTION, owned=True, timeout=desktop.START_TIMEOUT)
    # Its text counts as changed: closing asks, and Oui saves it.
    close_from_the_window_manager(desk, editor)
    answer_box(desk, "^Conteval $", "Return")
    saved = os.path.join(program.folder, name + ".rtf")
    wait(desk, "the story saved", lambda: os.path.exists(saved))
    with open(saved, "rb") as f:
        checks.equal("the editor's text comes back byte for byte", f.read(), rtf)
    checks.true("the story exported after the close button and SIGTERM holds the text typed before them",
                b" Fin. Encore." in rtf)
    checks.true("saved, the editor's draft is gone", program.draft_bytes(EDITOR_DRAFT) is None)
    wait(desk, "the main window's draft to go once its story is saved",
         lambda: program.draft_bytes(STORY_DRAFT) is None)
    close_from_the_window_manager(desk, main_window(desk))
    program.wait_for_end()
    checks.true("a saved story leaves no draft", program.draft_bytes(STORY_DRAFT) is None)

    # ---- Typing without a pause, then SIGKILL ----------------------------------
    # A key every half second, never the pause after which a draft used to be
    # written: the draft still holds what was typed up to a moment before.
    program.start()
    wid = main_window(desk)
    click(desk, wid, SAISIE_RECIT)
    steady = "abcdefghijklmnopqrst"
    xdotool(desk, "type", "--delay", "500", steady)
    program.kill()
    kept = program.draft_bytes(STORY_DRAFT)
    text = fields(program.draft(STORY_DRAFT))["texte"][0].decode() if kept else ""
    # 2 s of keys may be lost, and as much again for a busy machine.
    checks.true(f"steady typing killed keeps all but the last seconds (kept {text!r})",
                steady.startswith(text) and len(text) >= len(steady) - 8)


def main():
    executable = sys.argv[1]
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool", "xprop", "dbus-daemon")
               if shutil.which(tool) is None]
    if missing:
        print("SKIP: not installed: " + ", ".join(missing))
        return desktop.SKIP
    checks = desktop.Checks()
    with desktop.Desktop() as desk:
        try:
            scenario(desk, checks, executable)
        except AssertionError as error:
            checks.failures.append(str(error))
            print("FAIL: " + str(error))
            print("--- Fablotin's output ---\n" + desk.program_output())
    return checks.status()


if __name__ == "__main__":
    sys.exit(main())
