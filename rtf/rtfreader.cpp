/*
 * Reads an RTF byte stream into a QTextDocument. RtfTokenizer yields tokens and RtfReader keeps a
 * stack of GroupState: each '{' pushes a copy of the enclosing group and each '}' pops it, so
 * formatting set inside braces ends with them. Control words are routed by the group's destination
 * into text and formatting, the font, colour and list tables, or old-style bullet descriptions.
 * Text bytes are gathered until the next non-text token, then decoded by the current font's code
 * page and handed to RtfDocumentBuilder with a cached character format. At each paragraph end, the
 * group's ParagraphState becomes an RtfParagraph whose list and numbering sequence are worked out
 * here; readRtf wraps the whole read, and readStoryFile loads a file's bytes within a size bound.
 */
#include "rtfreader.h"

#include "rtfcodepage.h"
#include "rtfdocumentbuilder.h"
#include "rtfformat.h"
#include "rtftokenizer.h"

#include <QBrush>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextDocument>

#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

// A file switches between a few character formats many times.
static size_t qHash(const RtfCharState &c, size_t seed = 0)
{
    return qHashMulti(seed, c.font, c.halfPoints, c.bold, c.italic, c.underline, c.strikeOut, c.colour);
}

namespace {

// Deeper groups are still counted, so that their braces balance, but they
// share the state of the deepest one kept.
constexpr int MaxGroupDepth = 1000;
constexpr int MaxIndentTwips = 31680;     // 22 inches, the widest page Word knows
constexpr int MaxHalfPoints = 3276;       // 1638 points, Word's largest size
constexpr int MaxUnicodeSkip = 10;
// Used when a paragraph gives neither \pnindent nor a negative first-line indent to derive the
// bullet indent from.
constexpr int DefaultBulletIndentTwips = 300;
// Levels above this are never looked up in a Word list, and it is the upper key when later levels'
// sequences are erased.
constexpr int MaxListLevel = 8;           // Word's nine levels, from 0

// Where a group's control words and text go. Inner groups inherit it, so the subgroups of a table
// stay in that table. Skip ignores everything, nested groups included, until the group that set it
// closes.
enum class Destination : unsigned char {
    Text,
    FontTable,
    ColourTable,
    ListTable,
    ListOverrideTable,
    Bullet,  // {\*\pn ...}: describes the paragraph of the enclosing group
    Skip,
};

// Paragraph properties of one group, copied into its inner groups; \pard puts back these defaults.
struct ParagraphState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    // An old-style list paragraph, from a {\*\pn} group: \pnlvlblt is a
    // bullet, \pnlvlbody a number in oldStyleNumbers (\pndec...).
    bool oldStyleList = false;
    bool oldStyleBullet = false;
    QTextListFormat::Style oldStyleNumbers = QTextListFormat::ListDecimal;
    int oldStyleStart = 1;        // \pnstart
    int bulletIndentTwips = 0;    // \pnindent
    int listOverride = 0;         // \ls
    int listLevel = 0;            // \ilvl
};

// One entry per open group. Because an inner group starts as a copy of the outer one, every change
// made inside it is undone at its closing brace.
struct GroupState {
    RtfCharState chars;
    ParagraphState paragraph;
    Destination destination = Destination::Text;
    bool starred = false;   // \* just read: an unknown destination right after it is skipped
    int unicodeSkip = 1;    // \uc
    bool hidden = false;    // \v: text not shown, so not kept
    // Example: a \pn read while the stack holds three groups gives owner 1, the group around the
    // \pn group, so its settings outlive the \pn group.
    int bulletOwner = -1;   // in a \pn group, the stack index of the group it describes
};

// -1 means not given. A positive codePage (\cpg) takes precedence over the charset when bytes are
// decoded.
struct Font {
    QString name;
    int charset = -1;
    int codePage = -1;
};

// A level of a Word list: \levelnfc and \levelstartat.
struct WordListLevel {
    int numberFormat = 0;
    int start = 1;
};

// Levels are kept in the order of their \listlevel groups, so a paragraph's \ilvl indexes them
// directly.
struct WordList {
    qint64 id = 0;
    std::vector<WordListLevel> levels;
};

// Ties the number a paragraph gives with \ls to the id of a list in the list table.
struct ListOverride {
    qint64 listId = 0;
    int number = 0;
};

// Several RTF names can map to one Word, for instance \par and \row both to Par, and every
// underline style to Underline.
enum class Word {
    Unknown,
    // document
    Ansi, Mac, Pc, Pca, AnsiCodePage, DefaultFont, UnicodeSkip, Unicode,
    // destinations
    FontTable, ColourTable, ListTable, ListOverrideTable, BulletDest, Field, FieldResult, SkippedDest,
    // tables
    FontCharset, FontCodePage, Red, Green, Blue, List, ListLevel, LevelFormat, LevelStart, ListId, ListOverrideWord,
    // text
    Par, Break, Line, Tab, Cell,
    EmDash, EnDash, LeftQuote, RightQuote, LeftDoubleQuote, RightDoubleQuote, BulletChar, EmSpace, EnSpace,
    // characters
    Plain, Hidden, Bold, Italic, Underline, UnderlineNone, StrikeOut, DoubleStrikeOut, Colour, FontNumber, FontSize,
    // paragraphs
    Pard, AlignLeft, AlignCentre, AlignRight, AlignJustify, LeftIndent, RightIndent, FirstIndent,
    ListNumber, ListLevelNumber, BulletLevel, BodyLevel, ContinueLevel, BulletIndent, NumberStart,
    NumberDecimal, NumberUpperRoman, NumberLowerRoman, NumberUpperLetter, NumberLowerLetter,
};

