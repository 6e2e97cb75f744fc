/*
 * Builds the font dialog's widgets, fills them from a FontChoice, reads them back into one, and
 * shows the dialog modally for the editor. The constructor calls setupWidgets before setValues,
 * because setValues writes into widgets that only setupWidgets creates. m_given keeps the values
 * handed in, so values() can fall back on them for a name or size that cannot be read. m_color
 * holds the colour apart from the swatches, which set it only when clicked. Each control change
 * calls showSample, which reads values() and redraws the preview label.
 */
#include "fontdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One swatch: its tooltip text and its RGB value. Its index in colours is its id in the button
// group, so the order of the table is the order of the ids.
struct NamedColour {
    const char16_t *name;
    QRgb rgb;
};

// The sixteen colours of the classic font dialog, in its order.
constexpr NamedColour colours[] = {
    {u"Noir", 0x000000},     {u"Bordeaux", 0x800000}, {u"Vert", 0x008000},
    {u"Olive", 0x808000},    {u"Bleu marine", 0x000080}, {u"Violet", 0x800080},
    {u"Bleu canard", 0x008080}, {u"Gris", 0x808080},  {u"Argent", 0xC0C0C0},
    {u"Rouge", 0xFF0000},    {u"Vert clair", 0x00FF00}, {u"Jaune", 0xFFFF00},
    {u"Bleu", 0x0000FF},     {u"Rose", 0xFF00FF},     {u"Turquoise", 0x00FFFF},
    {u"Blanc", 0xFFFFFF},
};

// Width and height of each swatch button, in pixels.
constexpr int swatchSize = 30;
// Cap on the preview's point size: the sample label is sized for it, so 48 or 72 preview at 36
// while values() still returns the size chosen.
constexpr double maxSampleSize = 36.0;
// The sizes listed; the box stays editable, so any other size can be typed and values() parses it.
const int sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

} // namespace

FontDialog::FontDialog(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Police"));
    setupWidgets();
    // FontChoice{} gives Arial 12, black, no effects, so a dialog shown without a later setValues
    // still holds whole values.
    setValues(FontChoice{});
}

void FontDialog::setupWidgets()
{
    m_name = new QFontComboBox(this);
    m_name->setObjectName(QStringLiteral("Police_nom"));
    // Fonts that scale, of the Latin script: the ones a story file can name.
    m_name->setFontFilters(QFontComboBox::ScalableFonts);
    m_name->setWritingSystem(QFontDatabase::Latin);

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("Police_taille"));
    // Editable so a size outside the list can be typed; values() reads the typed text, not the
    // list index.
    m_size->setEditable(true);
    m_size->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_size->setMinimumContentsLength(4);
    for (int size : sizes)
        m_size->addItem(QString::number(size));

    m_bold = new QCheckBox(QStringLiteral("Gras"), this);
    m_italic = new QCheckBox(QStringLiteral("Italique"), this);
    m_underline = new QCheckBox(QStringLiteral("Souligné"), this);
    m_strikeOut = new QCheckBox(QStringLiteral("Barré"), this);
    m_bold->setObjectName(QStringLiteral("Police_gras"));
    m_italic->setObjectName(QStringLiteral("Police_italique"));
    m_underline->setObjectName(QStringLiteral("Police_souligné"));
    m_strikeOut->setObjectName(QStringLiteral("Police_barré"));

    m_swatches = new QButtonGroup(this);
    m_swatches->setExclusive(true);
    auto *swatchGrid = new QGridLayout;
    swatchGrid->setSpacing(4);
    // The index is both the button id and the grid place, at row index / 8 and column index % 8.
    // The sixteen colours fill two rows of eight, so index 9 (Rouge) sits at row 1, column 1.
    int index = 0;
    for (const NamedColour &colour : colours) {
        auto *swatch = new QToolButton(this);
        const QColor rgb = QColor::fromRgb(colour.rgb);
        swatch->setObjectName(QStringLiteral("Couleur_%1").arg(index));
        swatch->setToolTip(QString::fromUtf16(colour.name));
        swatch->setCheckable(true);
        swatch->setFixedSize(swatchSize, swatchSize);
        swatch->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #606060; }"
                                             "QToolButton:checked { border: 4px solid #ff8000; }")
                                      .arg(rgb.name()));
        m_swatches->addButton(swatch, index);
        swatchGrid->addWidget(swatch, index / 8, index % 8);
        ++index;
    }
    // The clicked id indexes colours directly. m_color changes only here and in setValues.
    connect(m_swatches, &QButtonGroup::idClicked, this, [this](int id) {
        m_color = QColor::fromRgb(colours[id].rgb);
        showSample();
    });

    m_sample = new QLabel(QStringLiteral("Il était une fois…"), this);
    m_sample->setObjectName(QStringLiteral("Police_exemple"));
    m_sample->setAlignment(Qt::AlignCenter);
    // Room for the largest sample from the start: the dialog must not grow
    // under the pupil's mouse when a bigger size is picked.
    QFont largest = m_sample->font();
    largest.setPointSizeF(maxSampleSize);
    // Bold, because bold glyphs are wider, so the measured width covers every effect at the
    // largest preview size.
    largest.setBold(true);
    const QFontMetrics largestMetrics(largest);
    // Ignored lets the layout give the label more width than its text needs, while the minimum
    // width still keeps it from shrinking below the largest sample plus 16 pixels.
    m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_sample->setMinimumWidth(largestMetrics.horizontalAdvance(m_sample->text()) + 16);
    m_sample->setFixedHeight(largestMetrics.height() + 16);
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setAutoFillBackground(true);
    QPalette samplePalette = m_sample->palette();
    // The background is forced to white and painted through autoFillBackground; showSample sets
    // only the text colour, as WindowText.
    samplePalette.setColor(QPalette::Window, Qt::white);
    m_sample->setPalette(samplePalette);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *fontRow = new QGridLayout;
    fontRow->addWidget(new QLabel(QStringLiteral("Police :"), this), 0, 0);
    fontRow->addWidget(new QLabel(QStringLiteral("Taille :"), this), 0, 1);
    fontRow->addWidget(m_name, 1, 0);
    fontRow->addWidget(m_size, 1, 1);
    fontRow->setColumnStretch(0, 1);

    auto *effects = new QHBoxLayout;
    for (QCheckBox *effect : {m_bold, m_italic, m_underline, m_strikeOut})
        effects->addWidget(effect);
    effects->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fontRow);
    layout->addLayout(effects);
    layout->addWidget(new QLabel(QStringLiteral("Couleur :"), this));
    layout->addLayout(swatchGrid);
    layout->addWidget(m_sample);
    layout->addWidget(buttons);

    // Connected after every widget exists. Each setter in setValues fires these, so showSample may
    // first run with half-set values; the last call in setValues draws the full state.
    connect(m_name, &QFontComboBox::currentTextChanged, this, &FontDialog::showSample);
    connect(m_size, &QComboBox::currentTextChanged, this, &FontDialog::showSample);
    for (QCheckBox *effect : {m_bold, m_italic, m_underline, m_strikeOut})
        connect(effect, &QCheckBox::toggled, this, &FontDialog::showSample);
}

