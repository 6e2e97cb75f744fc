#!/usr/bin/env python3
"""Fablotin's grammar checker: Grammalecte behind a line protocol.

Started once by the program (grammar/grammarchecker.cpp), it loads
Grammalecte, then answers paragraphs one at a time until its standard input
ends. Every line is one JSON object, in UTF-8:

  it says first     {"ready": true, "version": "2.1.2"}
                    or {"ready": false, "error": "..."}, then ends
  the program asks  {"id": 7, "text": "Les chat mange."}
  it answers        {"id": 7, "errors": [{"start": 4, "end": 8,
                     "message": "Accord de nombre erroné...",
                     "suggestions": ["chats"]}]}
                    or {"id": 7, "error": "..."} when the paragraph could not
                    be checked

Positions count UTF-16 code units, as Qt's strings do, from the paragraph's
start; end is past the last one. Errors come in the order of their start,
suggestions best first.
"""

import json
import re
import sys

# Pupils type on an ordinary keyboard: straight apostrophes and quotes,
# plain spaces before ! ? : ;, "..." and "-". Grammalecte's typographic rules
# would mark nearly every sentence of theirs for that alone.
TYPOGRAPHY_OFF = {
    "typo": False,   # quotes, dashes, ellipsis, ordinals, minus sign, commas' spaces
    "apos": False,   # the apostrophe's shape
    "esp": False,    # doubled spaces
    "tab": False,    # tabs
    "nbsp": False,   # non-breaking spaces before ! ? : ; and inside « »
    "unit": False,   # non-breaking space between a number and its unit (10 ans, 8 h)
    "num": False,    # spaces inside long numbers (10000)
    "eepi": False,   # the middle dot of inclusive writing
    "liga": False,   # typographic ligatures
}

# Grammalecte's time grows with the square of a token's length: a key held
# down gives seconds of work. Such a run is no word: it is left out, and the
# text on each side of it is checked on its own.
LONG_RUN = re.compile(r"\S{65,}")


def load_grammalecte():
    try:
        import grammalecte
    except ImportError:
        # Debian's package lives in the system's folder, which another
        # python3 on the PATH (a pyenv one, say) does not search.
        sys.path.append("/usr/lib/python3/dist-packages")
        import grammalecte
    checker = grammalecte.GrammarChecker("fr")
    engine = checker.getGCEngine()
    engine.setOptions(TYPOGRAPHY_OFF)
    # The first check reads the rules (half a second): done now, so that
    # the pupil's first paragraph is as quick as the others.
    list(engine.parse("Les chat mange.", "FR"))
    return engine, getattr(engine, "version", "")


def utf16_positions(text):
    """Maps each code point's index (and the end) to its UTF-16 position."""
    positions = [0] * (len(text) + 1)
    position = 0
    for index, character in enumerate(text):
        positions[index] = position
        position += 2 if ord(character) > 0xFFFF else 1
    positions[len(text)] = position
    return positions


def pieces(text):
    """The parts of text between long runs, each with its start."""
    start = 0
    for run in LONG_RUN.finditer(text):
        yield start, text[start:run.start()]
        start = run.end()
    yield start, text[start:]


def check(engine, text):
    positions = utf16_positions(text)
    errors = []
    for offset, piece in pieces(text):
        for error in engine.parse(piece, "FR"):
            start = offset + min(max(error["nStart"], 0), len(piece))
            end = offset + min(max(error["nEnd"], 0), len(piece))
            errors.append({
                "start": positions[start],
                "end": positions[max(start, end)],
                "message": error["sMessage"],
                "suggestions": list(error["aSuggestions"]),
            })
    errors.sort(key=lambda e: (e["start"], e["end"]))
    return errors


def say(answer):
    sys.stdout.buffer.write(json.dumps(answer, ensure_ascii=False).encode("utf-8") + b"\n")
    sys.stdout.buffer.flush()


def main():
    try:
        engine, version = load_grammalecte()
    except Exception as problem:  # whatever stops it, the program is told
        say({"ready": False, "error": repr(problem)})
        return 1
    say({"ready": True, "version": version})
    for line in sys.stdin.buffer:
        request_id = None
        try:
            request = json.loads(line.decode("utf-8"))
            request_id = request["id"]
            say({"id": request_id, "errors": check(engine, str(request["text"]))})
        except Exception as problem:  # one bad paragraph stops nothing
            say({"id": request_id, "error": repr(problem)})
    return 0


if __name__ == "__main__":
    sys.exit(main())
