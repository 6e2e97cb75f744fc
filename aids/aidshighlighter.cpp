#include "aidshighlighter.h"

#include "markprovider.h"
#include "syllablecolours.h"

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A paragraph's name for the aids, kept by Qt with the paragraph.
class ParagraphName final : public QTextBlockUserData
{
public:
    explicit ParagraphName(quint64 name) : value(name) {}
    const quint64 value;
};

// Names are never reused, so that a late answer cannot land on another
// paragraph. Only the user-interface thread marks paragraphs.
quint64 nextParagraphName = 0;

} // namespace

AidsHighlighter::AidsHighlighter(QTextDocument *document, QList<MarkProvider *> providers, std::function<int()> caret)
    : QSyntaxHighlighter(static_cast<QObject *>(nullptr))
    , m_providers(std::move(providers))
    , m_caret(std::move(caret))
{
    setParent(document);
    m_spelling.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    m_spelling.setUnderlineColor(Qt::red);
    m_grammar.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    m_grammar.setUnderlineColor(Qt::blue);
    // Before Qt's own handler, which marks the changed paragraphs at once.
    connect(document, &QTextDocument::contentsChange, this, &AidsHighlighter::contentsChanged);
    setDocument(document);

    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &AidsHighlighter::nextSlice);
    for (MarkProvider *provider : std::as_const(m_providers)) {
        connect(provider, &MarkProvider::changed, this, &AidsHighlighter::recheckAll);
        connect(provider, &MarkProvider::paragraphChecked, this, &AidsHighlighter::recheckText);
    }
    connect(&SyllableColours::instance(), &SyllableColours::shownChanged, this, &AidsHighlighter::recheckAll);
}

// Qt's highlighter takes its marks off the document as it goes, which the
// document announces: not to this part of it, already gone by then.
AidsHighlighter::~AidsHighlighter()
{
    if (QTextDocument *text = document())
        disconnect(text, nullptr, this, nullptr);
}

void AidsHighlighter::recheckAll()
{
    recheckFrom(0);
}

void AidsHighlighter::recheckFrom(int block)
{
    m_next = m_next < 0 ? block : std::min(m_next, block);
    m_slices.start();
}

void AidsHighlighter::contentsChanged(int from, int, int added)
{
    if (added <= bulkChars)
        return;
    m_bulk = true;
    recheckFrom(document()->findBlock(from).blockNumber());
}

void AidsHighlighter::nextSlice()
{
    m_bulk = false;
    // New marks are not a change of the text: the document keeps quiet, so
    // that its box does not report one (the editor would count it as the
    // pupil's). Its layout still repaints.
    const QSignalBlocker quiet(document());
    QElapsedTimer clock;
    clock.start();
    // The slice's new waves go straight into the paragraphs' layouts, and
    // Qt is told once for them all: told paragraph by paragraph, as its
    // highlighter does, Qt walks the rest of the story after each one.
    int from = -1;
    int to = -1;
    qsizetype changed = 0;
    QTextBlock block = document()->findBlockByNumber(m_next);
    while (block.isValid() && clock.elapsed() + double(changed) * m_layoutMsPerChar < sliceMs) {
        if (!block.layout()->preeditAreaText().isEmpty()) {
            rehighlightBlock(block); // keeps what the input method shows
        } else if (const QList<QTextLayout::FormatRange> waves = newWaves(block); waves != block.layout()->formats()) {
            block.layout()->setFormats(waves);
            from = from < 0 ? block.position() : from;
            to = block.position() + block.length();
            changed += block.length();
        }
        block = block.next();
    }
    if (from >= 0) {
        QElapsedTimer layout;
        layout.start();
        document()->markContentsDirty(from, to - from);
        // What laying out costs here, for the size of the next slice.
        m_layoutMsPerChar = double(layout.nsecsElapsed()) / 1e6 / double(changed);
    }
    m_next = block.isValid() ? block.blockNumber() : -1;
    if (m_next >= 0)
        m_slices.start();
}

// A late answer (grammar): the paragraphs that still hold that text.
void AidsHighlighter::recheckText(const QString &paragraph)
{
    const QSignalBlocker quiet(document());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.length() - 1 == paragraph.size() && block.text() == paragraph)
            rehighlightBlock(block);
    }
}


// Qt's highlighter gives the paragraph's text, which is the block's own.
void AidsHighlighter::highlightBlock(const QString &)
{
    if (m_bulk)
        return;
    QTextBlock block = currentBlock();
    for (const QTextLayout::FormatRange &wave : newWaves(block))
        setFormat(wave.start, wave.length, wave.format);
}

QList<QTextLayout::FormatRange> AidsHighlighter::wavesOf(const QTextBlock &block, const QString &text,
                                                         quint64 name)
{
    const qsizetype caret = m_caret ? m_caret() - block.position() : -1;
    QList<QTextLayout::FormatRange> waves;
    // Grammar first: spelling's marks go over it where they meet.
    for (const MarkKind kind : {MarkKind::Grammar, MarkKind::Spelling}) {
        const QTextCharFormat &format = kind == MarkKind::Spelling ? m_spelling : m_grammar;
        for (MarkProvider *provider : std::as_const(m_providers)) {
            if (provider->kind() != kind)
                continue;
            for (const Mark &mark : provider->marks(text, caret, name))
                waves.append({int(mark.start), int(mark.length), format});
        }
    }
    return waves;
}

// The waves a paragraph should carry, as Qt's highlighter would leave them
// in its layout: runs of one colour, spelling's over grammar's.
QList<QTextLayout::FormatRange> AidsHighlighter::newWaves(QTextBlock &block)
{
    auto *name = static_cast<ParagraphName *>(block.userData());
    if (!name) {
        name = new ParagraphName(++nextParagraphName);
        block.setUserData(name);
    }
    QList<QRgb> colours(block.length(), 0);
    for (const QTextLayout::FormatRange &wave : wavesOf(block, block.text(), name->value))
        std::fill_n(colours.begin() + wave.start, std::min<qsizetype>(wave.length, colours.size() - wave.start),
                    wave.format.underlineColor().rgb());
    QList<QTextLayout::FormatRange> waves;
    for (int i = 0; i < colours.size();) {
        int end = i + 1;
        while (end < colours.size() && colours[end] == colours[i])
            ++end;
        if (colours[i] != 0)
            waves.append({i, end - i, colours[i] == m_spelling.underlineColor().rgb() ? m_spelling : m_grammar});
        i = end;
    }
    return SyllableColours::instance().over(block.text(), waves);
}