// Maps a control word's name to its Word; names not in the table give Unknown, which the handlers
// below read past.
Word lookUp(QByteArrayView name)
{
    // Built once, on the first call, by a lambda so the loops below can add entries.
    static const std::unordered_map<std::string_view, Word> words = [] {
        std::unordered_map<std::string_view, Word> w{
            {"ansi", Word::Ansi}, {"mac", Word::Mac}, {"pc", Word::Pc}, {"pca", Word::Pca},
            {"ansicpg", Word::AnsiCodePage}, {"deff", Word::DefaultFont},
            {"uc", Word::UnicodeSkip}, {"u", Word::Unicode},
            {"fonttbl", Word::FontTable}, {"colortbl", Word::ColourTable},
            {"listtable", Word::ListTable}, {"listoverridetable", Word::ListOverrideTable},
            {"pn", Word::BulletDest}, {"field", Word::Field}, {"fldrslt", Word::FieldResult},
            {"fcharset", Word::FontCharset}, {"cpg", Word::FontCodePage},
            {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},
            {"list", Word::List}, {"listlevel", Word::ListLevel},
            {"levelnfc", Word::LevelFormat}, {"levelnfcn", Word::LevelFormat},
            {"levelstartat", Word::LevelStart},
            {"listid", Word::ListId}, {"listoverride", Word::ListOverrideWord},
            {"par", Word::Par}, {"sect", Word::Break}, {"page", Word::Break}, {"row", Word::Par},
            {"line", Word::Line}, {"tab", Word::Tab}, {"cell", Word::Cell}, {"nestcell", Word::Cell},
            {"emdash", Word::EmDash}, {"endash", Word::EnDash},
            {"lquote", Word::LeftQuote}, {"rquote", Word::RightQuote},
            {"ldblquote", Word::LeftDoubleQuote}, {"rdblquote", Word::RightDoubleQuote},
            {"bullet", Word::BulletChar}, {"emspace", Word::EmSpace}, {"enspace", Word::EnSpace},
            {"plain", Word::Plain}, {"v", Word::Hidden}, {"b", Word::Bold}, {"i", Word::Italic},
            {"ulnone", Word::UnderlineNone}, {"strike", Word::StrikeOut},
            {"striked", Word::DoubleStrikeOut}, {"cf", Word::Colour}, {"f", Word::FontNumber},
            {"fs", Word::FontSize},
            {"pard", Word::Pard}, {"ql", Word::AlignLeft}, {"qc", Word::AlignCentre},
            {"qr", Word::AlignRight}, {"qj", Word::AlignJustify},
            {"li", Word::LeftIndent}, {"lin", Word::LeftIndent},
            {"ri", Word::RightIndent}, {"rin", Word::RightIndent}, {"fi", Word::FirstIndent},
            {"ls", Word::ListNumber}, {"ilvl", Word::ListLevelNumber},
            {"pnlvlblt", Word::BulletLevel}, {"pnlvlbody", Word::BodyLevel},
            {"pnlvlcont", Word::ContinueLevel}, {"pnindent", Word::BulletIndent},
            {"pnstart", Word::NumberStart}, {"pndec", Word::NumberDecimal},
            {"pnucrm", Word::NumberUpperRoman}, {"pnlcrm", Word::NumberLowerRoman},
            {"pnucltr", Word::NumberUpperLetter}, {"pnlcltr", Word::NumberLowerLetter},
        };
        // Every way Word has of underlining turns underline on.
        for (const char *u : {"ul", "uld", "uldb", "ulw", "ulth", "uldash", "uldashd", "uldashdd",
                              "ulwave", "ulhwave", "ululdbwave", "ulthd", "ulthdash", "ulldash",
                              "ulthldash", "ulthdashd", "ulthdashdd"})
            w.emplace(u, Word::Underline);
        // Parts of a file that are not its text: read past, never shown.
        for (const char *s : {"info", "stylesheet", "header", "headerl", "headerr", "headerf",
                              "footer", "footerl", "footerr", "footerf", "footnote", "annotation",
                              "pict", "object", "pntext", "listtext", "fldinst", "shp",
                              "nonshppict", "shppict", "ftnsep", "ftnsepc", "ftncn", "aftnsep",
                              "aftnsepc", "aftncn", "xe", "tc", "txe", "rxe", "template",
                              "filetbl", "revtbl", "rsidtbl", "author", "operator", "title",
                              "subject", "keywords", "comment", "doccomm", "themedata",
                              "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
                              "generator", "bkmkstart", "bkmkend", "pgdsctbl", "listpicture"})
            w.emplace(s, Word::SkippedDest);
        return w;
    }();
    // The name is not null-terminated, so the view is built from the pointer and the size.
    const auto found = words.find(std::string_view(name.data(), size_t(name.size())));
    return found == words.end() ? Word::Unknown : found->second;
}

