#include "templatecheck.h"

#include "questionlook.h"
#include "storytemplate.h"

#include <algorithm>

namespace {

using Kind = TemplateFinding::Kind;

TemplateFinding atLine(Kind kind, int line, const QString &sentence)
{
    return {kind, line, sentence};
}

// isDash is the wide set, and also takes "_" and "=", for lines made of dashes alone. isHyphen is
// narrower and judges a run of dashes that text follows.
bool isDash(QChar c)
{
    return c == u'-' || c == u'_' || c == u'=' || c == u'‐' || c == u'‑' || c == u'‒' || c == u'–' || c == u'—'
           || c == u'―' || c == u'−';
}

bool isHyphen(QChar c)
{
    return c == u'-' || c == u'‐' || c == u'‑' || c == u'−' || c == u'–' || c == u'—';
}

// Spaces and the invisible characters a copy and paste or a second
// byte-order mark put in front of a line.
bool isBlankOrInvisible(QChar c)
{
    return c.isSpace() || c == u'\uFEFF' || c == u'\u200B' || c == u'\u200C' || c == u'\u200D'
           || c == u'\u2060';
}

} // namespace

bool isBlank(const QString &line)
{
    // An empty line is blank too, since all_of holds on an empty range.
    return std::all_of(line.cbegin(), line.cend(), isBlankOrInvisible);
}