void FontDialog::setValues(const FontChoice &values)
{
    m_given = values;
    m_color = values.color;
    // setCurrentFont picks the listed font that best matches the name.
    m_name->setCurrentFont(QFont(values.name));
    // A name the font list does not hold (a font the system replaces by
    // another) stays as it is unless the pupil picks another.
    m_name->setEditText(values.name);
    // QString::number writes 12.0 as "12" and 10.5 as "10.5".
    m_size->setEditText(QString::number(values.size));
    m_bold->setChecked(values.bold);
    m_italic->setChecked(values.italic);
    m_underline->setChecked(values.underline);
    m_strikeOut->setChecked(values.strikeOut);

    // An exclusive group will not uncheck its checked button, so exclusivity is off while every
    // swatch is cleared, then back on.
    m_swatches->setExclusive(false);
    for (QAbstractButton *swatch : m_swatches->buttons())
        swatch->setChecked(false);
    m_swatches->setExclusive(true);
    // Compared in RGB. A colour outside the sixteen leaves no swatch checked, but m_color keeps it
    // and values() still returns it.
    for (int id = 0; id < static_cast<int>(std::size(colours)); ++id) {
        if (QColor::fromRgb(colours[id].rgb) == values.color.toRgb())
            m_swatches->button(id)->setChecked(true);
    }
    showSample();
}

FontChoice FontDialog::values() const
{
    // Starting from m_given is what lets an unreadable name or size keep the value given.
    FontChoice result = m_given;
    const QString name = m_name->currentText().trimmed();
    if (!name.isEmpty())
        result.name = name;
    QString sizeText = m_size->currentText().trimmed();
    // A decimal comma is accepted: "10,5" becomes "10.5" and reads as 10.5.
    sizeText.replace(u',', u'.');
    bool ok = false;
    const double size = sizeText.toDouble(&ok);
    // Text that does not parse ("abc") or a size of 0 or less keeps the size given.
    if (ok && size > 0.0)
        result.size = size;
    result.bold = m_bold->isChecked();
    result.italic = m_italic->isChecked();
    result.underline = m_underline->isChecked();
    result.strikeOut = m_strikeOut->isChecked();
    // Taken from m_color, not from the swatches, so a colour that no swatch shows survives the
    // round trip.
    result.color = m_color;
    return result;
}

void FontDialog::showSample()
{
    const FontChoice current = values();
    // A name the system does not hold is matched to another font here; the name stored in values()
    // is unchanged.
    QFont font(current.name);
    // A size of 72 is previewed at 36.
    font.setPointSizeF(std::min(current.size, maxSampleSize));
    font.setBold(current.bold);
    font.setItalic(current.italic);
    font.setUnderline(current.underline);
    font.setStrikeOut(current.strikeOut);
    m_sample->setFont(font);
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, current.color);
    m_sample->setPalette(palette);
}

void DialogFontChooser::choose(FontChoice &values)
{
    // The dialog lives on the stack for this one call and is parented to m_owner.
    FontDialog dialog(m_owner);
    dialog.setValues(values);
    // A cancelled or closed dialog leaves values untouched, which is how cancel gives back what
    // was given.
    if (dialog.exec() == QDialog::Accepted)
        values = dialog.values();
}
