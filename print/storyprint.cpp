#include "storyprint.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

#include <memory>

QPageLayout storyPageLayout()
{
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
            QPageLayout::Millimeter};
}

int paintStory(const QTextDocument &document, QPagedPaintDevice &device)
{
    // The editor gives indents in pixels of a 96 dpi screen: the story is
    // laid out at that resolution, fonts measured there too, and the painter
    // scales it to the device's.
    constexpr int dpiEcran = 96;
    QImage ecran(1, 1, QImage::Format_RGB32);
    ecran.setDotsPerMeterX(qRound(dpiEcran / 0.0254));
    ecran.setDotsPerMeterY(qRound(dpiEcran / 0.0254));
    const QPageLayout page = device.pageLayout();
    const int dpi = device.logicalDpiY();
    const qreal echelle = qreal(dpi) / dpiEcran;
    // The painter's origin is the top left corner of the printable area.
    const QSizeF corps = QSizeF(page.paintRectPixels(dpi).size()) / echelle;
    const qreal margeBas = page.marginsPixels(dpi).bottom();

    // A copy laid out on the printable width, no line cut across two pages.
    const std::unique_ptr<QTextDocument> copie(document.clone());
    QAbstractTextDocumentLayout *miseEnPage = copie->documentLayout();
    miseEnPage->setPaintDevice(&ecran);
    QTextFrameFormat cadre = copie->rootFrame()->frameFormat();
    cadre.setMargin(0);
    copie->rootFrame()->setFrameFormat(cadre);
    copie->setPageSize(corps);
    const int pages = copie->pageCount();

    QPainter peintre(&device);
    QFont fontNumero = document.defaultFont();
    fontNumero.setPointSizeF(10);
    peintre.setFont(fontNumero);
    peintre.setPen(Qt::black);
    QAbstractTextDocumentLayout::PaintContext contexte;
    contexte.palette.setColor(QPalette::Text, Qt::black);
    // The pages chosen in the printer dialog ("2-3"), all when none.
    const QPageRanges choisies = device.pageRanges();
    bool premiere = true;
    for (int numero = 1; numero <= pages; ++numero) {
        if (!choisies.isEmpty() && !choisies.contains(numero))
            continue;
        if (!premiere)
            device.newPage();
        premiere = false;
        const qreal haut = corps.height() * (numero - 1);
        peintre.save();
        peintre.scale(echelle, echelle);
        peintre.translate(0, -haut);
        const QRectF surPage(QPointF(0, haut), corps);
        peintre.setClipRect(surPage);
        // Only the lines of this page: one that starts on the next page may
        // touch this one's edge by a rounding, and would be written twice in
        // the file, hidden by the clip but found by a search or a copy.
        contexte.clip = surPage.adjusted(0, 0.5, 0, -0.5);
        miseEnPage->draw(&peintre, contexte);
        peintre.restore();
        if (pages > 1) {
            const QRectF bas(0, corps.height() * echelle, corps.width() * echelle, margeBas / 2);
            peintre.drawText(bas, Qt::AlignCenter, QStringLiteral("%1/%2").arg(numero).arg(pages));
        }
    }
    return pages;
}

QByteArray storyPdf(const QTextDocument &document, const QString &title)
{
    QByteArray pdf;
    QBuffer tampon(&pdf);
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter ecrivain(&tampon);
        ecrivain.setPageLayout(storyPageLayout());
        ecrivain.setTitle(title);
        ecrivain.setCreator(QStringLiteral("Fablotin"));
        paintStory(document, ecrivain);
    }
    return pdf;
}
