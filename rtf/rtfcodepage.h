#pragma once

#include <QByteArrayView>
#include <QString>

#include <map>
#include <memory>

class QStringDecoder;

// Turns the bytes of an RTF text run into characters, by Windows code page.
class RtfCodePages
{
public:
    RtfCodePages();
    ~RtfCodePages();

    // The code page that RTF's \fcharsetN stands for; DEFAULT_CHARSET (1)
    // and unknown sets fall back to the document's code page.
    static int codePageForCharset(int charset, int documentCodePage);

    // Appends the decoded bytes to out. Code pages that this system cannot
    // decode are read as Windows-1252.
    void decode(int codePage, QByteArrayView bytes, QString &out);

private:
    QStringDecoder *decoderFor(int codePage);

    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};