namespace {

// A line meant as a separator that the main window takes as text: dashes
// alone ("---", "— —", "___", "====", "- - - -"), or a run of three dashes or more
// before some text ("--- Suite"), and " ----" or "\uFEFF----". A line that
// begins with one dash, as a line of dialogue does, is text.
bool looksLikeSeparator(const QString &line)
{
    // A real separator is read as one by the main window, so it is never a slip.
    if (isSeparator(line))
        return false;
    qsizetype start = 0;
    while (start < line.size() && isBlankOrInvisible(line.at(start)))
        ++start;
    const QStringView rest = QStringView(line).mid(start);
    const bool dashesOnly = std::all_of(rest.begin(), rest.end(),
                                        [](QChar c) { return isDash(c) || isBlankOrInvisible(c); });
    // A blank line is "dashes only" with zero dashes, so at least two are needed: "- -" counts,
    // while "-" or "   " does not.
    if (dashesOnly)
        return std::count_if(rest.begin(), rest.end(), isDash) >= 2;
    qsizetype run = 0;
    while (run < rest.size() && isHyphen(rest.at(run)))
        ++run;
    // "--- Suite" gives a run of 3 and counts, while "- Bonjour" gives a run of 1 and does not.
    // "----" counts only after skipped characters, because at the start isSeparator already took
    // it.
    return run >= 3 || (start > 0 && rest.startsWith(u"----"));
}

// Bytes that no text editor writes: NUL, or many other control characters.
bool looksBinary(const QString &text)
{
    qsizetype controls = 0;
    for (QChar c : text) {
        if (c == u'\0')
            return true;
        // CR, LF, tab and form feed are ordinary in text, so they are not counted.
        if (c.category() == QChar::Other_Control && c != u'\r' && c != u'\n' && c != u'\t' && c != u'\f')
            ++controls;
    }
    // Needs at least 4 controls making up more than 5% of the text: 4 controls in 79 characters
    // gives 80 > 79, so binary; in 80 characters, 80 > 80 fails.
    return controls >= 4 && controls * 20 > text.size();
}

QString quoted(const QString &line)
{
    constexpr qsizetype shown = 40;
    // Lines over 40 characters are cut to 40 and end in an ellipsis.
    return QStringLiteral("« %1 »").arg(line.size() > shown ? line.left(shown) + u'…' : line);
}

// The refusals of the main window, in its own words.
QList<TemplateFinding> refusals(const QByteArray &bytes)
{
    const TemplateContent content = readTemplate(bytes);
    switch (content.error) {
    case TemplateContent::Error::TooManyLines:
        return {{Kind::TooManyLines, 0,
                 QStringLiteral("Trop longue : plus de %1 lignes de questions et de propositions. La "
                                "fenêtre des élèves la refuse.")
                     .arg(MaxLignesTrame)}};
    case TemplateContent::Error::TooManyQuestions:
        return {{Kind::TooManyQuestions, 0,
                 QStringLiteral("Trop de questions : plus de %1. La fenêtre des élèves la refuse.")
                     .arg(MaxQuestions)}};
    case TemplateContent::Error::None:
        break;
    }
    // A file of separators alone yields no encoded lines, so it lands here as empty.
    if (content.lines.isEmpty())
        return {{Kind::Empty, 0,
                 QStringLiteral("Vide : aucune question. La fenêtre des élèves la refuse (« Désolé, "
                                "cette trame de récit est vide ! »).")}};
    return {};
}

// The question of each block that has no line: where the file shows it.
TemplateFinding missingQuestion(const QList<TemplateBlock> &blocks, qsizetype index)
{
    const int number = int(index) + 1;
    // An empty first block means the file opens with a separator, shown at blocks[1]'s line. The
    // caller only calls this with more than one block, so that entry exists.
    if (index == 0)
        return atLine(Kind::BlankQuestion, blocks.at(1).separatorLine,
                      QStringLiteral("la question 1 est vide : la trame commence par un séparateur « ---- »."));
    const int opened = blocks.at(index).separatorLine;
    // An empty last block is pointed at by the separator that opens it.
    if (index + 1 == blocks.size())
        return atLine(Kind::BlankQuestion, opened,
                      QStringLiteral("la question %1 est vide : la trame finit par un séparateur « ---- ».")
                          .arg(number));
    // An empty middle block is pointed at by the separator that closes it, and the message names
    // both separators.
    return atLine(Kind::BlankQuestion, blocks.at(index + 1).separatorLine,
                  QStringLiteral("la question %1 est vide : deux séparateurs « ---- » se suivent "
                                 "(lignes %2 et %3).")
                      .arg(number)
                      .arg(opened)
                      .arg(blocks.at(index + 1).separatorLine));
}

void checkLine(const TemplateLine &line, int question, bool prompt, QList<TemplateFinding> &findings)
{
    // A mistyped separator is the only finding for its line: the blank and width checks are
    // skipped.
    if (looksLikeSeparator(line.text)) {
        findings.append(atLine(Kind::MistypedSeparator, line.number,
                               QStringLiteral("%1 ressemble à un séparateur mal tapé. Un séparateur est "
                                              "une ligne qui commence par quatre tirets « ---- », sans "
                                              "espace avant ; ici, la ligne est lue comme du texte.")
                                   .arg(quoted(line.text))));
        return;
    }
    // A lone LF stays inside a line when the file also has CR endings.
    if (line.text.contains(u'\n')) {
        findings.append(atLine(Kind::LineBreakInLine, line.number,
                               QStringLiteral("cette ligne contient un retour à la ligne d'un autre type "
                                              "(LF seul) : les élèves verront les deux morceaux comme une "
                                              "seule ligne.")));
    }
    // The first line of a block is its prompt; every later line is a proposal.
    if (prompt && isBlank(line.text)) {
        findings.append(atLine(Kind::BlankQuestion, line.number,
                               QStringLiteral("la question %1 n'a pas d'énoncé : sa première ligne est "
                                              "vide (une ligne vide après le séparateur ?).")
                                   .arg(question)));
    } else if (isBlank(line.text)) {
        findings.append(atLine(Kind::BlankProposal, line.number,
                               QStringLiteral("proposition vide dans la question %1 (une ligne vide en "
                                              "trop ?).")
                                   .arg(question)));
    } else if (prompt && questionTooWide(line.text)) {
        findings.append(atLine(Kind::QuestionTooLong, line.number,
                               QStringLiteral("la question %1 est trop longue pour la ligne où les élèves "
                                              "la lisent : sa fin sera coupée.")
                                   .arg(question)));
    }
}

} // namespace

QString describe(const TemplateFinding &finding)
{
    if (finding.line == 0)
        return finding.text;
    return QStringLiteral("Ligne %1 : %2").arg(finding.line).arg(finding.text);
}

