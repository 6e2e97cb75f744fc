#include "aidshighlighter.h"

#include "markprovider.h"
#include "syllablecolours.h"

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A paragraph's name for the aids, kept by Qt with the paragraph, and how
// far its marks are checked.
class ParagraphName final : public QTextBlockUserData
{
public:
    explicit ParagraphName(quint64 name) : value(name) {}
    const quint64 value;
    quint64 round = 0; // the whole check its marks come from
    quint64 asked = 0; // the whole check in which every aid was asked for more
};

// Names are never reused, so that a late answer cannot land on another
// paragraph. Only the user-interface thread marks paragraphs.
quint64 nextParagraphName = 0;

ParagraphName *nameOf(QTextBlock &block)
{
    auto *name = static_cast<ParagraphName *>(block.userData());
    if (!name) {
        name = new ParagraphName(++nextParagraphName);
        block.setUserData(name);
    }
    return name;
}

// Changed paragraphs closer than this are laid out again together, in runs
// of about longRunChars at most.
constexpr int nearChars = 4096;
constexpr int longRunChars = 2000;

} // namespace

// Paragraphs with new waves, for Qt to lay out again: told once per run of
// neighbours, since each telling walks the layout of the story.
struct AidsHighlighter::DirtyRuns {
    QTextDocument *document;
    double &layoutMsPerChar; // learnt from each telling
    int from = -1;
    int to = -1;
    qsizetype pending = 0; // characters of the run not yet told

    void add(const QTextBlock &block)
    {
        if (from >= 0 && block.position() - to > nearChars)
            flush();
        from = from < 0 ? block.position() : from;
        to = block.position() + block.length();
        pending += block.length();
        if (pending > longRunChars)
            flush();
    }
    void flush()
    {
        if (from < 0)
            return;
        QElapsedTimer layout;
        layout.start();
        document->markContentsDirty(from, to - from);
        layoutMsPerChar = double(layout.nsecsElapsed()) / 1e6 / double(std::max<qsizetype>(1, pending));
        from = -1;
        pending = 0;
    }
    // What laying out the run so far will cost, in milliseconds.
    double cost() const { return double(pending) * layoutMsPerChar; }
};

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
    m_answers.setSingleShot(true);
    m_answers.setInterval(answersMs);
    connect(&m_answers, &QTimer::timeout, this, [this] { m_slices.start(0); });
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
    ++m_round;
    m_next = m_next < 0 ? block : std::min(m_next, block);
    m_slices.start(0);
}

void AidsHighlighter::setInView(int first, int last)
{
    m_viewFirst = first;
    m_viewLast = last;
    if (viewDue())
        m_slices.start(0);
}

// Whether a paragraph in view waits for its marks, or for the aids to be
// asked about it.
bool AidsHighlighter::viewDue() const
{
    for (QTextBlock block = document()->findBlockByNumber(m_viewFirst);
         block.isValid() && block.blockNumber() <= m_viewLast; block = block.next()) {
        const auto *name = static_cast<const ParagraphName *>(block.userData());
        if (!name || name->round != m_round || name->asked != m_round)
            return true;
    }
    return false;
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
    // Qt is told once for a run of them: told paragraph by paragraph, as its
    // highlighter does, Qt walks the rest of the story after each one.
    DirtyRuns dirty{document(), m_layoutMsPerChar};
    const auto timeLeft = [&] { return double(clock.elapsed()) + dirty.cost() < sliceMs; };
    // What the pupil sees first, then the answers that came, then the rest.
    for (QTextBlock block = document()->findBlockByNumber(m_viewFirst);
         block.isValid() && block.blockNumber() <= m_viewLast && timeLeft(); block = block.next())
        markSlice(block, true, dirty);
    if (timeLeft())
        markAnswers(dirty, clock);
    QTextBlock block = m_next >= 0 ? document()->findBlockByNumber(m_next) : QTextBlock();
    while (block.isValid() && timeLeft()) {
        markSlice(block, false, dirty);
        block = block.next();
    }
    m_next = block.isValid() ? block.blockNumber() : -1;
    dirty.flush();
    if (viewDue() || m_answerScan >= 0 || (!m_answered.isEmpty() && !m_answers.isActive()))
        m_slices.start(0);
    else if (m_next >= 0)
        m_slices.start(int(std::max<qint64>(1, restPerSlice * clock.elapsed())));
}

