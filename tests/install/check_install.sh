#!/usr/bin/env bash
# Installs the build into a fresh prefix, checks the portable program folder
# (program, fablotin-orthographe, fablotin-syllabes, fablotin-prediction and fablotin-grammaire, sample templates beside it, French
# captions, the French dictionary with its licence, the grammar checker's
# script, icons) and the desktop entry with its teacher's action, then starts
# the installed program from another folder: it must start and keep running.
# What it shows on those templates is the main window's own tests' matter.
# Usage: check_install.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
for f in Fablotin fablotin-orthographe fablotin-syllabes fablotin-prediction fablotin-grammaire conte_de_fees.txt aventure.txt enquete.txt \
         translations/qtbase_fr.qm icons/fablotin.png \
         dictionnaires/fr.aff dictionnaires/fr.dic dictionnaires/copyright fablotin_grammaire.py \
         share/applications/fablotin.desktop share/icons/hicolor/64x64/apps/fablotin.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
grep -qx "Exec=\"$prefix/Fablotin\"" "$prefix/share/applications/fablotin.desktop" ||
  fail "the desktop entry does not start $prefix/Fablotin"
grep -qx "Actions=enseignant;" "$prefix/share/applications/fablotin.desktop" &&
  grep -qx "Exec=\"$prefix/Fablotin\" --enseignant" "$prefix/share/applications/fablotin.desktop" ||
  fail "the desktop entry has no teacher's action starting $prefix/Fablotin --enseignant"
[ -x "$prefix/Fablotin" ] || fail "Fablotin is not executable"
# The suggestions on the command line find the dictionary beside them.
[ "$(cd / && echo ecole | "$prefix/fablotin-orthographe" | cut -f2)" = "école" ] ||
  fail "fablotin-orthographe does not suggest école for ecole"
[ "$(printf 'papillon\nchantent\n' | "$prefix/fablotin-syllabes")" = $'pa-pi-llon\nchan-tent' ] ||
  fail "fablotin-syllabes does not cut papillon and chantent"
# The prediction on the command line: the words for "le dr", and the
# template's own with --trame.
[ "$(cd / && printf 'Il voit le \tdr\n' | "$prefix/fablotin-prediction" | cut -f1)" = "dragon" ] ||
  fail "fablotin-prediction does not offer dragon after « Il voit le dr »"
printf 'Le soir, ils \tpar\n' | (cd / && "$prefix/fablotin-prediction" --trame "$prefix/aventure.txt") | grep -qw partirent ||
  fail "fablotin-prediction --trame does not offer the template's partirent"
# The coach on the command line finds the dictionary beside it too.
[ "$(cd / && echo 'Elle à un chat.' | "$prefix/fablotin-grammaire" --sans-grammalecte | cut -f1,2)" = "$(printf '1\tElle a un chat.')" ] ||
  fail "fablotin-grammaire --sans-grammalecte does not correct « Elle à un chat. »"

# The installed script answers, where Grammalecte is installed.
if python3 -c "import sys; sys.path.append('/usr/lib/python3/dist-packages'); import grammalecte" 2>/dev/null; then
  answer=$(echo '{"id": 1, "text": "Les chat mange."}' | timeout 30 python3 "$prefix/fablotin_grammaire.py" | tail -n 1)
  [[ "$answer" == '{"id": 1, "errors": [{"start": 4, "end": 8, '*'"suggestions": ["chats"]}]}' ]] ||
    fail "the installed grammar script answered: $answer"
fi

cd /
status=0
# No draft of the user's is offered or written.
XDG_DATA_HOME="$prefix/donnees" QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/Fablotin" || status=$?
[ "$status" -eq 124 ] || fail "the installed program ended by itself (status $status)"
echo "install: portable folder, desktop entry and start-up are right"
