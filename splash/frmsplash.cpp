#include "frmsplash.h"

#include "versioninfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

const QColor blanc(255, 255, 255);
const QColor marine(0, 0, 128); // &H00800000&

// Right edge, within the frame, of the labels sized to their text (4425 twips).
constexpr int bordDroit = 295;

QFont arial(qreal points, bool bold, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// The four named keys close the splash whatever text they carry; any other key closes it only
// through the printable-character test below.
bool closesSplash(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        return true;
    default:
        // Letters, digits, punctuation and space: the keys that type a
        // visible character. Arrows, function keys and lone modifiers type none.
        return !event->text().isEmpty() && event->text().at(0).isPrint();
    }
}

} // namespace

// An empty programFile_ falls back to the running executable, so the name and date shown are this
// program's own.
frmSplash::frmSplash(QWidget *owner, const QString &programFile_)
    : QDialog(owner)
    , programFile(programFile_.isEmpty() ? QCoreApplication::applicationFilePath() : programFile_)
{
    setupWindow();
    setupControls();
    load();
}

// Fablotin has no web site: rather than an address that leads nowhere,
// none.
QString frmSplash::adresseAuteurs()
{
    return QString();
}

void frmSplash::setupWindow()
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Fablotin"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/fablotin.png")));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The fixed size comes before the move below, because rect().center() must already have the
    // final size.
    setFixedSize(313, 335);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, blanc);
    setPalette(palette);

    // Uses the owner's screen if there is one, else the primary screen; with no screen the window
    // keeps its place. For example, an available area of 1920x1040 has its centre at (959,519),
    // and this rect's centre is (156,167), so the window moves to (803,352).
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::setupControls()
{
    Support_splash = new QFrame(this);
    Support_splash->setObjectName(QStringLiteral("Support_splash"));
    Support_splash->setFrameShape(QFrame::NoFrame);
    Support_splash->setGeometry(4, 4, 304, 330);

    const auto label = [this](const char *name, const QRect &place, const QString &text) {
        auto *l = new QLabel(text, Support_splash);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(place);
        l->setTextFormat(Qt::PlainText);
        setTextColour(l, marine);
        return l;
    };
    lblProductName = label("lblProductName", {8, 8, 247, 27}, QStringLiteral("Fablotin"));
    lblProductName->setFont(arial(18, true));
    etiq = label("etiq", {12, 36, 185, 17}, adresseAuteurs());
    // Without an address, nothing for a screen reader to announce either.
    etiq->setVisible(!etiq->text().isEmpty());

    imgLogo = new QLabel(Support_splash);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(28, 52, 250, 200);
    imgLogo->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.png")));
    imgLogo->setAccessibleName(QStringLiteral("Logo de Fablotin"));

    Lbl_Module = label("Lbl_Module", {239, 260, 56, 19}, QStringLiteral("Module"));
    lblVersion = label("lblVersion", {236, 284, 59, 19}, QStringLiteral("Version"));
    for (QLabel *l : {Lbl_Module, lblVersion}) {
        l->setFont(arial(12, true));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    etiq_copyright = label("etiq_copyright", {48, 308, 245, 13}, QStringLiteral("©"));
    etiq_copyright->setFont(arial(9, false, true));
    etiq_copyright->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The 1000 ms set here never runs, because load sets 2000 ms before it starts the timer. The
    // timer fires once, and close then deletes the dialog.
    timUnload = new QTimer(this);
    timUnload->setObjectName(QStringLiteral("timUnload"));
    timUnload->setInterval(1000);
    timUnload->setSingleShot(true);
    connect(timUnload, &QTimer::timeout, this, &QWidget::close);
}

void frmSplash::load()
{
    const QFileInfo file(programFile);
    const VersionInfo version = programVersionInfo();
    const QDateTime date = file.lastModified();
    // When the file's date is unknown, lblVersion keeps its "Version" text and place.
    if (date.isValid()) {
        lblVersion->setText(QStringLiteral(" Version %1.%2.%3 du %4")
                                .arg(version.major)
                                .arg(version.minor)
                                .arg(version.revision)
                                .arg(date.toString(QStringLiteral("dd-MM-yyyy"))));
        keepRightEdge(lblVersion);
    }
    // For example, "…/fablotin.exe" shows as "fablotin".
    Lbl_Module->setText(file.completeBaseName());
    keepRightEdge(Lbl_Module);
    etiq_copyright->setText(version.copyright);

    timUnload->setInterval(2000);
    timUnload->start();
}

// The width is taken from sizeHint, so this must run after setText. For example, a hint of 120
// gives x = 175, which keeps the right edge at 295.
void frmSplash::keepRightEdge(QLabel *label)
{
    const int width = label->sizeHint().width();
    label->setGeometry(bordDroit - width, label->y(), width, label->height());
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    if (closesSplash(event)) {
        close();
        return;
    }
    // Keys that do not close the splash get QDialog's own handling.
    QDialog::keyPressEvent(event);
}