// These words set the group's destination, and they do so even after \*, which otherwise turns a
// group to Skip.
bool isDestination(Word w)
{
    switch (w) {
    case Word::FontTable: case Word::ColourTable: case Word::ListTable:
    case Word::ListOverrideTable: case Word::BulletDest: case Word::Field:
    case Word::FieldResult: case Word::SkippedDest:
        return true;
    default:
        return false;
    }
}

// \b, \b1 turn on; \b0 turns off.
bool isOn(const RtfToken &token)
{
    // Example: \b and \b2 give true, \b0 gives false.
    return !token.hasParameter || token.parameter != 0;
}

// Used for one read. The builder opens its edit block when it is constructed, and read() closes it
// through finish().
class RtfReader
{
public:
    // Only a view of the input is kept, so the bytes must outlive the reader.
    RtfReader(QByteArrayView input, QTextDocument &doc) : m_input(input), m_builder(doc) {}

    RtfReadResult read();

private:
    void startGroup();
    void endGroup();
    void handleWord(const RtfToken &token);
    void handleSymbol(char symbol);
    void handleText(QByteArrayView text);
    void handleByte(char byte);

    void enterDestination(Word word);
    void documentWord(Word word, const RtfToken &token);
    void textWord(Word word, const RtfToken &token);
    void fontTableWord(Word word, const RtfToken &token);
    void colourTableWord(Word word, const RtfToken &token);
    void listTableWord(Word word, const RtfToken &token);
    void listOverrideWord(Word word, const RtfToken &token);
    void bulletWord(Word word, const RtfToken &token);

    void emitChar(char16_t c);
    void flushBytes();
    void syncCharFormat();
    void commitFont();
    void decodeFontName();
    void commitColour();
    int codePageOfFont(int number) const;
    QTextCharFormat charFormat(const RtfCharState &chars) const;
    RtfParagraph paragraph(const ParagraphState &state);
    std::optional<RtfListItem> wordListLevel(int listOverride, int level);
    RtfListItem oldStyleItem(const ParagraphState &state);

    GroupState &state() { return m_stack.back(); }

    QByteArrayView m_input;
    RtfDocumentBuilder m_builder;
    RtfCodePages m_codePages;
    std::vector<GroupState> m_stack;
    int m_hiddenDepth = 0;  // groups opened beyond MaxGroupDepth
    int m_skipCount = 0;    // fallback characters of a \u still to skip
    ParagraphState m_lastParagraph;

    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    bool m_fontPending = false;
    int m_fontNumber = 0;
    Font m_font;
    QByteArray m_fontName;

    std::vector<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;

    std::vector<WordList> m_lists;
    std::vector<ListOverride> m_overrides;
    std::map<std::pair<int, int>, std::optional<RtfListItem>> m_wordListLevels;
    // The sequence each level of a Word list (\ls) is numbering.
    std::map<std::pair<int, int>, int> m_wordSequences;
    int m_sequences = 0;
    std::optional<RtfListItem> m_previousOldStyle;  // the paragraph before, if an old-style item

    QByteArray m_bytes;     // text bytes not decoded yet
    QString m_decoded;
    bool m_charFormatSent = false;
    RtfCharState m_sentChars;
    QHash<RtfCharState, QTextCharFormat> m_charFormats;
};

// Feeds each token to its handler until the tokens run out or the outermost group closes, then
// formats the last paragraph and reports whether the document was complete.
RtfReadResult RtfReader::read()
{
    m_stack.reserve(64);
    RtfTokenizer tokenizer(m_input);
    bool closed = false;
    for (RtfToken token = tokenizer.next(); token.type != RtfToken::End; token = tokenizer.next()) {
        // Anything before the first '{' is ignored.
        if (m_stack.empty() && token.type != RtfToken::GroupStart)
            continue;
        // Plain text and \'xx bytes build up together, so a multi-byte character split across them
        // decodes as one. Any other token flushes the run first, with the font in effect before
        // that token, which may change it.
        if (token.type != RtfToken::Text && token.type != RtfToken::HexByte)
            flushBytes();
        // \* marks only the control word that follows it at once.
        if (!m_stack.empty() && token.type != RtfToken::ControlWord && token.type != RtfToken::ControlSymbol)
            state().starred = false;
        switch (token.type) {
        case RtfToken::GroupStart:
            startGroup();
            break;
        case RtfToken::GroupEnd:
            endGroup();
            break;
        case RtfToken::ControlWord:
            handleWord(token);
            break;
        case RtfToken::ControlSymbol:
            handleSymbol(token.symbol);
            break;
        case RtfToken::Text:
            handleText(token.text);
            break;
        case RtfToken::HexByte:
            handleByte(token.symbol);
            break;
        case RtfToken::End:
            break;
        }
        // The stack empties only when the brace matching the first '{' is read.
        if (m_stack.empty()) {
            closed = true; // whatever follows the document's last brace is not part of it
            break;
        }
    }
    flushBytes();
    // When the document closed, endGroup saved its last paragraph; otherwise the innermost open
    // group's paragraph state is used.
    m_builder.finish(paragraph(m_stack.empty() ? m_lastParagraph : state().paragraph));

    RtfReadResult result;
    // The input ended while at least one group was still open.
    if (!closed) {
        result.ok = false;
        result.error = QStringLiteral("Ce fichier RTF est incomplet : son texte a été lu, "
                                      "mais une partie de sa mise en forme a pu être perdue.");
    }
    return result;
}

