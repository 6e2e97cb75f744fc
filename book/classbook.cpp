#include "classbook.h"

#include "rtfreader.h"
#include "storyprint.h"

#include <QFileInfo>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <memory>
#include <vector>

namespace {

// The editor's text: Arial 12 points, bullets indented by 20 pixels unless
// the file says otherwise. The book reads each story the same way, so that
// it prints as the pupil saw it.
QFont editorFont()
{
    return {QStringLiteral("Arial"), 12, QFont::Normal};
}
constexpr int editorIndentWidth = 20;

std::unique_ptr<QTextDocument> bookDocument()
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(editorFont());
    document->setIndentWidth(editorIndentWidth);
    return document;
}

QTextCharFormat textFormat(qreal points, bool bold)
{
    QTextCharFormat format;
    format.setFontFamilies({editorFont().family()});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(Qt::black);
    return format;
}

QTextBlockFormat centredBlock(qreal topMargin, qreal bottomMargin)
{
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignHCenter);
    format.setTopMargin(topMargin);
    format.setBottomMargin(bottomMargin);
    return format;
}

// A thin line under a block, as a heading's underline.
QTextBlockFormat withRule(QTextBlockFormat format)
{
    format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    return format;
}

std::unique_ptr<QTextDocument> cover(const ClassBook &book)
{
    auto document = bookDocument();
    QTextCursor curseur(document.get());
    // The title a third of the way down: a block's top margin counts for
    // nothing at the top of a page, a frame's does.
    QTextFrameFormat tiers;
    tiers.setTopMargin(260);
    curseur.insertFrame(tiers);
    curseur.setBlockFormat(withRule(centredBlock(0, 24)));
    curseur.insertText(book.title, textFormat(30, true));
    if (!book.className.trimmed().isEmpty()) {
        curseur.insertBlock(centredBlock(24, 0));
        curseur.insertText(book.className.trimmed(), textFormat(20, false));
    }
    curseur.insertBlock(centredBlock(36, 0));
    curseur.insertText(frenchDate(book.date), textFormat(14, false));
    return document;
}

struct Chapter {
    QString title;
    std::unique_ptr<QTextDocument> pages; // laid out for the device
    int first = 0;                        // its first page in the book
};

std::unique_ptr<QTextDocument> contents(const std::vector<Chapter> &chapters)
{
    auto document = bookDocument();
    QTextCursor curseur(document.get());
    curseur.setBlockFormat(centredBlock(0, 24));
    curseur.insertText(QStringLiteral("Sommaire"), textFormat(22, true));
    curseur.insertBlock(QTextBlockFormat(), textFormat(12, false));

    QTextTableFormat tableau;
    tableau.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    tableau.setBorder(0);
    tableau.setCellPadding(4);
    tableau.setCellSpacing(0);
    // Not across the whole page, so the eye goes from a title to its page
    // without lines between entries: Qt would draw the line above an entry
    // that starts a page at the foot of the page before.
    tableau.setAlignment(Qt::AlignHCenter);
    tableau.setWidth(QTextLength(QTextLength::PercentageLength, 75));
    tableau.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 85),
                                       QTextLength(QTextLength::PercentageLength, 15)});
    QTextTable *table = curseur.insertTable(int(chapters.size()), 2, tableau);
    QTextBlockFormat aDroite;
    aDroite.setAlignment(Qt::AlignRight);
    for (int ligne = 0; ligne < int(chapters.size()); ++ligne) {
        const Chapter &chapitre = chapters[std::size_t(ligne)];
        QTextCursor titre = table->cellAt(ligne, 0).firstCursorPosition();
        titre.insertText(chapitre.title, textFormat(13, false));
        QTextCursor page = table->cellAt(ligne, 1).firstCursorPosition();
        page.setBlockFormat(aDroite);
        page.insertText(QString::number(chapitre.first), textFormat(13, false));
    }
    return document;
}

// The story under its title as a heading; its own first paragraph keeps its
// format, list included.
void addHeading(QTextDocument &document, const QString &title)
{
    QTextCursor curseur(&document);
    curseur.insertBlock(curseur.blockFormat(), curseur.blockCharFormat());
    curseur.movePosition(QTextCursor::PreviousBlock);
    if (QTextList *liste = curseur.currentList())
        liste->remove(curseur.block());
    curseur.setBlockFormat(withRule(centredBlock(0, 18)));
    const QTextCharFormat titre = textFormat(18, true);
    curseur.setBlockCharFormat(titre);
    curseur.insertText(title, titre);
}

