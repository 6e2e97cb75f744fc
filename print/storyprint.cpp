#include "storyprint.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLayout>
#include <QTextList>

#include <cmath>
#include <vector>

namespace {

// The editor gives indents in pixels of a 96 dpi screen: stories are laid out
// at that resolution, fonts measured there too, and the painter scales them
// to the device's.
constexpr int dpiEcran = 96;

QImage ecranDe96Dpi()
{
    QImage ecran(1, 1, QImage::Format_RGB32);
    ecran.setDotsPerMeterX(qRound(dpiEcran / 0.0254));
    ecran.setDotsPerMeterY(qRound(dpiEcran / 0.0254));
    return ecran;
}

// Beyond this, a paragraph is cut where its pages start: some pages of one
// paragraph, far more than a pupil writes in one go, but what the main
// window makes of a story however long.
constexpr int longParagraph = 20000;

// Qt shapes a paragraph's whole text again each time it paints a part of
// it, so a story of a few megabytes on one paragraph, shaped once a page,
// took minutes. Each long paragraph of the root frame is cut, in the laid-out
// copy only, at the first line of each of its pages: the parts hold the same
// lines at the same places (a new page starts at its top whatever came
// before), and each page shapes only its own. The lines before a cut count
// as the last of a paragraph, so a justified one is not stretched.
void cutAtPages(QTextDocument &document)
{
    const qreal hauteurPage = document.pageSize().height();
    if (hauteurPage <= 0)
        return;
    struct Coupe {
        int position;
        QTextBlockFormat suite; // the part's from there
    };
    std::vector<Coupe> coupes;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        const QTextLayout *lignes = bloc.layout();
        if (bloc.length() < longParagraph || !lignes || QTextCursor(bloc).currentFrame() != document.rootFrame())
            continue;
        // The parts after the first: no first-line indent, no space above,
        // no page break before, and no longer items of a list (no bullet
        // again) but indented as the item was; only the last keeps what
        // the paragraph had below it.
        const QTextBlockFormat paragraphe = bloc.blockFormat();
        QTextBlockFormat suite = paragraphe;
        int retrait = suite.indent();
        if (const QTextList *liste = bloc.textList())
            retrait += liste->format().indent();
        suite.clearProperty(QTextFormat::ObjectIndex);
        suite.setIndent(retrait);
        suite.setTextIndent(0);
        suite.setTopMargin(0);
        suite.setPageBreakPolicy(paragraphe.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
        QTextBlockFormat milieu = suite;
        milieu.setBottomMargin(0);
        milieu.setPageBreakPolicy(suite.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter);

        const std::size_t premiere = coupes.size();
        const qreal haut = lignes->position().y();
        int page = -1;
        for (int numero = 0; numero < lignes->lineCount(); ++numero) {
            const QTextLine ligne = lignes->lineAt(numero);
            const int sa = int(std::floor((haut + ligne.y() + ligne.height() / 2) / hauteurPage));
            if (numero > 0 && sa != page)
                coupes.push_back({bloc.position() + ligne.textStart(), milieu});
            page = sa;
        }
        if (coupes.size() > premiere)
            coupes.back().suite = suite;
    }
    if (coupes.empty())
        return;
    // From the end, so that the positions before stay right; in one edit,
    // so that the copy is laid out again once.
    QTextCursor curseur(&document);
    curseur.beginEditBlock();
    for (auto coupe = coupes.rbegin(); coupe != coupes.rend(); ++coupe) {
        curseur.setPosition(coupe->position);
        const QTextCharFormat lettres = curseur.charFormat();
        // The part before ends on its page: no space below, no page break.
        QTextBlockFormat avant = curseur.blockFormat();
        avant.setBottomMargin(0);
        avant.setPageBreakPolicy(avant.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter);
        curseur.setBlockFormat(avant);
        curseur.insertBlock(coupe->suite, lettres);
    }
    curseur.endEditBlock();
}

} // namespace

QPageLayout storyPageLayout()
{
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
            QPageLayout::Millimeter};
}