void RtfReader::startGroup()
{
    m_skipCount = 0;
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return;
    }
    // Example: with 1000 states kept, the next '{' only increments m_hiddenDepth, and its '}'
    // decrements it without popping, so the braces still balance.
    if (int(m_stack.size()) >= MaxGroupDepth) {
        ++m_hiddenDepth;
        return;
    }
    // The copy inherits destination, formatting and paragraph, but not a \* read in the outer
    // group.
    GroupState inner = state();
    inner.starred = false;
    m_stack.push_back(inner);
}

// Closes a group, first consuming any groups counted beyond the depth limit.
void RtfReader::endGroup()
{
    m_skipCount = 0;
    if (m_hiddenDepth > 0) {
        --m_hiddenDepth;
        return;
    }
    const Destination leaving = state().destination;
    // Only the outermost group's paragraph is saved, for read() to use after the stack is empty.
    if (m_stack.size() == 1)
        m_lastParagraph = state().paragraph; // the document's last paragraph ends with it
    m_stack.pop_back();
    // A font entry with no closing ';' is kept when its group ends.
    if (leaving == Destination::FontTable)
        commitFont();
}

// Dispatches a control word. In a Skip group nothing is looked up at all.
void RtfReader::handleWord(const RtfToken &token)
{
    if (state().destination == Destination::Skip)
        return;
    const Word word = lookUp(token.text);
    if (word != Word::Unicode)
        m_skipCount = 0;
    const bool starred = state().starred;
    state().starred = false;

    if (isDestination(word)) {
        enterDestination(word);
        return;
    }
    // An unknown or non-destination word right after \* makes the whole group ignored.
    if (starred) {
        state().destination = Destination::Skip;
        return;
    }
    switch (word) {
    case Word::Ansi: case Word::Mac: case Word::Pc: case Word::Pca:
    case Word::AnsiCodePage: case Word::DefaultFont: case Word::UnicodeSkip:
        documentWord(word, token);
        return;
    default:
        break;
    }
    switch (state().destination) {
    case Destination::Text:              textWord(word, token); break;
    case Destination::FontTable:         fontTableWord(word, token); break;
    case Destination::ColourTable:       colourTableWord(word, token); break;
    case Destination::ListTable:         listTableWord(word, token); break;
    case Destination::ListOverrideTable: listOverrideWord(word, token); break;
    case Destination::Bullet:            bulletWord(word, token); break;
    case Destination::Skip:              break;
    }
}

// Marks the current group, the one the word appears in, as the given destination.
void RtfReader::enterDestination(Word word)
{
    GroupState &s = state();
    switch (word) {
    case Word::FontTable:         s.destination = Destination::FontTable; break;
    case Word::ColourTable:       s.destination = Destination::ColourTable; break;
    case Word::ListTable:         s.destination = Destination::ListTable; break;
    case Word::ListOverrideTable: s.destination = Destination::ListOverrideTable; break;
    case Word::BulletDest:
        // A \pn only describes a paragraph when met in text; anywhere else its group is skipped.
        if (s.destination == Destination::Text) {
            s.destination = Destination::Bullet;
            // Points at the group around this one; in the outermost group, size - 2 is negative
            // and the group itself is used.
            s.bulletOwner = qMax(0, int(m_stack.size()) - 2);
        } else {
            s.destination = Destination::Skip;
        }
        break;
    case Word::SkippedDest:       s.destination = Destination::Skip; break;
    // Field and field result keep the destination, so a field's result shows as text while
    // \fldinst is skipped.
    default:                      break; // a field and its result are text
    }
}

void RtfReader::documentWord(Word word, const RtfToken &token)
{
    switch (word) {
    case Word::Ansi:         m_documentCodePage = 1252; break;
    case Word::Mac:          m_documentCodePage = 10000; break;
    case Word::Pc:           m_documentCodePage = 437; break;
    case Word::Pca:          m_documentCodePage = 850; break;
    // Ignored without a positive parameter, keeping the code page chosen before.
    case Word::AnsiCodePage:
        if (token.hasParameter && token.parameter > 0)
            m_documentCodePage = token.parameter;
        break;
    case Word::DefaultFont:
        // \deff also sets the current group's font, and \plain returns to it.
        m_defaultFont = token.parameter;
        state().chars.font = m_defaultFont;
        break;
    case Word::UnicodeSkip:
        state().unicodeSkip = qBound(0, token.parameter, MaxUnicodeSkip);
        break;
    default:
        break;
    }
}

