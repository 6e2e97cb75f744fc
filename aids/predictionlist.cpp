#include "predictionlist.h"

#include "speechengine.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace {

constexpr int maxWords = 5;
// The letters of the pupil's story that the list learns words from, before
// the caret: some ten pages, learnt in about 5 ms when typing pauses (100,000
// would hold the window some 25 ms, more than a frame).
constexpr int learntCharacters = 30000;

// The pupil hid the lists until the program ends.
bool hiddenForSession = false;

bool isWordCharacter(QChar c)
{
    return c.isLetter() || c == u'-';
}

// What the list needs of a box, QTextEdit and QPlainTextEdit alike.
template<typename F>
auto withEdit(QAbstractScrollArea *box, F f)
{
    if (auto *edit = qobject_cast<QTextEdit *>(box))
        return f(edit);
    return f(static_cast<QPlainTextEdit *>(box));
}

QTextDocument *documentOf(QAbstractScrollArea *box)
{
    return withEdit(box, [](auto *edit) { return edit->document(); });
}

// The text between two positions, paragraphs parted by a line end.
QString textBetween(QTextDocument *document, int from, int to)
{
    QTextCursor range(document);
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    return range.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// Alt+1…Alt+5, with the digits of a French keyboard's top row too.
int altDigit(const QKeyEvent *key)
{
    if (key->modifiers() != Qt::AltModifier)
        return -1;
    static const QList<int> digits = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5};
    static const QList<int> azerty = {Qt::Key_Ampersand, Qt::Key_Eacute, Qt::Key_QuoteDbl, Qt::Key_Apostrophe,
                                      Qt::Key_ParenLeft};
    const qsizetype at = digits.indexOf(key->key());
    return int(at >= 0 ? at : azerty.indexOf(key->key()));
}

} // namespace

PredictionList *PredictionList::attach(QAbstractScrollArea *box)
{
    return new PredictionList(box);
}

PredictionList::PredictionList(QAbstractScrollArea *box) : QFrame(box->viewport()), m_box(box)
{
    setObjectName(QStringLiteral("motsProposes"));
    setAccessibleName(QStringLiteral("Mots proposés"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xf8, 0xdc));
    colours.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    setPalette(colours);
    QFont small = font();
    small.setPointSize(10);
    setFont(small);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    for (int i = 0; i < maxWords; ++i) {
        auto *button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QToolButton::clicked, this, [this, i] { take(i); });
        connect(button, &QToolButton::customContextMenuRequested, this, [this, i] { hear(i); });
        row->addWidget(button);
        m_buttons.append(button);
    }
    auto *cacher = new QToolButton(this);
    cacher->setObjectName(QStringLiteral("cacherMotsProposes"));
    cacher->setText(QStringLiteral("×"));
    cacher->setAutoRaise(true);
    cacher->setFocusPolicy(Qt::NoFocus);
    cacher->setToolTip(QStringLiteral("Ne plus proposer de mots jusqu'à la fin de la séance"));
    cacher->setAccessibleName(cacher->toolTip());
    connect(cacher, &QToolButton::clicked, this, [this] {
        hiddenForSession = true;
        showWords({});
    });
    row->addWidget(cacher);
    hide();

    // Once the events of a keystroke are over, not at each of them.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &PredictionList::refresh);
    // The pupil's words are learnt again when typing pauses.
    m_learn.setSingleShot(true);
    m_learn.setInterval(1000);
    connect(&m_learn, &QTimer::timeout, this, &PredictionList::learnStory);

    const auto later = [this] { m_refresh.start(); };
    withEdit(box, [&](auto *edit) {
        using Edit = std::remove_pointer_t<decltype(edit)>;
        connect(edit, &Edit::cursorPositionChanged, this, later);
        connect(edit, &Edit::textChanged, this, [this, later] {
            later();
            m_learn.start();
        });
        return 0;
    });
    connect(box->verticalScrollBar(), &QScrollBar::valueChanged, this, later);
    box->installEventFilter(this);
}

QTextCursor PredictionList::cursor() const
{
    return withEdit(m_box, [](auto *edit) { return edit->textCursor(); });
}

int PredictionList::wordStart(int position) const
{
    QTextDocument *document = documentOf(m_box);
    int start = position;
    while (start > 0 && isWordCharacter(document->characterAt(start - 1)))
        --start;
    return start;
}

// The words for the caret's place: shown while the pupil types a word, or
// after a word and a space; hidden in the middle of a word, over a
// selection, or when the box has not the focus.
void PredictionList::refresh()
{
    const QTextCursor caret = cursor();
    QTextDocument *document = documentOf(m_box);
    const int position = caret.position();
    const int start = wordStart(position);
    const bool inWord = isWordCharacter(document->characterAt(position));
    if (hiddenForSession || !m_box->hasFocus() || caret.hasSelection() || inWord || m_box->property("readOnly").toBool()) {
        showWords({});
        return;
    }
    const QString prefix = textBetween(document, start, position);
    const QString before = textBetween(document, std::max(0, start - 300), start);
    const bool afterWord = prefix.isEmpty() && before.endsWith(u' ') && !before.trimmed().isEmpty();
    if (prefix.isEmpty() && !afterWord) {
        showWords({});
        return;
    }
    if (!m_prediction) {
        m_prediction = std::make_unique<WordPrediction>();
        learnStory();
    }
    if (m_templateRevision != predictionTemplateRevision()) {
        m_templateRevision = predictionTemplateRevision();
        m_prediction->setTemplate(predictionTemplate());
    }
    showWords(m_prediction->predict(before, prefix, maxWords));
}