StoryPagePainter::StoryPagePainter(QPagedPaintDevice &device)
    : m_device(device),
      m_screen(ecranDe96Dpi()),
      m_scale(qreal(device.logicalDpiY()) / dpiEcran),
      // The painter's origin is the top left corner of the printable area.
      m_body(QSizeF(device.pageLayout().paintRectPixels(device.logicalDpiY()).size()) / m_scale),
      m_bottomMargin(device.pageLayout().marginsPixels(device.logicalDpiY()).bottom()),
      m_painter(&device)
{
    m_painter.setPen(Qt::black);
}

std::unique_ptr<QTextDocument> StoryPagePainter::layOut(const QTextDocument &document) const
{
    QTextFrameFormat cadre = document.rootFrame()->frameFormat();
    cadre.setMargin(0);
    if (document.characterCount() < longParagraph) {
        std::unique_ptr<QTextDocument> copie(document.clone());
        copie->documentLayout()->setPaintDevice(&m_screen);
        copie->rootFrame()->setFrameFormat(cadre);
        copie->setPageSize(m_body);
        return copie;
    }
    // A long story: a copy as clone() makes it, but with the device, the
    // page and the margins set before the text comes in, so that it is laid
    // out once, not once for each of them.
    auto copie = std::make_unique<QTextDocument>();
    copie->setUndoRedoEnabled(false);
    copie->setDefaultFont(document.defaultFont());
    copie->setIndentWidth(document.indentWidth());
    copie->setDefaultTextOption(document.defaultTextOption());
    copie->rootFrame()->setFrameFormat(cadre);
    copie->setPageSize(m_body);
    copie->documentLayout()->setPaintDevice(&m_screen);
    QTextCursor(copie.get()).insertFragment(QTextDocumentFragment(&document));
    cutAtPages(*copie);
    return copie;
}

void StoryPagePainter::paintPage(const QTextDocument &laidOut, int page, int number, int total)
{
    if (!m_firstPage)
        m_device.newPage();
    m_firstPage = false;

    const qreal haut = m_body.height() * (page - 1);
    m_painter.save();
    m_painter.scale(m_scale, m_scale);
    m_painter.translate(0, -haut);
    const QRectF surPage(QPointF(0, haut), m_body);
    m_painter.setClipRect(surPage);
    QAbstractTextDocumentLayout::PaintContext contexte;
    contexte.palette.setColor(QPalette::Text, Qt::black);
    // Only the lines of this page: one that starts on the next page may
    // touch this one's edge by a rounding, and would be written twice in
    // the file, hidden by the clip but found by a search or a copy.
    contexte.clip = surPage.adjusted(0, 0.5, 0, -0.5);
    laidOut.documentLayout()->draw(&m_painter, contexte);
    m_painter.restore();

    if (number > 0) {
        QFont fontNumero = laidOut.defaultFont();
        fontNumero.setPointSizeF(10);
        m_painter.setFont(fontNumero);
        const QRectF bas(0, m_body.height() * m_scale, m_body.width() * m_scale, m_bottomMargin / 2);
        m_painter.drawText(bas, Qt::AlignCenter, QStringLiteral("%1/%2").arg(number).arg(total));
    }
}

int paintStory(const QTextDocument &document, QPagedPaintDevice &device)
{
    StoryPagePainter peintre(device);
    const std::unique_ptr<QTextDocument> miseEnPage = peintre.layOut(document);
    const int pages = miseEnPage->pageCount();
    // The pages chosen in the printer dialog ("2-3"), all when none.
    const QPageRanges choisies = device.pageRanges();
    for (int numero = 1; numero <= pages; ++numero) {
        if (choisies.isEmpty() || choisies.contains(numero))
            peintre.paintPage(*miseEnPage, numero, pages > 1 ? numero : 0, pages);
    }
    return pages;
}

QByteArray storyPagesPdf(const QString &title, const std::function<void(QPagedPaintDevice &)> &paint)
{
    QByteArray pdf;
    QBuffer tampon(&pdf);
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter ecrivain(&tampon);
        ecrivain.setPageLayout(storyPageLayout());
        ecrivain.setTitle(title);
        ecrivain.setCreator(QStringLiteral("Fablotin"));
        paint(ecrivain);
    }
    return pdf;
}

QByteArray storyPdf(const QTextDocument &document, const QString &title)
{
    return storyPagesPdf(title, [&document](QPagedPaintDevice &device) { paintStory(document, device); });
}