// Applies a control word met in document text to the current group's character and paragraph
// state, or inserts the character it stands for.
void RtfReader::textWord(Word word, const RtfToken &token)
{
    RtfCharState &chars = state().chars;
    ParagraphState &para = state().paragraph;
    const int value = token.parameter;
    switch (word) {
    case Word::Par:
        // Each \par converts the group's paragraph state here, which also advances list numbering.
        m_builder.endParagraph(paragraph(para));
        break;
    case Word::Break:
        // A section or page break ends the paragraph it falls in, but after
        // a \par (as AbiWord writes it) it makes no empty one.
        if (m_builder.paragraphHasText())
            m_builder.endParagraph(paragraph(para));
        break;
    case Word::Line:             emitChar(QChar::LineSeparator); break;
    case Word::Tab:
    case Word::Cell:             emitChar(u'\t'); break;
    case Word::EmDash:           emitChar(0x2014); break;
    case Word::EnDash:           emitChar(0x2013); break;
    case Word::LeftQuote:        emitChar(0x2018); break;
    case Word::RightQuote:       emitChar(0x2019); break;
    case Word::LeftDoubleQuote:  emitChar(0x201C); break;
    case Word::RightDoubleQuote: emitChar(0x201D); break;
    case Word::BulletChar:       emitChar(0x2022); break;
    case Word::EmSpace:          emitChar(0x2003); break;
    case Word::EnSpace:          emitChar(0x2002); break;
    case Word::Unicode: {
        // RTF writes the UTF-16 unit as a signed 16-bit number.
        const int unit = value < 0 ? value + 65536 : value;
        emitChar(unit >= 0 && unit <= 0xFFFF ? char16_t(unit) : char16_t(0xFFFD));
        m_skipCount = state().unicodeSkip;
        break;
    }
    // Resets characters and hidden text to their defaults but leaves the paragraph as it is.
    case Word::Plain:
        chars = RtfCharState{};
        chars.font = m_defaultFont;
        state().hidden = false;
        break;
    case Word::Hidden:          state().hidden = isOn(token); break;
    case Word::Bold:            chars.bold = isOn(token); break;
    case Word::Italic:          chars.italic = isOn(token); break;
    case Word::Underline:       chars.underline = isOn(token); break;
    case Word::UnderlineNone:   chars.underline = false; break;
    case Word::StrikeOut:
    case Word::DoubleStrikeOut: chars.strikeOut = isOn(token); break;
    // A negative index becomes 0, which charFormat never turns into a colour.
    case Word::Colour:          chars.colour = qMax(0, value); break;
    case Word::FontNumber:      chars.font = value; break;
    case Word::FontSize:
        // \fs with no number returns to 24 half-points, 12 points.
        chars.halfPoints = token.hasParameter ? qBound(2, value, MaxHalfPoints) : 24;
        break;
    case Word::Pard:            para = ParagraphState{}; break;
    case Word::AlignLeft:       para.alignment = Qt::AlignLeft; break;
    case Word::AlignCentre:     para.alignment = Qt::AlignHCenter; break;
    case Word::AlignRight:      para.alignment = Qt::AlignRight; break;
    case Word::AlignJustify:    para.alignment = Qt::AlignJustify; break;
    case Word::LeftIndent:      para.leftTwips = qBound(0, value, MaxIndentTwips); break;
    case Word::RightIndent:     para.rightTwips = qBound(0, value, MaxIndentTwips); break;
    case Word::FirstIndent:
        para.firstLineTwips = qBound(-MaxIndentTwips, value, MaxIndentTwips);
        break;
    // Neither is bounded here; wordListLevel rejects levels outside 0 to MaxListLevel.
    case Word::ListNumber:      para.listOverride = value; break;
    case Word::ListLevelNumber: para.listLevel = value; break;
    default:
        break; // what the editor cannot show is read past
    }
}

void RtfReader::fontTableWord(Word word, const RtfToken &token)
{
    switch (word) {
    case Word::FontNumber:
        commitFont();
        m_fontPending = true;
        m_fontNumber = token.parameter;
        m_font = Font{};
        m_fontName.clear();
        break;
    case Word::Unicode:
        if (m_fontPending) {
            // Bytes already read for the name are decoded first, so the characters stay in order.
            decodeFontName();
            const int unit = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
            m_font.name += unit >= 0 && unit <= 0xFFFF ? QChar(char16_t(unit)) : QChar(QChar::ReplacementCharacter);
            m_skipCount = state().unicodeSkip;
        }
        break;
    case Word::FontCharset:  m_font.charset = token.parameter; break;
    case Word::FontCodePage: m_font.codePage = token.parameter; break;
    default:                 break;
    }
}

// Each component is clamped to 0..255; the ';' that ends an entry is seen by handleText.
void RtfReader::colourTableWord(Word word, const RtfToken &token)
{
    const int value = qBound(0, token.parameter, 255);
    switch (word) {
    case Word::Red:   m_red = value; m_colourSet = true; break;
    case Word::Green: m_green = value; m_colourSet = true; break;
    case Word::Blue:  m_blue = value; m_colourSet = true; break;
    default:          break;
    }
}

