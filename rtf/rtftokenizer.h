#pragma once

#include <QByteArray>
#include <QByteArrayView>

// One lexical piece of an RTF file.
struct RtfToken {
    enum Type {
        End,           // no more input
        GroupStart,    // {
        GroupEnd,      // }
        ControlWord,   // \word or \word-123; name in text
        ControlSymbol, // \ followed by one non-letter; the character in symbol
        Text,          // a run of plain bytes, in text
        HexByte,       // \'hh; the byte in symbol
    };

    RtfToken() = default;
    RtfToken(Type t) : type(t) {} // NOLINT: lets the tokenizer return {RtfToken::End}

    Type type = End;
    QByteArrayView text;
    int parameter = 0;        // clamped to MaxParameter
    qint64 identifier = 0;    // the parameter whole, as an identifier of up to 32 bits
    bool hasParameter = false;
    char symbol = 0;
};

// Cuts RTF bytes into tokens. Line ends, which RTF ignores, are dropped; the
// data that follows \binN is stepped over, so that the reader never sees it.
class RtfTokenizer
{
public:
    explicit RtfTokenizer(QByteArrayView input) : m_input(input) {}

    RtfToken next();
    qsizetype position() const { return m_pos; }

    // Parameters beyond this are clamped: no RTF size or count needs more,
    // and it keeps every later computation far from overflow. Identifiers
    // (Word's list ids have ten digits) are kept whole in identifier.
    static constexpr int MaxParameter = 1'000'000'000;
    static constexpr qint64 MaxIdentifier = 0xFFFF'FFFF;

private:
    RtfToken readControl();

    QByteArrayView m_input;
    qsizetype m_pos = 0;
};
