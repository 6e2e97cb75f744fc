/*
 * Tests checkTemplate, checkTemplateFile, describe, refusesTemplate and editorRefusals from
 * templatecheck.h. The first three report findings on raw template bytes or a file, each with a
 * kind and a line number, while editorRefusals lists the reasons the editor refuses a list of
 * questions. found turns findings into short French labels so that a failing comparison shows
 * readable lists, and lines, withSeparator and repeated build the byte inputs.
 * refusalsAreThoseOfTheMainWindow ties the refusing kinds to readTemplate from storytemplate.h, so
 * the checker and the reader must keep the same limits.
 */
#include "storytemplate.h"
#include "templatecheck.h"
#include "tube.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Kind = TemplateFinding::Kind;

// The labels must match the strings in the expected findings columns exactly; a kind not listed in
// the switch yields an empty label.
QString name(Kind kind)
{
    switch (kind) {
    case Kind::Unreadable:
        return QStringLiteral("illisible");
    case Kind::Empty:
        return QStringLiteral("vide");
    case Kind::TooManyLines:
        return QStringLiteral("trop de lignes");
    case Kind::TooManyQuestions:
        return QStringLiteral("trop de questions");
    case Kind::NotATemplate:
        return QStringLiteral("pas une trame");
    case Kind::MistypedSeparator:
        return QStringLiteral("séparateur mal tapé");
    case Kind::BlankQuestion:
        return QStringLiteral("question vide");
    case Kind::BlankProposal:
        return QStringLiteral("proposition vide");
    case Kind::QuestionTooLong:
        return QStringLiteral("question trop longue");
    case Kind::LineBreakInLine:
        return QStringLiteral("LF dans une ligne");
    }
    return {};
}

// Each finding as "kind" or "kind, ligne N", for readable differences.
QStringList found(const QList<TemplateFinding> &findings)
{
    QStringList names;
    // A line of 0 marks a finding about the whole file, such as an empty one, and is shown without
    // a line number. Otherwise lines count from 1.
    for (const TemplateFinding &f : findings)
        names.append(f.line == 0 ? name(f.kind) : QStringLiteral("%1, ligne %2").arg(name(f.kind)).arg(f.line));
    return names;
}