// Each word applies to the most recent \list and \listlevel; before any exists it is ignored.
void RtfReader::listTableWord(Word word, const RtfToken &token)
{
    switch (word) {
    case Word::List:
        m_lists.emplace_back();
        break;
    case Word::ListLevel:
        if (!m_lists.empty())
            m_lists.back().levels.emplace_back();
        break;
    case Word::LevelFormat:
        if (!m_lists.empty() && !m_lists.back().levels.empty())
            m_lists.back().levels.back().numberFormat = token.parameter;
        break;
    case Word::LevelStart:
        if (!m_lists.empty() && !m_lists.back().levels.empty())
            m_lists.back().levels.back().start = token.parameter;
        break;
    case Word::ListId:
        // The id is read from token.identifier, the same field the override table uses, so the two
        // can be matched.
        if (!m_lists.empty())
            m_lists.back().id = token.identifier;
        break;
    default:
        break;
    }
}

// In the override table, \ls names an override rather than setting a paragraph's list.
void RtfReader::listOverrideWord(Word word, const RtfToken &token)
{
    switch (word) {
    case Word::ListOverrideWord:
        m_overrides.emplace_back();
        break;
    case Word::ListId:
        if (!m_overrides.empty())
            m_overrides.back().listId = token.identifier;
        break;
    case Word::ListNumber:
        if (!m_overrides.empty())
            m_overrides.back().number = token.parameter;
        break;
    default:
        break;
    }
}

// Writes into the paragraph of the group that owns the \pn group, so the description outlives its
// own braces.
void RtfReader::bulletWord(Word word, const RtfToken &token)
{
    const int owner = state().bulletOwner;
    // Guards against an owner index beyond the stack as it stands now.
    if (owner < 0 || owner >= int(m_stack.size()))
        return;
    ParagraphState &para = m_stack[size_t(owner)].paragraph;
    switch (word) {
    case Word::BulletLevel:
        para.oldStyleList = true;
        para.oldStyleBullet = true;
        break;
    case Word::BodyLevel:
        para.oldStyleList = true;
        para.oldStyleBullet = false;
        break;
    case Word::ContinueLevel:     para.oldStyleList = false; break; // text of an item, without number
    case Word::NumberStart:       para.oldStyleStart = token.parameter; break;
    case Word::NumberDecimal:     para.oldStyleNumbers = QTextListFormat::ListDecimal; break;
    case Word::NumberUpperRoman:  para.oldStyleNumbers = QTextListFormat::ListUpperRoman; break;
    case Word::NumberLowerRoman:  para.oldStyleNumbers = QTextListFormat::ListLowerRoman; break;
    case Word::NumberUpperLetter: para.oldStyleNumbers = QTextListFormat::ListUpperAlpha; break;
    case Word::NumberLowerLetter: para.oldStyleNumbers = QTextListFormat::ListLowerAlpha; break;
    case Word::BulletIndent: para.bulletIndentTwips = qBound(0, token.parameter, MaxIndentTwips); break;
    default:                 break;
    }
}

// Handles a control symbol: \* marks the next word, escaped braces and backslash become literal
// bytes, and a few symbols insert characters in text.
void RtfReader::handleSymbol(char symbol)
{
    GroupState &s = state();
    if (s.destination == Destination::Skip)
        return;
    if (symbol == '*') {
        s.starred = true;
        return;
    }
    s.starred = false;
    if (symbol == '\\' || symbol == '{' || symbol == '}') {
        handleByte(symbol);
        return;
    }
    m_skipCount = 0;
    if (s.destination != Destination::Text)
        return;
    switch (symbol) {
    case '~':  emitChar(0x00A0); break;
    case '_':  emitChar(0x2011); break;
    // A backslash before a line break ends the paragraph as \par does.
    case '\n': m_builder.endParagraph(paragraph(s.paragraph)); break;
    default:   break; // \- (optional hyphen) and the index marks show nothing
    }
}

// Routes a text run: document text is queued for decoding, font-table text builds font names, and
// colour-table text only delimits entries.
void RtfReader::handleText(QByteArrayView text)
{
    switch (state().destination) {
    case Destination::Text:
        if (m_skipCount > 0) {
            const qsizetype skipped = qMin<qsizetype>(m_skipCount, text.size());
            m_skipCount -= int(skipped);
            text = text.sliced(skipped);
        }
        if (!state().hidden)
            m_bytes += text;
        break;
    case Destination::FontTable:
        if (m_skipCount > 0) {
            const qsizetype skipped = qMin<qsizetype>(m_skipCount, text.size());
            m_skipCount -= int(skipped);
            text = text.sliced(skipped);
        }
        // ';' ends a font entry; bytes after it with no \f open are dropped.
        for (char c : text) {
            if (c == ';')
                commitFont();
            else if (m_fontPending)
                m_fontName += c;
        }
        break;
    case Destination::ColourTable:
        // Each ';' adds an entry, so a leading ';' makes entry 0 an invalid colour, the default.
        for (char c : text) {
            if (c == ';')
                commitColour();
        }
        break;
    default:
        break;
    }
}

void RtfReader::handleByte(char byte)
{
    switch (state().destination) {
    case Destination::Text:
        if (m_skipCount > 0)
            --m_skipCount;
        else if (!state().hidden)
            m_bytes += byte;
        break;
    case Destination::FontTable:
        if (m_skipCount > 0)
            --m_skipCount;
        else if (m_fontPending)
            m_fontName += byte;
        break;
    default:
        break;
    }
}