// Why a story cannot go into the book; empty when it can, with the text in
// document.
QString readStory(const QString &path, QTextDocument &document, QString &damage)
{
    const StoryFileBytes fichier = readStoryFile(path);
    if (!fichier.refusal.isEmpty())
        return fichier.refusal;
    const RtfReadResult lu = readRtf(fichier.bytes, document);
    if (!lu.ok && document.isEmpty())
        return QStringLiteral("ce n'est pas un texte enregistré par Fablotin ou un traitement de texte (RTF)");
    if (!lu.ok)
        damage = lu.error;
    return {};
}

} // namespace

QString storyTitle(const SavedStory &story)
{
    const QString auteur = story.author.trimmed();
    return auteur.isEmpty() ? QFileInfo(story.path).completeBaseName() : auteur;
}

QString frenchDate(const QDate &date)
{
    const QLocale francais(QLocale::French, QLocale::France);
    const QString jour = date.day() == 1 ? QStringLiteral("1er") : QString::number(date.day());
    return jour + u' ' + francais.toString(date, QStringLiteral("MMMM yyyy"));
}

ClassBookPdf classBookPdf(const ClassBook &book)
{
    ClassBookPdf resultat;
    std::vector<std::unique_ptr<QTextDocument>> lus;
    std::vector<QString> titres;
    for (const SavedStory &recit : book.stories) {
        const QString nom = QFileInfo(recit.path).fileName();
        auto document = bookDocument();
        QString abime;
        const QString refus = readStory(recit.path, *document, abime);
        if (!refus.isEmpty()) {
            resultat.notes.append(QStringLiteral("« %1 » n'est pas dans le recueil : %2.").arg(nom, refus));
            resultat.notedStories.append(recit.path);
            continue;
        }
        if (!abime.isEmpty()) {
            resultat.notes.append(QStringLiteral("« %1 » est abîmé : une partie du texte peut manquer.").arg(nom));
            resultat.notedStories.append(recit.path);
        }
        titres.push_back(storyTitle(recit));
        addHeading(*document, titres.back());
        lus.push_back(std::move(document));
    }
    resultat.stories = int(lus.size());
    if (lus.empty())
        return resultat;

    resultat.pdf = storyPagesPdf(book.title, [&](QPagedPaintDevice &device) {
        StoryPagePainter peintre(device);
        std::vector<Chapter> chapitres;
        int pagesDesRecits = 0;
        for (std::size_t i = 0; i < lus.size(); ++i) {
            chapitres.push_back({titres[i], peintre.layOut(*lus[i]), 0});
            pagesDesRecits += chapitres.back().pages->pageCount();
        }
        // The contents give each story's first page, which follows the
        // contents' own pages: laid out again until their number holds.
        int pagesSommaire = 1;
        std::unique_ptr<QTextDocument> sommaire;
        for (;;) {
            int page = 1 + pagesSommaire + 1;
            for (Chapter &chapitre : chapitres) {
                chapitre.first = page;
                page += chapitre.pages->pageCount();
            }
            sommaire = peintre.layOut(*contents(chapitres));
            if (sommaire->pageCount() <= pagesSommaire)
                break;
            pagesSommaire = sommaire->pageCount();
        }
        const int total = 1 + pagesSommaire + pagesDesRecits;

        peintre.paintPage(*peintre.layOut(*cover(book)), 1, 0, total);
        for (int page = 1; page <= pagesSommaire; ++page)
            peintre.paintPage(*sommaire, page, 1 + page, total);
        for (const Chapter &chapitre : chapitres) {
            for (int page = 1; page <= chapitre.pages->pageCount(); ++page)
                peintre.paintPage(*chapitre.pages, page, chapitre.first + page - 1, total);
        }
        resultat.pages = total;
    });
    return resultat;
}

ClassBookWrite writeClassBook(const QString &path, const ClassBook &book)
{
    ClassBookWrite resultat{classBookPdf(book), {false, {}}};
    if (!resultat.book.pdf.isEmpty())
        resultat.write = Fic_GestionFichiers::Fn_EcritFichier(path, resultat.book.pdf);
    return resultat;
}
