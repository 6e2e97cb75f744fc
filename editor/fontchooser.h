#pragma once

#include <QColor>
#include <QString>

// The seven font attributes that go in and out of the font dialog.
struct FontChoice {
    QString name = QStringLiteral("Arial");
    double size = 12.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = QColor(Qt::black);

    friend bool operator==(const FontChoice &, const FontChoice &) = default;
};

// The font dialog as the editor uses it: it takes the values in, lets the
// pupil change them, and gives them back. A dialog that is cancelled gives
// back what it was given.
class FontChooser
{
public:
    virtual ~FontChooser() = default;
    virtual void choose(FontChoice &values) = 0;
};