// Inserts one character in the current format unless the group's text is hidden.
void RtfReader::emitChar(char16_t c)
{
    if (state().hidden)
        return;
    // A change of format is sent first, so the builder inserts its earlier text in the earlier
    // format.
    syncCharFormat();
    const QChar ch(c);
    m_builder.addText(QStringView(&ch, 1));
}

// Decodes the queued bytes with the code page of the current font and appends them to the
// paragraph; read() calls it before any token that could change the font.
void RtfReader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    syncCharFormat();
    m_decoded.clear();
    m_codePages.decode(codePageOfFont(state().chars.font), m_bytes, m_decoded);
    m_bytes.clear();
    m_builder.addText(m_decoded);
}

// Hands the builder a new format only when the character state has changed, reusing one
// QTextCharFormat per distinct state.
void RtfReader::syncCharFormat()
{
    const RtfCharState &chars = state().chars;
    if (m_charFormatSent && chars == m_sentChars)
        return;
    auto format = m_charFormats.constFind(chars);
    if (format == m_charFormats.constEnd())
        format = m_charFormats.insert(chars, charFormat(chars));
    m_builder.setCharFormat(*format);
    m_sentChars = chars;
    m_charFormatSent = true;
}

// Stores the pending font under its number, once; later calls do nothing until a new \f.
void RtfReader::commitFont()
{
    if (!m_fontPending)
        return;
    m_fontPending = false;
    decodeFontName();
    Font font = m_font;
    font.name = font.name.trimmed();
    m_fonts.insert(m_fontNumber, font);
    // A font's name may be re-read after text already used the number.
    m_charFormatSent = false;
    m_charFormats.clear();
}

void RtfReader::decodeFontName()
{
    // An explicit \cpg wins; otherwise the charset maps to a code page, falling back to the
    // document's.
    const int codePage = m_font.codePage > 0
        ? m_font.codePage
        : RtfCodePages::codePageForCharset(m_font.charset, m_documentCodePage);
    m_codePages.decode(codePage, m_fontName, m_font.name);
    m_fontName.clear();
}

// Adds one colour-table entry; with no component given, the entry is an invalid QColor that
// charFormat does not apply.
void RtfReader::commitColour()
{
    m_colours.push_back(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colourSet = false;
    // Cached formats may hold an index that now has a colour, so they are rebuilt.
    m_charFormats.clear();
}

// A font number absent from the table decodes with the document's code page.
int RtfReader::codePageOfFont(int number) const
{
    const auto found = m_fonts.constFind(number);
    if (found == m_fonts.constEnd())
        return m_documentCodePage;
    if (found->codePage > 0)
        return found->codePage;
    return RtfCodePages::codePageForCharset(found->charset, m_documentCodePage);
}

// Builds the format for a character state from the font and colour tables as they stand now.
QTextCharFormat RtfReader::charFormat(const RtfCharState &chars) const
{
    QTextCharFormat format;
    const auto font = m_fonts.constFind(chars.font);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies({font->name});
    // Example: 24 half-points give 12.0 points.
    format.setFontPointSize(chars.halfPoints / 2.0);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strikeOut);
    // Index 0 and indexes past the table or on an invalid entry leave the foreground unset.
    if (chars.colour > 0 && size_t(chars.colour) < m_colours.size() && m_colours[size_t(chars.colour)].isValid())
        format.setForeground(QBrush(m_colours[size_t(chars.colour)]));
    return format;
}

// Not const: every call is one paragraph end and advances the numbering sequences, so it must run
// once per paragraph.
RtfParagraph RtfReader::paragraph(const ParagraphState &state)
{
    RtfParagraph p;
    p.alignment = state.alignment;
    p.leftTwips = state.leftTwips;
    p.rightTwips = state.rightTwips;
    p.firstLineTwips = state.firstLineTwips;
    // A Word list (\ls) wins over the old-style group written beside it.
    std::optional<RtfListItem> item;
    if (state.listOverride != 0)
        item = wordListLevel(state.listOverride, state.listLevel);
    if (item) {
        // Each level of a list numbers on across other paragraphs, and
        // starts again after an item of a level above it.
        const auto key = std::make_pair(state.listOverride, item->level);
        auto sequence = m_wordSequences.find(key);
        if (sequence == m_wordSequences.end())
            sequence = m_wordSequences.emplace(key, ++m_sequences).first;
        item->sequence = sequence->second;
        m_wordSequences.erase(std::next(sequence),
                              m_wordSequences.upper_bound(std::make_pair(state.listOverride, MaxListLevel)));
        m_previousOldStyle.reset();
    } else if (state.oldStyleList) {
        // Old-style items number on while they follow each other.
        item = oldStyleItem(state);
        // A different style, or a paragraph outside any list in between, which resets
        // m_previousOldStyle, starts a new sequence.
        if (m_previousOldStyle && m_previousOldStyle->style == item->style)
            item->sequence = m_previousOldStyle->sequence;
        else
            item->sequence = ++m_sequences;
        m_previousOldStyle = item;
    } else {
        m_previousOldStyle.reset();
    }
    p.inList = item.has_value();
    if (item)
        p.list = *item;
    // Example: no \pnindent and \fi-360 give a bullet indent of 360 twips.
    if (state.bulletIndentTwips > 0)
        p.bulletIndentTwips = state.bulletIndentTwips;
    else if (state.firstLineTwips < 0)
        p.bulletIndentTwips = -state.firstLineTwips;
    else
        p.bulletIndentTwips = DefaultBulletIndentTwips;
    return p;
}

