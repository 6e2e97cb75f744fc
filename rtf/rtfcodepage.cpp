#include "rtfcodepage.h"

#include "cp1252.h"

#include <QStringDecoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

RtfCodePages::RtfCodePages() = default;
RtfCodePages::~RtfCodePages() = default;

int RtfCodePages::codePageForCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0:   // ANSI
    case 2:   // Symbol: its bytes are kept as Latin letters
        return 1252;
    case 77:  return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default:  return documentCodePage;
    }
}

QStringDecoder *RtfCodePages::decoderFor(int codePage)
{
    auto found = m_decoders.find(codePage);
    if (found != m_decoders.end())
        return found->second.get();

    QByteArray name;
    switch (codePage) {
    case 437:   name = "IBM437"; break;
    case 850:   name = "IBM850"; break;
    case 932:   name = "Shift_JIS"; break;
    case 936:   name = "GBK"; break;
    case 949:   name = "windows-949"; break;
    case 950:   name = "Big5"; break;
    case 10000: name = "macintosh"; break;
    case 65001: name = "UTF-8"; break;
    default:
        if (codePage >= 874 && codePage <= 1258)
            name = "windows-" + QByteArray::number(codePage);
        break;
    }
    if (name.isEmpty())
        return nullptr;
    auto decoder = std::make_unique<QStringDecoder>(name.constData());
    if (!decoder->isValid())
        decoder.reset();
    QStringDecoder *result = decoder.get();
    // A code page this system lacks is remembered too, so it is looked up once.
    m_decoders.emplace(codePage, std::move(decoder));
    return result;
}

void RtfCodePages::decode(int codePage, QByteArrayView bytes, QString &out)
{
    if (bytes.isEmpty())
        return;
    QStringDecoder *decoder = codePage == 1252 ? nullptr : decoderFor(codePage);
#ifdef Q_OS_WIN
    // Qt built without ICU knows no code page beyond Latin-1 and Unicode's;
    // Windows knows those RTF names.
    if (!decoder && codePage != 1252 && ::IsValidCodePage(UINT(codePage))) {
        // A lead byte that ends the run has lost its second byte: it is
        // dropped, as Qt's decoders drop it, rather than shown as a mark.
        qsizetype i = 0;
        while (i < bytes.size())
            i += ::IsDBCSLeadByteEx(UINT(codePage), BYTE(bytes[i])) ? 2 : 1;
        if (i > bytes.size())
            bytes.chop(1);
        if (bytes.isEmpty())
            return;
        const int units = ::MultiByteToWideChar(UINT(codePage), 0, bytes.data(), int(bytes.size()), nullptr, 0);
        if (units > 0) {
            const qsizetype start = out.size();
            out.resize(start + units);
            ::MultiByteToWideChar(UINT(codePage), 0, bytes.data(), int(bytes.size()),
                                  reinterpret_cast<wchar_t *>(out.data() + start), units);
            return;
        }
    }
#endif
    if (!decoder) {
        const qsizetype start = out.size();
        out.resize(start + bytes.size());
        QChar *dest = out.data() + start;
        for (char b : bytes)
            *dest++ = Cp1252::decode(b);
        return;
    }
    // Each run is decoded on its own: a lead byte left over at the end of a
    // broken run must not swallow the first byte of the next run.
    out += decoder->decode(bytes);
    decoder->resetState();
}
