/*
 * Converts between Windows-1252 bytes and UTF-16 characters. Bytes 0x80 to 0x9F go through the
 * 32-entry table, and every other byte maps to the code point of the same value. Encoding reverses
 * this with a linear search of the table.
 */
#include "cp1252.h"

namespace Cp1252 {
namespace {

// Bytes 0x80 to 0x9F; every other byte is the Latin-1 character of its value.
constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (high[i] == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QChar decode(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    // The cast to unsigned char keeps bytes above 0x7F from going negative. For example, byte 0x80
    // reads high[0], which is U+20AC.
    return (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(char16_t(b));
}

QString decode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char b : bytes)
        *out++ = decode(b);
    return text;
}

bool canEncode(QChar c)
{
    return byteOf(c) >= 0;
}

char encode(QChar c)
{
    const int b = byteOf(c);
    // A character without a byte becomes '?', so encoding never fails but cannot always be undone.
    return static_cast<char>(b >= 0 ? b : '?');
}

QByteArray encode(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (QChar c : text)
        *out++ = encode(c);
    return bytes;
}

} // namespace Cp1252
