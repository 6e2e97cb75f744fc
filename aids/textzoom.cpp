#include "textzoom.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintDevice>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The steps word processors offer, between the bounds.
constexpr std::array steps{60, 70, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};

const char baseProperty[] = "fablotinZoomBase";
const char shownProperty[] = "fablotinZoomShown";

QFont scaled(const QFont &base, int percent)
{
    QFont font = base;
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * percent / 100.0);
    else
        font.setPixelSize(std::max(1, base.pixelSize() * percent / 100));
    return font;
}

// The box's usual font is the one it had when first zoomed, or the one
// someone else (the teacher's display settings) gave it since.
void applyTo(QWidget *box, int percent)
{
    const QVariant shown = box->property(shownProperty);
    if (!shown.isValid() || shown.value<QFont>() != box->font())
        box->setProperty(baseProperty, box->font());
    const QFont base = box->property(baseProperty).value<QFont>();
    QFont font = scaled(base, percent);
    // A one-line label cannot scroll: its text grows only as far as its
    // line still shows whole.
    if (const auto *label = qobject_cast<QLabel *>(box); label && !label->wordWrap()) {
        const int room = label->contentsRect().height() - 2 * label->margin();
        for (int p = percent; p > 100 && QFontMetrics(font).height() > room; p -= 5)
            font = scaled(base, p - 5);
    }
    box->setProperty(shownProperty, font);
    box->setFont(font);
    // The pupil keeps seeing where they write.
    if (auto *text = qobject_cast<QPlainTextEdit *>(box))
        text->ensureCursorVisible();
}

// Fonts are sized in points; a layout measured on a device of more dots per
// inch draws every character, whatever its own size, bigger on the screen.
class ZoomedDevice : public QPaintDevice
{
public:
    explicit ZoomedDevice(const QWidget *screen, int percent) : m_screen(screen), m_percent(percent) {}
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_screen->logicalDpiX() * m_percent / 100;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_screen->logicalDpiY() * m_percent / 100;
        case PdmWidth:
            return m_screen->width();
        case PdmHeight:
            return m_screen->height();
        case PdmWidthMM:
            return m_screen->widthMM();
        case PdmHeightMM:
            return m_screen->heightMM();
        case PdmNumColors:
            return m_screen->colorCount();
        case PdmDepth:
            return m_screen->depth();
        case PdmDevicePixelRatio:
            return int(m_screen->devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return int(m_screen->devicePixelRatio() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget *m_screen;
    int m_percent;
};

// Holds the device of one text box's layout while it is zoomed.
class LayoutZoom : public QObject
{
public:
    explicit LayoutZoom(QTextEdit *edit) : QObject(edit), m_edit(edit) {}

    void apply(int percent)
    {
        QTextDocument *document = m_edit->document();
        if (percent == 100) {
            document->documentLayout()->setPaintDevice(nullptr);
            m_device.reset();
        } else {
            auto device = std::make_unique<ZoomedDevice>(m_edit->viewport(), percent);
            document->documentLayout()->setPaintDevice(device.get());
            m_device = std::move(device);
        }
        document->markContentsDirty(0, document->characterCount());
        m_edit->ensureCursorVisible();
    }

private:
    QTextEdit *m_edit;
    std::unique_ptr<ZoomedDevice> m_device;
};

} // namespace

TextZoom &TextZoom::instance()
{
    // Only a guard: the application owns the level.
    static QPointer<TextZoom> zoom;
    if (!zoom)
        zoom = new TextZoom(QCoreApplication::instance());
    return *zoom;
}

void TextZoom::setPercent(int percent)
{
    percent = std::clamp(percent, minimum, maximum);
    if (percent == m_percent)
        return;
    m_percent = percent;
    emit changed(percent);
}

void TextZoom::zoomIn()
{
    const auto *next = std::upper_bound(steps.begin(), steps.end(), m_percent);
    setPercent(next == steps.end() ? maximum : *next);
}

void TextZoom::zoomOut()
{
    const auto *previous = std::lower_bound(steps.begin(), steps.end(), m_percent);
    setPercent(previous == steps.begin() ? minimum : *(previous - 1));
}

void TextZoom::reset()
{
    setPercent(100);
}

void TextZoom::addKeys(QWidget *window)
{
    const auto key = [window](const QString &name, const QList<QKeySequence> &keys, void (TextZoom::*act)()) {
        auto *action = new QAction(name, window);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        QObject::connect(action, &QAction::triggered, &instance(), act);
    };
    // Qt matches the keypad's keys to these as well.
    key(QStringLiteral("Action_ZoomPlus"),
        {QKeySequence(Qt::ControlModifier | Qt::Key_Plus), QKeySequence(Qt::ControlModifier | Qt::Key_Equal)},
        &TextZoom::zoomIn);
    key(QStringLiteral("Action_ZoomMoins"), {QKeySequence(Qt::ControlModifier | Qt::Key_Minus)}, &TextZoom::zoomOut);
    key(QStringLiteral("Action_ZoomNormal"), {QKeySequence(Qt::ControlModifier | Qt::Key_0)}, &TextZoom::reset);
}

void TextZoom::follow(QWidget *box)
{
    TextZoom &zoom = instance();
    if (zoom.percent() != 100)
        applyTo(box, zoom.percent());
    connect(&zoom, &TextZoom::changed, box, [box](int percent) { applyTo(box, percent); });
}

void TextZoom::follow(QTextEdit *edit)
{
    auto *layout = new LayoutZoom(edit);
    TextZoom &zoom = instance();
    if (zoom.percent() != 100)
        layout->apply(zoom.percent());
    connect(&zoom, &TextZoom::changed, layout, [layout](int percent) { layout->apply(percent); });
}
