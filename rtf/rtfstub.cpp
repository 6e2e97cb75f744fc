// Temporary stand-in until the RTF component lands: plain text only.
#include "rtfreader.h"
#include "rtfwriter.h"

#include <QTextDocument>

RtfReadResult readRtf(const QByteArray &rtf, QTextDocument &doc)
{
    doc.setPlainText(QString::fromLatin1(rtf));
    return {};
}

QByteArray writeRtf(const QTextDocument &doc)
{
    return "{\\rtf1 " + doc.toPlainText().toLatin1() + "}";
}