// The story before the word under way: its words and pairs.
void PredictionList::learnStory()
{
    if (!m_prediction)
        return;
    const int start = wordStart(cursor().position());
    m_prediction->setStoryText(textBetween(documentOf(m_box), std::max(0, start - learntCharacters), start));
}

void PredictionList::showWords(const QStringList &words)
{
    if (words != m_words)
        m_heard = -1;
    m_words = words;
    for (int i = 0; i < maxWords; ++i) {
        QToolButton *button = m_buttons[i];
        button->setVisible(i < words.size());
        if (i >= words.size())
            continue;
        button->setText(words[i]);
        button->setToolTip(QStringLiteral("Écrire « %1 » : clic ou Alt+%2 (F9 : le mot écouté)\n"
                                          "L'écouter : clic droit ou F12")
                                   .arg(words[i])
                                   .arg(i + 1));
        button->setAccessibleName(words[i]);
        button->setDown(i == m_heard);
    }
    if (words.isEmpty()) {
        hide();
        return;
    }
    adjustSize();
    place();
    show();
    raise();
}

// Below the caret's line, or above it when there is no room below; where
// the word typed begins, kept inside the box.
void PredictionList::place()
{
    const QRect line = withEdit(m_box, [](auto *edit) { return edit->cursorRect(); });
    const QWidget *viewport = m_box->viewport();
    const QSize size = sizeHint();
    const int below = line.bottom() + 2;
    const int above = line.top() - 1 - size.height();
    int y = below;
    if (below + size.height() > viewport->height())
        y = above >= 0 || viewport->height() - line.bottom() < line.top() ? std::max(0, above) : below;
    const int x = std::clamp(line.left() - 4, 0, std::max(0, viewport->width() - size.width()));
    setGeometry(QRect(QPoint(x, y), size));
}

void PredictionList::take(int index)
{
    if (index < 0 || index >= m_words.size())
        return;
    QTextDocument *document = documentOf(m_box);
    QTextCursor edit = cursor();
    const int position = edit.position();
    const int start = wordStart(position);
    const QChar next = document->characterAt(position);
    const bool spaceFollows = next.isSpace() && next != QChar::ParagraphSeparator && next != u'\n';
    const bool punctuationFollows = QStringView(u",.!?:;…)").contains(next);
    const QString word = m_words[index] + (spaceFollows || punctuationFollows ? QString() : QStringLiteral(" "));
    // One step for Ctrl+Z: the letters typed out, the word in.
    edit.beginEditBlock();
    edit.setPosition(start);
    edit.setPosition(position, QTextCursor::KeepAnchor);
    edit.insertText(word);
    edit.endEditBlock();
    if (spaceFollows)
        edit.movePosition(QTextCursor::NextCharacter);
    withEdit(m_box, [&](auto *box) {
        box->setTextCursor(edit);
        return 0;
    });
    refresh();
}

// The program's voice says the word; a word asked before the voice is
// ready is said once it is.
void PredictionList::hear(int index)
{
    if (index < 0 || index >= m_words.size())
        return;
    m_heard = index;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setDown(i == m_heard);
    // The voice is asked for at the first word heard, not with the box.
    SpeechEngine &voice = speechEngine();
    if (m_voice != &voice) {
        m_voice = &voice;
        // The connection goes with the engine: engine lives while it runs.
        connect(&voice, &SpeechEngine::statusChanged, this, [this, engine = &voice] {
            if (!m_waitingToSay.isEmpty() && engine->status() == SpeechEngine::Status::Ready)
                engine->say(std::exchange(m_waitingToSay, QString()));
        });
    }
    switch (voice.status()) {
    case SpeechEngine::Status::Ready:
        voice.stop();
        voice.say(m_words[index]);
        break;
    case SpeechEngine::Status::NotStarted:
        m_waitingToSay = m_words[index];
        voice.start();
        break;
    case SpeechEngine::Status::Starting:
        m_waitingToSay = m_words[index];
        break;
    case SpeechEngine::Status::Unavailable:
        break;
    }
}

bool PredictionList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // The words for where the caret is now, not for a key before.
        if (m_refresh.isActive()) {
            m_refresh.stop();
            refresh();
        }
        if (!isVisible())
            break;
        const int digit = altDigit(key);
        const bool ours = (digit >= 0 && digit < m_words.size())
                          || (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_F9 || key->key() == Qt::Key_F12));
        if (!ours)
            break;
        // The window's shortcuts let these keys through to the box.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (digit >= 0)
            take(digit);
        else if (key->key() == Qt::Key_F9)
            take(m_heard >= 0 ? m_heard : 0);
        else
            hear((m_heard + 1) % int(m_words.size()));
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Resize:
        m_refresh.start();
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}
