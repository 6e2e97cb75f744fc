#include "wordecho.h"

#include "sentences.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Switched by the pupil for the whole session, in every box.
bool echoOn = false;

bool inWord(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'\'' || c == u'\u2019';
}

bool endsSentence(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026';
}

QTextDocument *documentOf(QAbstractScrollArea *box)
{
    if (auto *edit = qobject_cast<QTextEdit *>(box))
        return edit->document();
    return static_cast<QPlainTextEdit *>(box)->document();
}

} // namespace

WordEcho *WordEcho::attach(QAbstractScrollArea *box)
{
    return new WordEcho(box);
}

bool WordEcho::isOn()
{
    return echoOn;
}

void WordEcho::setOn(bool on)
{
    echoOn = on;
}

WordEcho::WordEcho(QAbstractScrollArea *box) : QObject(box), m_box(box)
{
    box->installEventFilter(this);
    // A change of format (the aids' marks) reports as many characters
    // removed as added: only a character typed is looked at.
    connect(documentOf(box), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        if (added == 1 && removed != added && std::exchange(m_keyTyped, false) && echoOn)
            typed(position);
    });
}

bool WordEcho::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return QObject::eventFilter(watched, event);
    const bool shortcutCheck = event->type() == QEvent::ShortcutOverride;
    if (shortcutCheck || event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() == Qt::Key_F11 && key->modifiers() == Qt::NoModifier) {
            // Ours even where the window has a shortcut on it.
            event->accept();
            if (!shortcutCheck) {
                echoOn = !echoOn;
                say(echoOn ? QStringLiteral("Je dis chaque mot écrit.") : QStringLiteral("Je ne dis plus les mots."));
            }
            return true;
        }
        // Ctrl+Z and the like may have a text too, but type nothing (AltGr
        // comes as Ctrl+Alt on Windows).
        const auto chord = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool typing = (chord == Qt::NoModifier || chord == (Qt::ControlModifier | Qt::AltModifier))
                            && ((!key->text().isEmpty() && key->text().at(0).isPrint())
                                || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        if (!shortcutCheck && typing) {
            m_keyTyped = true;
            // Only for the change this key makes, not for a later one.
            QTimer::singleShot(0, this, [this] { m_keyTyped = false; });
        }
    }
    return QObject::eventFilter(watched, event);
}

// One character typed at position: if it ends a word, the word is said, and
// if it ends a sentence, the sentence after it.
void WordEcho::typed(int position)
{
    const QTextBlock block = documentOf(m_box)->findBlock(position);
    if (!block.isValid())
        return;
    const QString paragraph = block.text();
    const qsizetype at = position - block.position();
    // A line end typed splits the block: the word is at the end of the one before.
    const QChar mark = at >= paragraph.size() ? QChar(u'\n') : paragraph.at(at);
    if (inWord(mark))
        return;
    qsizetype start = at;
    while (start > 0 && inWord(paragraph.at(start - 1)))
        --start;
    QString word = paragraph.mid(start, at - start);
    // A dialogue's dash or a lone apostrophe is no word to say.
    if (std::none_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        word.clear();
    QString sentence;
    // "?!" and "..." end the sentence at their first mark.
    if (endsSentence(mark) && !(at > 0 && endsSentence(paragraph.at(at - 1)))) {
        const QList<Sentence> sentences = splitSentences(QStringView(paragraph).left(at + 1));
        if (!sentences.isEmpty())
            sentence = paragraph.mid(sentences.last().start, sentences.last().length);
    }
    if (!word.isEmpty())
        say(word, sentence);
    else if (!sentence.isEmpty() && m_speaking)
        m_then = sentence; // "dort ." : after "dort"
    else if (!sentence.isEmpty())
        say(sentence);
}

// Cuts off what is being said; then is said once text is over.
void WordEcho::say(const QString &text, const QString &then)
{
    // The voice is asked for at the first word said, not with the box.
    SpeechEngine &voice = speechEngine();
    if (m_voice != &voice) {
        if (m_voice)
            disconnect(m_voice, nullptr, this, nullptr);
        m_voice = &voice;
        // The connections go with the engine: engine lives while they run.
        connect(&voice, &SpeechEngine::statusChanged, this, [this, engine = &voice] {
            if (!m_waiting.isEmpty() && engine->status() == SpeechEngine::Status::Ready)
                sayNow(*engine, std::exchange(m_waiting, QString()));
        });
        connect(&voice, &SpeechEngine::said, this, [this, engine = &voice] { over(*engine); });
        connect(&voice, &SpeechEngine::failed, this, [this, engine = &voice] { over(*engine); });
    }
    m_then = then;
    switch (voice.status()) {
    case SpeechEngine::Status::Ready:
        sayNow(voice, text);
        break;
    case SpeechEngine::Status::NotStarted:
        m_waiting = text;
        voice.start();
        break;
    case SpeechEngine::Status::Starting:
        m_waiting = text;
        break;
    case SpeechEngine::Status::Unavailable:
        m_then.clear();
        break;
    }
}

void WordEcho::sayNow(SpeechEngine &voice, const QString &text)
{
    voice.stop();
    m_speaking = true;
    voice.say(text);
}

void WordEcho::over(SpeechEngine &voice)
{
    if (!std::exchange(m_speaking, false) || m_then.isEmpty())
        return;
    sayNow(voice, std::exchange(m_then, QString()));
}
