#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// The coach's sentence tables (tests/coach): pupil sentences with their
// corrections, and correct sentences. Read by the tests and the benchmark.
struct PupilSentence {
    QString kind;
    QString written;
    QString corrected;
    bool heldBack = false; // never looked at while tuning the coach
};

inline QStringList coachLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    }
    return lines;
}

inline QList<PupilSentence> pupilSentences(const QString &folder)
{
    QList<PupilSentence> sentences;
    for (const QString &line : coachLines(folder + QStringLiteral("/fautes_eleves.tsv"))) {
        const QStringList f = line.split(u'\t');
        if (f.size() == 4)
            sentences.append({f[0], f[1], f[2], f[3] == QStringLiteral("réserve")});
    }
    return sentences;
}

inline QStringList correctSentences(const QString &folder)
{
    return coachLines(folder + QStringLiteral("/phrases_justes.txt"));
}
