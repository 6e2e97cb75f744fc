#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// A writing aid that marks a paragraph's text (spelling, grammar, whatever
// comes next) and offers corrections for its marks. The text boxes meet the
// aids through WritingAids only; tests install stand-ins with
// setMarkProviders.

enum class MarkKind { Spelling, Grammar };

// Where a mark lies in a paragraph.
struct Mark {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const Mark &) const = default;
};

// What the menu offers on a mark: a title line (a message, possibly empty),
// replacements best first, and whether "Ignorer" applies.
struct Correction {
    Mark where;
    QString message;
    QStringList suggestions;
    bool ignorable = false;
    // The message is a child's explanation, shown plainly and read aloud on
    // demand; teacherNote, the checker's own words, goes in its tooltip.
    bool spoken = false;
    QString teacherNote{};
};

class MarkProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual MarkKind kind() const = 0;
    // Empty while the aid works or is on its way; otherwise the greyed line
    // the menu shows ("Correcteur orthographique indisponible").
    virtual QString unavailable() const = 0;
    // The marks of a paragraph as known now. caret is where the pupil types
    // in it, or -1; paragraph names the paragraph for as long as it lives,
    // whatever its text becomes. An aid that answers later asks for the rest
    // here and tells with paragraphChecked. The first words an aid is asked
    // about start it (a dictionary read, a child process): a window with no
    // text yet costs nothing.
    virtual QList<Mark> marks(const QString &text, qsizetype caret, quint64 paragraph) = 0;
    // The marks of a paragraph the pupil neither sees nor types in (the rest
    // of a long story, marked in the background): what is known now, without
    // asking for more or working anything out ahead.
    virtual QList<Mark> knownMarks(const QString &text, quint64 paragraph) { return marks(text, -1, paragraph); }
    // The correction offered at position of a paragraph, if a mark is there.
    virtual std::optional<Correction> correctionAt(const QString &paragraph, qsizetype position) = 0;
    // "Ignorer" on the marked text.
    virtual void ignore(const QString &) {}

signals:
    // Every paragraph must be marked again (a dictionary came, a word was
    // ignored).
    void changed();
    // New marks are known for paragraphs of this text.
    void paragraphChecked(const QString &paragraph);
};

// Installs the aids every box made from now on gets, in the order their menu
// entries come (not owned). The program installs its real aids where it puts
// itself together; tests install stand-ins. Nothing installed: no aids.
void setMarkProviders(const QList<MarkProvider *> &providers);
// The aids installed.
QList<MarkProvider *> markProviders();
