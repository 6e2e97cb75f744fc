"""What a screen reader hears of Fablotin: the real program on a private
desktop, read through the accessibility bus (AT-SPI) as a screen reader
reads it, and driven the same way.

Usage: tst_screenreader.py <Fablotin program>
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import EDITOR_CAPTION, MAIN_CAPTION, descendants, find, press, pump_events, showing  # noqa: E402

# A label is named by what it shows; its role is its description.
MAIN_WINDOW_AT_START = [
    ("label", "Qui est le héros ?", "Question"),
    ("label", "Question 1 sur 3", "Numéro de la question"),
    ("label", "Choisissez la trame de l'histoire que vous voulez raconter :", ""),
    ("label", "Vous pouvez modifier le texte ici :", ""),
]
MAIN_WINDOW_AFTER_NEXT = [
    ("label", "Où vit-il ?", "Question"),
    ("label", "Question 2 sur 3", "Numéro de la question"),
]
EDITOR_CONTROLS = [
    ("text", "Nom du fichier"),
    ("text", "Texte du récit"),
    ("tool bar", "Présentation"),
    ("push button", "Police"),
    ("check box", "Gauche"),
    ("check box", "Centre"),
    ("check box", "Droite"),
    ("push button", "Augmenter les marges"),
    ("push button", "Diminuer les marges"),
    ("push button", "Puces"),
    ("tool bar", "Validation"),
    ("push button", "Couper"),
    ("push button", "Copier"),
    ("push button", "Coller"),
    ("push button", "Abandonner"),
    ("push button", "Enregistrer et quitter"),
    ("tool bar", "Outils"),
    ("push button", "Lire à voix haute"),
    ("push button", "Imprimer"),
    ("push button", "Enregistrer en PDF"),
    ("check box", "Mettre ou actualiser la copie du fichier dans la bibliothèque"),
]
CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "text", "tool bar",
                 "combo box", "list", "spin button"}


def check_labels(checks, window, expected):
    for role, name, description in expected:
        found = find(window, role, name)
        checks.true(f"a {role} named {name!r}", found is not None)
        if found is not None:
            checks.equal(f"the description of {name!r}", found.description, description)


def test(session, checks):
    import pyatspi
    from gi.repository import GLib

    names_heard = []

    def on_name_changed(event):
        try:
            names_heard.append((event.source.getRoleName(), event.source.name, event.source.description))
        except GLib.GError:
            pass  # gone since

    # Listening from the start, so that the program knows it is listened to.
    pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
    session.start_program(sys.argv[1])

    main = session.accessible_window(MAIN_CAPTION, "Question suivante", desktop.START_TIMEOUT)
    checks.equal("the main window's role", main.getRoleName(), "frame")
    session.wait_for("the first proposals", lambda: find(main, "list item", "Un dragon."))
    check_labels(checks, main, MAIN_WINDOW_AT_START)
    checks.true("a push button named 'Ouvrir un récit'", find(main, "push button", "Ouvrir un récit") is not None)

    # Next: the screen reader hears the new question.
    pump_events()
    names_heard.clear()
    press(find(main, "push button", "Question suivante"))

    def heard_question():
        pump_events()
        return ("label", "Où vit-il ?", "Question") in names_heard
    session.wait_for("the next proposals", lambda: find(main, "list item", "Dans un château."))
    try:
        session.wait_for("the new question to be announced", heard_question, timeout=10)
        checks.true("the new question is announced", True)
    except AssertionError as error:
        checks.true("the new question is announced", False, f"{error}; heard {names_heard}")
    check_labels(checks, main, MAIN_WINDOW_AFTER_NEXT)

    # On to the editor: last question, the author, then the export.
    press(find(main, "push button", "Question suivante"))
    author = session.wait_for("the author box", lambda: showing(
        find(main, "text", "Entrez le nom du (ou des) auteur(s) :")))
    author.queryEditableText().setTextContents("Léa")
    export = session.wait_for("the export button", lambda: showing(
        find(main, "push button", "Terminer le récit au traitement de texte")))
    press(export)

    editor = session.accessible_window(EDITOR_CAPTION)
    checks.equal("the editor's role", editor.getRoleName(), "dialog")
    for role, name in EDITOR_CONTROLS:
        checks.true(f"the editor has a {role} named {name!r}", find(editor, role, name) is not None)
    unnamed = [child.getRoleName() for child in descendants(editor)
               if child.getRoleName() in CONTROL_ROLES and showing(child) and not child.name]
    checks.equal("the editor's controls on screen without a name", unnamed, [])


if __name__ == "__main__":
    sys.exit(desktop.run(test))
