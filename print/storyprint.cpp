#include "storyprint.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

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
    std::unique_ptr<QTextDocument> copie(document.clone());
    copie->documentLayout()->setPaintDevice(&m_screen);
    QTextFrameFormat cadre = copie->rootFrame()->frameFormat();
    cadre.setMargin(0);
    copie->rootFrame()->setFrameFormat(cadre);
    copie->setPageSize(m_body);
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