// Marks a paragraph unless this whole check has (ask: and asked the aids for
// more about it); new waves go to dirty.
void AidsHighlighter::markSlice(QTextBlock &block, bool ask, DirtyRuns &dirty)
{
    const ParagraphName *name = nameOf(block);
    if (name->round == m_round && (!ask || name->asked == m_round))
        return;
    if (!block.layout()->preeditAreaText().isEmpty()) {
        rehighlightBlock(block); // keeps what the input method shows
    } else if (const QList<QTextLayout::FormatRange> waves = newWaves(block, ask); waves != block.layout()->formats()) {
        block.layout()->setFormats(waves);
        dirty.add(block);
    }
}

// Late answers, gathered: one walk over the story marks every paragraph
// that still holds a text answered, in slices like the rest.
void AidsHighlighter::markAnswers(DirtyRuns &dirty, const QElapsedTimer &clock)
{
    if (m_answerScan < 0) {
        if (m_answered.isEmpty() || m_answers.isActive())
            return;
        m_answering = std::exchange(m_answered, {});
        m_answeringSizes.clear();
        for (const QString &text : std::as_const(m_answering))
            m_answeringSizes.insert(text.size());
        m_answerScan = 0;
    }
    QTextBlock block = document()->findBlockByNumber(m_answerScan);
    while (block.isValid() && double(clock.elapsed()) + dirty.cost() < sliceMs) {
        if (m_answeringSizes.contains(block.length() - 1) && m_answering.contains(block.text())) {
            if (!block.layout()->preeditAreaText().isEmpty()) {
                rehighlightBlock(block);
            } else if (const QList<QTextLayout::FormatRange> waves = newWaves(block, false);
                       waves != block.layout()->formats()) {
                block.layout()->setFormats(waves);
                dirty.add(block);
            }
        }
        block = block.next();
    }
    m_answerScan = block.isValid() ? block.blockNumber() : -1;
    if (m_answerScan < 0)
        m_answering.clear();
}

// A late answer (grammar): marked with the others that come meanwhile.
void AidsHighlighter::recheckText(const QString &paragraph)
{
    m_answered.insert(paragraph);
    if (!m_answers.isActive())
        m_answers.start();
}

// Qt's highlighter gives the paragraph's text, which is the block's own.
void AidsHighlighter::highlightBlock(const QString &)
{
    if (m_bulk)
        return;
    QTextBlock block = currentBlock();
    for (const QTextLayout::FormatRange &wave : newWaves(block, true))
        setFormat(wave.start, wave.length, wave.format);
}

QList<QTextLayout::FormatRange> AidsHighlighter::wavesOf(const QTextBlock &block, const QString &text,
                                                         quint64 name, bool ask)
{
    const qsizetype caret = ask && m_caret ? m_caret() - block.position() : -1;
    QList<QTextLayout::FormatRange> waves;
    // Grammar first: spelling's marks go over it where they meet.
    for (const MarkKind kind : {MarkKind::Grammar, MarkKind::Spelling}) {
        const QTextCharFormat &format = kind == MarkKind::Spelling ? m_spelling : m_grammar;
        for (MarkProvider *provider : std::as_const(m_providers)) {
            if (provider->kind() != kind)
                continue;
            for (const Mark &mark : ask ? provider->marks(text, caret, name) : provider->knownMarks(text, name))
                waves.append({int(mark.start), int(mark.length), format});
        }
    }
    return waves;
}

// The waves a paragraph should carry, as Qt's highlighter would leave them
// in its layout: runs of one colour, spelling's over grammar's.
QList<QTextLayout::FormatRange> AidsHighlighter::newWaves(QTextBlock &block, bool ask)
{
    ParagraphName *name = nameOf(block);
    name->round = m_round;
    if (ask)
        name->asked = m_round;
    QList<QRgb> colours(block.length(), 0);
    for (const QTextLayout::FormatRange &wave : wavesOf(block, block.text(), name->value, ask))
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
