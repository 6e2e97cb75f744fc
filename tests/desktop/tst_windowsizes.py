"""Fablotin's windows under a real window manager (openbox on Xvfb): their
outer sizes, read from _NET_FRAME_EXTENTS and the window geometry, the
sizes the main window hands to the editor ("[LARGEUR]", "[HAUTEUR]"), and
the editor centred on the main window, at its size from the first frame.

Usage: tst_windowsizes.py <Fablotin program>
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import EDITOR_CAPTION, MAIN_CAPTION, find, press, showing  # noqa: E402

MAIN_INNER = (642, 515)  # 9630 x 7725 twips


def doubled_centre(geometry):
    """The centre of x, y, width, height, doubled to stay whole."""
    x, y, width, height = geometry
    return (2 * x + width, 2 * y + height)


def test(session, checks):
    session.start_program(sys.argv[1])
    main_window = session.window(MAIN_CAPTION, timeout=desktop.START_TIMEOUT)
    left, right, top, bottom = session.frame_extents(main_window)
    checks.true("the window manager draws a frame with a caption", top > 0, f"frame {left, right, top, bottom}")

    # The main window: its inner area as designed, the frame around it.
    main_outer = session.outer_geometry(main_window)
    checks.equal("the main window's inner size", session.inner_geometry(main_window)[2:], MAIN_INNER)
    checks.equal("the main window's outer size", main_outer[2:],
                 (MAIN_INNER[0] + left + right, MAIN_INNER[1] + top + bottom))

    # To the editor, as a pupil goes: the last question, the author, the export.
    main = session.accessible_window(MAIN_CAPTION, "Question suivante")
    next_button = session.wait_for("the next button", lambda: find(main, "push button", "Question suivante"))
    for question in (2, 3):
        press(next_button)
        session.wait_for(f"question {question}", lambda: find(main, "label", f"Question {question} sur 3"))
    author = session.wait_for("the author box", lambda: showing(
        find(main, "text", "Entrez le nom du (ou des) auteur(s) :")))
    author.queryEditableText().setTextContents("Léa")
    export = session.wait_for("the export button", lambda: showing(
        find(main, "push button", "Terminer le récit au traitement de texte")))
    events = session.watch_top_level_windows()
    press(export)
    editor_window = session.window(EDITOR_CAPTION, owned=True)

    # "[LARGEUR]" and "[HAUTEUR]" size the editor's text area: they are the
    # main window's outer size.
    editor = session.accessible_window(EDITOR_CAPTION, "Texte du récit")
    text_area = session.wait_for("the editor's text area", lambda: find(editor, "text", "Texte du récit"))
    import pyatspi
    extents = text_area.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    checks.equal('"[LARGEUR]" and "[HAUTEUR]"', (extents.width, extents.height), main_outer[2:])

    # The editor: outer size (width + 20) x 15 and (height + 113) x 15 twips.
    expected_outer = (main_outer[2] + 20, main_outer[3] + 113)
    # (Given a moment, for a window manager that corrects it once shown.)
    session.settles(lambda: session.outer_geometry(editor_window)[2:] == expected_outer)
    editor_outer = session.outer_geometry(editor_window)
    checks.equal("the editor's outer size", editor_outer[2:], expected_outer)
    e_left, e_right, e_top, e_bottom = session.frame_extents(editor_window)
    checks.equal("the editor's inner size", session.inner_geometry(editor_window)[2:],
                 (expected_outer[0] - e_left - e_right, expected_outer[1] - e_top - e_bottom))

    # Centred on the main window's frame, to the pixel.
    main_centre = doubled_centre(main_outer)
    editor_centre = doubled_centre(editor_outer)
    checks.true("the editor is centred on the main window",
                all(abs(a - b) <= 2 for a, b in zip(main_centre, editor_centre)),
                f"main window {main_outer}, editor {editor_outer}")

    # No jump: the editor's frame shows where and as large as it stays.
    events.stop()
    frame = events.frame_of(editor_window)
    checks.true("the window manager framed the editor", frame is not None)
    geometries = events.geometries(frame) if frame else []
    before_showing = [g[:4] for g in geometries if not g[4]]
    checks.equal("the editor's frame when it shows", before_showing[-1:], [editor_outer])
    checks.equal("the editor's frame once shown, if it changes",
                 [g[:4] for g in geometries if g[4] and g[:4] != editor_outer], [])


if __name__ == "__main__":
    sys.exit(desktop.run(test))