QStringList editorRefusals(const QList<TemplateQuestion> &questions)
{
    QStringList reasons;
    // Each question counts one line for its prompt plus one per proposal, matching readTemplate's
    // encoded lines. Questions with 3 and 4 proposals give 4 + 5 = 9.
    qsizetype lines = 0;
    for (const TemplateQuestion &question : questions)
        lines += 1 + question.proposals.size();
    if (questions.isEmpty())
        reasons.append(QStringLiteral("La trame n'a aucune question."));
    if (questions.size() > MaxQuestions)
        reasons.append(QStringLiteral("La trame a %1 questions ; la fenêtre des élèves en accepte %2 au plus.")
                           .arg(questions.size())
                           .arg(MaxQuestions));
    if (lines > MaxLignesTrame)
        reasons.append(QStringLiteral("La trame a %1 lignes de questions et de propositions ; la fenêtre des "
                                      "élèves en accepte %2 au plus.")
                           .arg(lines)
                           .arg(MaxLignesTrame));
    // Any text starting with "----" would split a question in the saved file, whether it is a
    // prompt or a proposal.
    const auto separator = [&reasons](const QString &what, const QString &text) {
        if (isSeparator(text))
            reasons.append(QStringLiteral("%1 commence par « ---- » : la fenêtre des élèves y verrait un "
                                          "séparateur. Pour une nouvelle question, utilisez « Ajouter une "
                                          "question ».")
                               .arg(what));
    };
    for (qsizetype q = 0; q < questions.size(); ++q) {
        const TemplateQuestion &question = questions.at(q);
        // Lower case here, because it ends the sentence "La proposition 2 de la question 3".
        const QString laQuestion = QStringLiteral("la question %1").arg(q + 1);
        if (isBlank(question.prompt))
            reasons.append(QStringLiteral("La question %1 n'a pas d'énoncé.").arg(q + 1));
        separator(QStringLiteral("La question %1").arg(q + 1), question.prompt);
        for (qsizetype p = 0; p < question.proposals.size(); ++p) {
            const QString proposition = QStringLiteral("La proposition %1 de %2").arg(p + 1).arg(laQuestion);
            if (isBlank(question.proposals.at(p)))
                reasons.append(QStringLiteral("%1 est vide.").arg(proposition));
            separator(proposition, question.proposals.at(p));
        }
    }
    return reasons;
}

bool refusesTemplate(TemplateFinding::Kind kind)
{
    return kind == Kind::Unreadable || kind == Kind::Empty || kind == Kind::TooManyLines
           || kind == Kind::TooManyQuestions;
}

QList<TemplateFinding> checkTemplate(const QByteArray &bytes)
{
    QList<TemplateFinding> findings = refusals(bytes);
    const QString text = templateText(bytes);
    // The binary check runs even after a refusal, and nothing more is checked on a binary file.
    if (looksBinary(text)) {
        findings.append({Kind::NotATemplate, 0,
                         QStringLiteral("Ce n'est pas une trame : le fichier n'est pas du texte.")});
        return findings;
    }
    // Past a refusal other than Empty, readTemplate's limits were hit, so lines are not checked
    // one by one.
    if (!findings.isEmpty() && findings.first().kind != Kind::Empty)
        return findings;

    const QList<TemplateBlock> blocks = templateBlocks(text);
    // A single block holding a single line has no separator and no proposal.
    if (blocks.size() == 1 && blocks.first().lines.size() == 1) {
        findings.append({Kind::NotATemplate, 0,
                         QStringLiteral("Une seule ligne, sans séparateur « ---- » ni proposition : "
                                        "est-ce bien une trame ?")});
    }
    // A template of separators only is already said to be empty.
    const bool empty = !findings.isEmpty() && findings.first().kind == Kind::Empty;
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        const TemplateBlock &block = blocks.at(b);
        const int question = int(b) + 1;
        // Requiring more than one block keeps missingQuestion's lookups of the next block in
        // range.
        if (block.lines.isEmpty() && !empty && blocks.size() > 1)
            findings.append(missingQuestion(blocks, b));
        for (qsizetype l = 0; l < block.lines.size(); ++l)
            checkLine(block.lines.at(l), question, l == 0, findings);
    }
    // The sort is stable, so line-0 findings keep their order at the front, and findings on one
    // line keep the order they were added in.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const TemplateFinding &a, const TemplateFinding &b) { return a.line < b.line; });
    return findings;
}

QList<TemplateFinding> checkTemplateFile(const QString &path)
{
    const TemplateFile file = readTemplateFile(path);
    // A file that cannot be opened or read becomes a single Unreadable finding, which
    // refusesTemplate counts as a refusal.
    switch (file.error) {
    case TemplateFile::Error::CannotOpen:
        return {{Kind::Unreadable, 0,
                 QStringLiteral("Illisible : le fichier ne peut pas être ouvert. La fenêtre des élèves "
                                "la refuse.")}};
    case TemplateFile::Error::CannotRead:
        return {{Kind::Unreadable, 0,
                 QStringLiteral("Illisible : le fichier ne peut pas être lu (est-ce bien un fichier ?). "
                                "La fenêtre des élèves la refuse.")}};
    case TemplateFile::Error::None:
        break;
    }
    return checkTemplate(file.bytes);
}
