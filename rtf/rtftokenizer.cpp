/*
 * Splits RTF bytes into tokens on demand: each next() call reads on from m_pos and returns one
 * group brace, control word, control symbol, hex byte or run of plain text, skipping bare line
 * ends. Text tokens are views into the input, so the bytes given to the constructor must outlive
 * every token read. Control words carry their numeric parameter both clamped and whole.
 */
#include "rtftokenizer.h"

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RtfToken RtfTokenizer::next()
{
    const qsizetype size = m_input.size();
    while (m_pos < size) {
        const char c = m_input[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            return {RtfToken::GroupStart};
        case '}':
            ++m_pos;
            return {RtfToken::GroupEnd};
        case '\\':
            return readControl();
        case '\r':
        case '\n':
            ++m_pos;
            continue;
        default: {
            // A text run stops before a brace, backslash or line end, so "ab\r\ncd" yields two
            // tokens, "ab" and "cd".
            const qsizetype start = m_pos;
            while (m_pos < size) {
                const char t = m_input[m_pos];
                if (t == '{' || t == '}' || t == '\\' || t == '\r' || t == '\n')
                    break;
                ++m_pos;
            }
            RtfToken token{RtfToken::Text};
            token.text = m_input.sliced(start, m_pos - start);
            return token;
        }
        }
    }
    return {RtfToken::End};
}

RtfToken RtfTokenizer::readControl()
{
    const qsizetype size = m_input.size();
    ++m_pos; // the backslash
    if (m_pos >= size)
        return {RtfToken::End};

    const char first = m_input[m_pos];
    if (!isLetter(first)) {
        ++m_pos;
        if (first == '\'') {
            const int high = m_pos < size ? hexValue(m_input[m_pos]) : -1;
            // On a bad digit the escape yields an empty Text token, and the bad byte is read again
            // as the start of the next token: "\'4g" consumes "\'4" and leaves "g".
            if (high < 0)
                return {RtfToken::Text}; // a broken escape carries nothing
            ++m_pos;
            const int low = m_pos < size ? hexValue(m_input[m_pos]) : -1;
            if (low < 0)
                return {RtfToken::Text};
            ++m_pos;
            RtfToken token{RtfToken::HexByte};
            // Two digits give high * 16 + low: "\'e9" is 14 * 16 + 9 = 233, stored in a char.
            token.symbol = static_cast<char>(high * 16 + low);
            return token;
        }
        RtfToken token{RtfToken::ControlSymbol};
        // A backslash before a line end is an old spelling of \par.
        token.symbol = (first == '\r' || first == '\n') ? '\n' : first;
        return token;
    }

    RtfToken token{RtfToken::ControlWord};
    const qsizetype start = m_pos;
    while (m_pos < size && isLetter(m_input[m_pos]))
        ++m_pos;
    token.text = m_input.sliced(start, m_pos - start);

    bool negative = false;
    if (m_pos + 1 < size && m_input[m_pos] == '-' && isDigit(m_input[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < size && isDigit(m_input[m_pos])) {
        qint64 value = 0;
        while (m_pos < size && isDigit(m_input[m_pos])) {
            // Digits past MaxIdentifier are still consumed but no longer added, so the value
            // cannot overflow: "\fs99999999999" gives identifier 4294967295 and parameter
            // 1000000000.
            if (value <= MaxIdentifier)
                value = value * 10 + (m_input[m_pos] - '0');
            ++m_pos;
        }
        value = qMin(value, MaxIdentifier);
        token.identifier = negative ? -value : value;
        token.parameter = static_cast<int>(qMin<qint64>(value, MaxParameter) * (negative ? -1 : 1));
        token.hasParameter = true;
    }
    // Only one space is the word's delimiter; a second space is text.
    if (m_pos < size && m_input[m_pos] == ' ')
        ++m_pos;

    // The count is capped at the bytes left; \bin0, a negative count or no parameter skips
    // nothing.
    if (token.text == "bin" && token.parameter > 0) {
        const qsizetype skip = qMin<qsizetype>(token.parameter, size - m_pos);
        m_pos += skip;
    }
    return token;
}
