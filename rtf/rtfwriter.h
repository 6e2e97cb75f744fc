#pragma once

#include <QByteArray>

class QTextDocument;

// The document as RTF 1.x in code page 1252.
QByteArray writeRtf(const QTextDocument &doc);
