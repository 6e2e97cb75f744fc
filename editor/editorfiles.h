#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The editor's file-name and size rules, kept apart from the window so they
// can be checked without one.

// The moment as a day count since 30 December 1899 with the time of day as
// fraction (22 March 2007 at 15:00 is 39163.625).
double oleDate(const QDateTime &moment);

// A name for a text opened without one: the prefix, the upper-case hex of the
// day count rounded half to even, "_", four pieces hex(round(r x 16)) ("0" to
// "10") drawn from random (values in [0, 1)), and ".rtf".
QString madeUpFileName(const QString &prefix, const QDateTime &moment,
                       const std::function<double()> &random);

// The name the text is saved under: ".rtf" appended unless the name already
// ends so in any letter case.
QString withRtfExtension(const QString &name);

// The name as the name box shows it: no folder part, and only the ".rtf"
// ending taken off, so that every other dot stays and "J.-P._Martin11.rtf"
// is saved again under its own name. A name that would not come back so
// ("conte.RTF", "conte.rtf.rtf") is shown whole.
QString shownName(const QString &fileName);

// False for a name box left empty or holding only dots and spaces, which
// would give a hidden file (".rtf", "..rtf") or no name at all.
bool isUsableName(const QString &typed);

// The name of the story's PDF beside its RTF file: the ".rtf" ending (in any
// letter case) replaced by ".pdf", or ".pdf" appended when there is none.
QString pdfNameOf(const QString &rtfName);

// A size value of the parameter script: the number it begins with (0 when it
// begins with none) rounded half to even. A value that does not fit a signed
// 16-bit integer gives 0, which leaves the design size alone.
int pixelsFromScript(const QString &value);
