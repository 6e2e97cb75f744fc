#!/usr/bin/env python3
"""How often the right word comes first, and in the first five, among the
suggestions of Fablotin (as the menu shows them, and as worked out on the
spot), nuspell, hunspell and aspell, for the pupils' mistakes of a fixture
(faute<TAB>mot juste<TAB>catégorie; the lines after "# réserve" are never
used to tune the ranking, and are counted apart).

Usage: bench/suggestion_quality.py <build folder> [fixture] [--detail]
Needs: the build's fablotin-orthographe, `aspell -l fr` (aspell, aspell-fr)
and `hunspell -d fr` (hunspell, hunspell-fr).
"""
import collections
import os
import shutil
import subprocess
import sys


def read_fixture(path):
    tuned, held = [], []
    part = tuned
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line == "# réserve":
                part = held
            if not line or line.startswith("#"):
                continue
            wrong, right, kind = line.split("\t")
            part.append((wrong, right, kind))
    return tuned, held


def fablotin(program, words, *options):
    out = subprocess.run([program, *options], input="\n".join(words) + "\n", capture_output=True,
                         text=True, check=True).stdout
    found = {}
    for line in out.splitlines():
        fields = line.split("\t")
        found[fields[0]] = fields[1:]
    return found


def ispell(command, words):
    """Suggestions of a checker in ispell's pipe mode (aspell -a, hunspell -a)."""
    text = "".join("^" + w + "\n" for w in words)
    out = subprocess.run(command, input=text, capture_output=True, text=True, check=True).stdout
    # The banner comes first; then one block of lines per word, each ended by an empty line.
    found, block, blocks = {}, [], []
    for line in out.splitlines()[1:]:
        if line == "":
            blocks.append(block)
            block = []
        else:
            block.append(line)
    for word, block in zip(words, blocks):
        suggestions = []
        for line in block:
            if line.startswith("&"):
                suggestions = [s.strip() for s in line.split(":", 1)[1].split(",")]
                break
        found[word] = suggestions
    return found


def same(a, b):
    return a.replace("\u2019", "'") == b.replace("\u2019", "'")


def score(found, lines):
    first = sum(1 for w, r, _ in lines if found.get(w) and same(found[w][0], r))
    five = sum(1 for w, r, _ in lines if any(same(s, r) for s in found.get(w, [])[:5]))
    return first, five


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    detail = "--detail" in sys.argv
    build = args[0] if args else "build"
    fixture = args[1] if len(args) > 1 else os.path.join(os.path.dirname(__file__), "fixtures",
                                                         "fautes_eleves.tsv")
    program = os.path.join(build, "app", "fablotin-orthographe")
    tuned, held = read_fixture(fixture)
    words = [w for w, _, _ in tuned + held]
    tools = collections.OrderedDict()
    tools["Fablotin (menu)"] = fablotin(program, words)
    tools["Fablotin (sur le coup)"] = fablotin(program, words, "--rapide")
    tools["nuspell"] = fablotin(program, words, "--nuspell")
    if shutil.which("hunspell"):
        tools["hunspell"] = ispell(["hunspell", "-d", "fr", "-a", "-i", "utf-8"], words)
    if shutil.which("aspell"):
        tools["aspell"] = ispell(["aspell", "-a", "-l", "fr", "--encoding=utf-8"], words)
    print(f"{len(tuned)} fautes de réglage, {len(held)} réservées")
    print(f"{'':24} {'réglage 1er':>12} {'réglage 5':>10} {'réserve 1er':>12} {'réserve 5':>10} "
          f"{'tout 1er':>9} {'tout 5':>7}")
    for name, found in tools.items():
        t1, t5 = score(found, tuned)
        h1, h5 = score(found, held)
        n = len(tuned) + len(held)
        print(f"{name:24} {t1:>5}/{len(tuned)} {t1 / len(tuned):4.0%} {t5:>4}/{len(tuned)} {t5 / len(tuned):4.0%}"
              f" {h1:>5}/{len(held)} {h1 / len(held):4.0%} {h5:>4}/{len(held)} {h5 / len(held):4.0%}"
              f" {(t1 + h1) / n:8.0%} {(t5 + h5) / n:6.0%}")
    if detail:
        menu = tools["Fablotin (menu)"]
        for w, r, kind in tuned + held:
            got = menu.get(w, [])
            if not got or not same(got[0], r):
                print(f"  {kind:11} {w:16} -> {r:16} got: {', '.join(got)}")


if __name__ == "__main__":
    main()