// Old-style items are all at level 0; the caller gives the sequence.
RtfListItem RtfReader::oldStyleItem(const ParagraphState &state)
{
    RtfListItem item;
    item.style = state.oldStyleBullet ? QTextListFormat::ListDisc : state.oldStyleNumbers;
    item.start = state.oldStyleStart;
    return item;
}

// The number format (\levelnfc) of a Word list level as Qt shows it; none
// for a level without number.
std::optional<QTextListFormat::Style> listStyle(int numberFormat)
{
    // Only these values change the style; any other number is shown as decimal.
    switch (numberFormat) {
    case 23:  return QTextListFormat::ListDisc;
    case 1:   return QTextListFormat::ListUpperRoman;
    case 2:   return QTextListFormat::ListLowerRoman;
    case 3:   return QTextListFormat::ListUpperAlpha;
    case 4:   return QTextListFormat::ListLowerAlpha;
    case 255: return std::nullopt;
    default:  return QTextListFormat::ListDecimal; // and the kinds of numbers Qt cannot show
    }
}

// Finds the number format and start of a level of the list an override names. Misses are cached
// too, so a paragraph outside any known list costs one lookup per key.
std::optional<RtfListItem> RtfReader::wordListLevel(int listOverride, int level)
{
    const auto key = std::make_pair(listOverride, level);
    const auto cached = m_wordListLevels.find(key);
    if (cached != m_wordListLevels.end())
        return cached->second;

    const WordListLevel *found = nullptr;
    // Only the first override with that number is used, whether or not its list has the level.
    for (const ListOverride &o : m_overrides) {
        if (o.number != listOverride)
            continue;
        for (const WordList &list : m_lists) {
            // A level beyond MaxListLevel or beyond the levels the list gives finds nothing, and
            // the paragraph is read as not being in a list.
            if (list.id == o.listId && level >= 0 && level <= MaxListLevel && size_t(level) < list.levels.size()) {
                found = &list.levels[size_t(level)];
                break;
            }
        }
        break;
    }
    const std::optional<QTextListFormat::Style> style = found ? listStyle(found->numberFormat) : std::nullopt;
    std::optional<RtfListItem> item;
    if (style) {
        RtfListItem i;
        i.level = level;
        i.style = *style;
        i.start = found->start;
        item = i;
    }
    m_wordListLevels.emplace(key, item);
    return item;
}

// Skips leading spaces, tabs and line breaks, then requires the "{\rtf" opening.
bool looksLikeRtf(const QByteArray &rtf)
{
    qsizetype start = 0;
    while (start < rtf.size() && (rtf[start] == ' ' || rtf[start] == '\t' || rtf[start] == '\r' || rtf[start] == '\n'))
        ++start;
    return QByteArrayView(rtf).sliced(start).startsWith("{\\rtf");
}

} // namespace

// Empties the document and fills it from rtf, with undo off so that the insertions leave no
// history; the previous undo setting is restored whichever way the read ends.
RtfReadResult readRtf(const QByteArray &rtf, QTextDocument &doc)
{
    const bool undoRedo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false); // also forgets the previous document's history
    doc.clear();

    RtfReadResult result;
    if (!looksLikeRtf(rtf)) {
        result.ok = false;
        result.error = QStringLiteral("Ce fichier n'est pas un texte RTF.");
    } else {
        RtfReader reader(rtf, doc);
        result = reader.read();
        // Cut short before its first word: there is no text to speak of.
        if (!result.ok && doc.isEmpty())
            result.error = QStringLiteral("Ce fichier RTF est incomplet : aucun texte n'a pu y être lu.");
    }
    doc.setUndoRedoEnabled(undoRedo);
    return result;
}

// Returns the file's bytes, or an empty array with a message when the file is missing, unreadable
// or above maxStoryFileBytes.
StoryFileBytes readStoryFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, QStringLiteral("le fichier n'existe plus")};
    QFile fichier(path);
    if (!info.isFile() || !fichier.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("le fichier ne peut pas être ouvert")};
    constexpr qint64 mo = qint64(1024) * 1024;
    // Sizes are rounded up to whole mebibytes: 1,572,864 bytes gives (1,572,864 + 1,048,575) /
    // 1,048,576 = 2.
    const auto tropGros = [](qint64 octets) {
        return QStringLiteral("le fichier est trop gros (%1 Mo, pour %2 Mo au plus)")
                .arg((octets + mo - 1) / mo)
                .arg(maxStoryFileBytes / mo);
    };
    if (info.size() > maxStoryFileBytes)
        return {{}, tropGros(info.size())};
    // One byte more than the bound tells a file that grew since.
    StoryFileBytes lu{fichier.read(maxStoryFileBytes + 1), {}};
    if (lu.bytes.size() > maxStoryFileBytes)
        return {{}, tropGros(lu.bytes.size())};
    // Checked after the read, so a read that failed midway is not returned as a whole file.
    if (fichier.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("le fichier n'a pas pu être lu en entier")};
    return lu;
}
