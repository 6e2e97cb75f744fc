"""`Fablotin --enseignant` opens the teacher's window, and it alone: in a
program folder without any template, where the pupils' window would say so
and end, the teacher's window shows, lists no template and stays; a screen
reader meets it as a window.

Usage: tst_teacher.py <Fablotin program>
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import MAIN_CAPTION, find  # noqa: E402

TEACHER_CAPTION = "Fablotin – Espace enseignant"


def test(session, checks):
    session.start_program(sys.argv[1], templates={}, args=["--enseignant"])
    session.window(TEACHER_CAPTION, timeout=desktop.START_TIMEOUT)
    window = session.accessible_window(TEACHER_CAPTION, "Trames du dossier des trames")
    # Announced as a window, by its title, as the pupils' window is.
    checks.equal("the teacher's window's role", window.getRoleName(), "frame")
    checks.true("the teacher's window has its template list",
                find(window, None, "Trames du dossier des trames") is not None)
    checks.true("the teacher's window has its settings",
                find(window, "text", "Dossier des trames") is not None)
    windows = [w.name for w in session.accessible_program() if w is not None]
    checks.true("the pupils' window is not open", MAIN_CAPTION not in windows, f"windows {windows}")
    session.check_running()


if __name__ == "__main__":
    sys.exit(desktop.run(test))