QByteArray lines(const QStringList &text)
{
    // Joins with CR LF, ends the last line with one, and encodes as UTF-8 without a byte-order
    // mark. For example, lines({"A", "B"}) gives "A\r\nB\r\n".
    return (text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray repeated(const QByteArray &line, int count)
{
    return line.repeated(count);
}

const QStringList fine{u"Qui est le héros ?"_qs, u"Un petit chat."_qs, u"Une princesse."_qs,
                       u"----"_qs,           u"Où vit-il ?"_qs,    u"Dans la forêt."_qs};

// The fine template with line 4, its separator, written otherwise.
QByteArray withSeparator(const QString &separator)
{
    QStringList text = fine;
    text[3] = separator;
    return lines(text);
}

} // namespace

class TestTemplateCheck : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs bytes with the findings expected, in file order, as labelled by found.
    void findsWhatATeacherShouldKnow_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("findings");

        QTest::newRow("fine") << lines(fine) << QStringList();
        // Any line beginning with four dashes is a separator here too, and a lone LF ends lines
        // when the file has no CR.
        QTest::newRow("fine, LF line ends, separator with text after it")
            << QByteArray("A ?\nB.\n----- question 2\nC ?\nD.\n") << QStringList();

        // What the main window refuses.
        QTest::newRow("empty file") << QByteArray() << QStringList{u"vide"_qs};
        // A file of separators only counts as empty, not as a series of blank questions.
        QTest::newRow("separators only") << QByteArray("----\r\n----\r\n") << QStringList{u"vide"_qs};
        QTest::newRow("1000 lines") << repeated("ligne\r\n", 1000) << QStringList{u"trop de lignes"_qs};
        // 300 separators between 301 prompts make one question too many, and the refusal is the
        // only finding.
        QTest::newRow("301 questions")
            << repeated("question ?\r\n----\r\n", 300) + "question ?\r\n" << QStringList{u"trop de questions"_qs};

        // Separators mistyped; the line is read as text.
        for (const QString &separator : {u"---"_qs, u"— —"_qs, u"___"_qs, u" ----"_qs, u"\uFEFF----"_qs,
                                         u"\u200B----"_qs, u"\u00A0----"_qs, u"- - - -"_qs, u"––––"_qs,
                                         u"--- question 2"_qs, u"===="_qs})
            QTest::addRow("separator \"%s\"", qPrintable(separator))
                << withSeparator(separator) << QStringList{u"séparateur mal tapé, ligne 4"_qs};
        // and what only looks a little like one.
        for (const char *text : {"— Bonjour, dit le loup.", "- un chat noir", "-5 degrés ce matin",
                                 "______ habite dans la forêt.", "Il compte : 1 - 2 - 3.", "--> par ici"})
            QTest::addRow("text \"%s\"", text)
                << lines({u"Qui ?"_qs, QString::fromUtf8(text), u"Autre."_qs}) << QStringList();

        // Questions the pupils would find empty.
        QTest::newRow("separator at the start")
            << QByteArray("----\r\nA ?\r\nB.\r\n") << QStringList{u"question vide, ligne 1"_qs};
        QTest::newRow("two separators in a row")
            << QByteArray("A ?\r\nB.\r\n----\r\n----\r\nC ?\r\nD.\r\n") << QStringList{u"question vide, ligne 4"_qs};
        QTest::newRow("separator at the end")
            << QByteArray("A ?\r\nB.\r\n----\r\n") << QStringList{u"question vide, ligne 3"_qs};
        // A blank line right after a separator is the missing prompt itself, so the finding points
        // at that blank line, not at the separator.
        QTest::newRow("blank line after a separator")
            << QByteArray("A ?\r\nB.\r\n----\r\n\r\nC ?\r\nD.\r\n") << QStringList{u"question vide, ligne 4"_qs};
        // A prompt made only of spaces counts as blank.
        QTest::newRow("prompt of spaces")
            << QByteArray("   \r\nB.\r\n----\r\nC ?\r\n") << QStringList{u"question vide, ligne 1"_qs};
        QTest::newRow("blank proposal")
            << QByteArray("A ?\r\n\r\nB.\r\n----\r\nC ?\r\n") << QStringList{u"proposition vide, ligne 2"_qs};
        QTest::newRow("empty line at the end")
            << QByteArray("A ?\r\nB.\r\n----\r\nC ?\r\nD.\r\n\r\n") << QStringList{u"proposition vide, ligne 6"_qs};

        // Too long for the question's line (625 pixels in Arial 9.75 bold).
        const QString longue = u"Que se passe-t-il quand le héros arrive devant la grande porte du château, "
                               "et qui l'attend derrière elle ?"_qs;
        // A long prompt under the width limit is not reported.
        QTest::newRow("question that fits")
            << lines({u"Comment s'appelle le personnage principal de ton histoire ?"_qs, u"B."_qs}) << QStringList();
        QTest::newRow("question too long") << lines({u"A ?"_qs, u"----"_qs, longue, u"C."_qs})
                                           << QStringList{u"question trop longue, ligne 3"_qs};
        // A megabyte-long prompt gives a single finding, not a refusal.
        QTest::newRow("question of a megabyte")
            << lines({QString(1 << 20, u'a'), u"B."_qs}) << QStringList{u"question trop longue, ligne 1"_qs};
        // Proposals are not measured for width.
        QTest::newRow("long proposal: the list shows its start")
            << lines({u"A ?"_qs, QString(300, u'm')}) << QStringList();

        // Not a template at all.
        QTest::newRow("one line, no separator") << QByteArray("Liste des élèves de CM1\r\n")
                                                << QStringList{u"pas une trame"_qs};
        // NUL bytes outside a UTF-16 file mark the file as not a template.
        QTest::newRow("NUL bytes") << QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10) << QStringList{u"pas une trame"_qs};
        // Several control bytes make a file not a template, while the next row shows that one
        // stray control byte inside text is accepted.
        QTest::newRow("control bytes")
            << QByteArray("\x89PNG\r\n\x1A\n\x01\x02\x03\x04\x05 IHDR\r\n") << QStringList{u"pas une trame"_qs};
        QTest::newRow("one stray control byte is text")
            << QByteArray("A ?\r\nB\x07.\r\n----\r\nC ?\r\n") << QStringList();

        // A lone LF in a file that uses CR LF stays inside the line, and the finding names the
        // line that contains it.
        QTest::newRow("lone LF in a file of CR LF")
            << QByteArray("A ?\r\nB.\nC.\r\n----\r\nD ?\r\n") << QStringList{u"LF dans une ligne, ligne 2"_qs};

        // UTF-16 is text, NUL bytes and all.
        QTest::newRow("UTF-16 little-endian, fine")
            << QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(QString::fromUtf8(lines(fine)))
            << QStringList();
        QTest::newRow("UTF-16 big-endian, mistyped separator")
            << QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE).encode(QString::fromUtf8(withSeparator(u"---"_qs)))
            << QStringList{u"séparateur mal tapé, ligne 4"_qs};

        QTest::newRow("several, in the order of the file")
            << QByteArray("----\r\nA ?\r\n\r\n---\r\nB.\r\n") << QStringList{u"question vide, ligne 1"_qs,
                                                                             u"proposition vide, ligne 3"_qs,
                                                                             u"séparateur mal tapé, ligne 4"_qs};
    }

    // QTEST compares with the row's findings column, so a failure prints both label lists.
    void findsWhatATeacherShouldKnow()
    {
        QFETCH(QByteArray, file);
        QTEST(found(checkTemplate(file)), "findings");
    }

    void refusalsAreThoseOfTheMainWindow()
    {
        // The three refused inputs are empty, 1000 lines, and more than 300 questions. The last
        // condition accepts the empty file, which readTemplate reads without error but with no
        // lines.
        for (const QByteArray &file : {QByteArray(), repeated("ligne\r\n", 1000), repeated("?\r\n----\r\n", 301)}) {
            const QList<TemplateFinding> findings = checkTemplate(file);
            QVERIFY(!findings.isEmpty());
            // The refusing finding must be the first in the list.
            QVERIFY(refusesTemplate(findings.first().kind));
            const TemplateContent content = readTemplate(file);
            QVERIFY(content.error != TemplateContent::Error::None || content.lines.isEmpty());
        }
        // A blank question, a blank proposal and a mistyped separator are warnings only; none of
        // them refuses.
        for (const TemplateFinding &f : checkTemplate("----\r\nA ?\r\n\r\n---\r\n"))
            QVERIFY(!refusesTemplate(f.kind));
    }

    void saysWhereInFrench()
    {
        const QList<TemplateFinding> findings = checkTemplate("A ?\r\nB.\r\n----\r\n----\r\nC ?\r\n---\r\n");
        QCOMPARE(findings.size(), 2);
        QCOMPARE(describe(findings.at(0)),
                 u"Ligne 4 : la question 2 est vide : deux séparateurs « ---- » se suivent (lignes 3 et 4)."_qs);
        // Only the start of the second message is fixed, leaving the text after it free.
        QVERIFY2(describe(findings.at(1)).startsWith(u"Ligne 6 : « --- » ressemble à un séparateur mal tapé."_qs),
                 qPrintable(describe(findings.at(1))));
        // The empty input's first finding has no line, so its message starts with the kind rather
        // than with Ligne.
        QCOMPARE(describe(checkTemplate({}).first()),
                 u"Vide : aucune question. La fenêtre des élèves la refuse (« Désolé, cette trame de récit est "
                 "vide ! »)."_qs);
    }

    void readsTheFileFirst_data()
    {
        // Anything that cannot be read as an ordinary file gives the single unreadable finding and
        // nothing about contents.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("fine") << u"conte.txt"_qs << QStringList();
        QTest::newRow("missing") << u"absent.txt"_qs << QStringList{u"illisible"_qs};
        QTest::newRow("named pipe") << u"tube.txt"_qs << QStringList{u"illisible"_qs};
        QTest::newRow("folder") << u"dossier.txt"_qs << QStringList{u"illisible"_qs};
    }

    void readsTheFileFirst()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString f = dir.path() + u'/';
        QFile conte(f + u"conte.txt"_qs);
        QVERIFY(conte.open(QIODevice::WriteOnly));
        conte.write(lines(fine));
        // Closed explicitly so the bytes are on disk before checkTemplateFile opens the file.
        conte.close();
        QVERIFY(creeTube(f + u"tube.txt"_qs));
        QVERIFY(QDir(f).mkdir(u"dossier.txt"_qs));
        const GardeTube garde(f + u"tube.txt"_qs);
        QTEST(found(checkTemplateFile(f + name)), "findings");
    }

    // The editor's own refusals, said per question and proposal.
    void editorRefusesWhatThePupilsCannotUse_data()
    {
        // Rows give questions as the editor holds them and the French reasons editorRefusals must
        // return, one per problem, in question then proposal order.
        QTest::addColumn<QList<TemplateQuestion>>("questions");
        QTest::addColumn<QStringList>("reasons");

        // A question without proposals is accepted.
        QTest::newRow("fine") << QList<TemplateQuestion>{{u"Qui ?"_qs, {u"Un chat."_qs}}, {u"Où ?"_qs, {}}}
                              << QStringList();
        QTest::newRow("no question") << QList<TemplateQuestion>{}
                                     << QStringList{u"La trame n'a aucune question."_qs};
        // A prompt of spaces is blank, and a null proposal is empty. Proposal numbers count from 1
        // within their question.
        QTest::newRow("blank prompt, blank proposal")
            << QList<TemplateQuestion>{{u"Qui ?"_qs, {u"Un chat."_qs}}, {u"  "_qs, {u"A."_qs, QString()}}}
            << QStringList{u"La question 2 n'a pas d'énoncé."_qs,
                           u"La proposition 2 de la question 2 est vide."_qs};
        // Text starting with four dashes would be read back as a separator, so the editor refuses
        // it rather than write it.
        QTest::newRow("text read as a separator")
            << QList<TemplateQuestion>{{u"---- Qui ?"_qs, {u"Un chat."_qs}}}
            << QStringList{u"La question 1 commence par « ---- » : la fenêtre des élèves y verrait un séparateur. "
                           "Pour une nouvelle question, utilisez « Ajouter une question »."_qs};
        // One question over MaxQuestions, each with no proposal, so only the question limit is
        // exceeded.
        QList<TemplateQuestion> trop(MaxQuestions + 1, TemplateQuestion{u"?"_qs, {}});
        QTest::newRow("301 questions") << trop
                                       << QStringList{u"La trame a 301 questions ; la fenêtre des élèves en "
                                                      "accepte 300 au plus."_qs};
        // One prompt plus MaxLignesTrame proposals. The expected message counts 1000 lines, so the
        // prompt is counted along with the proposals.
        QTest::newRow("1000 lines")
            << QList<TemplateQuestion>{{u"?"_qs, QStringList(MaxLignesTrame, u"a"_qs)}}
            << QStringList{u"La trame a 1000 lignes de questions et de propositions ; la fenêtre des élèves en "
                           "accepte 999 au plus."_qs};
    }

    void editorRefusesWhatThePupilsCannotUse()
    {
        QFETCH(QList<TemplateQuestion>, questions);
        QTEST(editorRefusals(questions), "reasons");
    }
};

QTEST_MAIN(TestTemplateCheck)
#include "tst_templatecheck.moc"
