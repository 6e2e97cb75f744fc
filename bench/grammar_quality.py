#!/usr/bin/env python3
"""The grammar marks, per kind of mistake, on the pupil sentences of
tests/coach/fautes_eleves.tsv and the correct sentences of
tests/coach/phrases_justes.txt, for Grammalecte alone, the coach alone (what
Windows gets) and both together, as fablotin-grammaire gives them: sentences
flagged, corrected by the first suggestions, and false alarms on the corrected
sentences and on the correct ones. Prints a Markdown table; the held-back part
(never used to tune the coach) is counted apart.

Usage: bench/grammar_quality.py <build folder> [--reserve]
Needs: the build's fablotin-grammaire; Grammalecte (python3-grammalecte) for
the first and last columns.
"""
import collections
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SENTENCES = os.path.join(HERE, "..", "tests", "coach")
MODES = [("Grammalecte seul", ["--sans-coach"]), ("coach seul", ["--sans-grammalecte"]), ("les deux", [])]


def lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


def run(tool, options, paragraphs):
    out = subprocess.run([tool] + options, input="\n".join(paragraphs) + "\n", capture_output=True,
                         text=True, check=True).stdout.split("\n")
    return [line.split("\t") for line in out[: len(paragraphs)]]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tool = os.path.join(sys.argv[1], "app", "fablotin-grammaire")
    held_back = "--reserve" in sys.argv
    pupils = [l.split("\t") for l in lines(os.path.join(SENTENCES, "fautes_eleves.tsv"))]
    pupils = [p for p in pupils if (p[3] == "réserve") == held_back] if held_back else pupils
    clean = lines(os.path.join(SENTENCES, "phrases_justes.txt"))
    kinds = list(dict.fromkeys(p[0] for p in pupils))
    results = {}
    for name, options in MODES:
        written = run(tool, options, [p[1] for p in pupils])
        corrected = run(tool, options, [p[2] for p in pupils])
        on_clean = run(tool, options, clean)
        per_kind = collections.defaultdict(lambda: [0, 0, 0, 0])
        for pupil, answer, again in zip(pupils, written, corrected):
            row = per_kind[pupil[0]]
            row[0] += 1
            row[1] += answer[0] != "0"
            row[2] += answer[1] == pupil[2]
            row[3] += again[0] != "0"
        results[name] = (per_kind, sum(a[0] != "0" for a in on_clean))
    part = "partie réservée" if held_back else "toutes les phrases"
    print(f"| Genre ({part}) | " + " | ".join(name for name, _ in MODES) + " |")
    print("|---|" + "---|" * len(MODES))
    totals = {name: [0, 0, 0, 0] for name, _ in MODES}
    for kind in kinds + ["Total"]:
        cells = []
        for name, _ in MODES:
            row = totals[name] if kind == "Total" else results[name][0][kind]
            if kind != "Total":
                totals[name] = [a + b for a, b in zip(totals[name], row)]
            cells.append(f"{row[1]}/{row[0]} marquées, {row[2]} corrigées, {row[3]} fausses alertes")
        print(f"| {kind} | " + " | ".join(cells) + " |")
    print(f"| Phrases justes ({len(clean)}) | "
          + " | ".join(f"{results[name][1]} fausses alertes" for name, _ in MODES) + " |")


if __name__ == "__main__":
    main()
