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
    int parameter = 0;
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

    // Parameters beyond this are clamped: no RTF value needs more, and it
    // keeps every later computation far from overflow.
    static constexpr int MaxParameter = 1'000'000'000;

private:
    RtfToken readControl();

    QByteArrayView m_input;
    qsizetype m_pos = 0;
};
