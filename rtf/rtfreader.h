#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

struct RtfReadResult {
    bool ok = true;  // false: not RTF at all, or damaged (the text found is still in the document)
    QString error;   // a French sentence the editor can show when ok is false
};

// Replaces the content of doc by the RTF document in rtf.
RtfReadResult readRtf(const QByteArray &rtf, QTextDocument &doc);
