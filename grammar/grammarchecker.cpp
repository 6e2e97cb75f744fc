#include "grammarchecker.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

Q_LOGGING_CATEGORY(grammarLog, "fablotin.grammar")

// A line longer than any answer to a paragraph of maxParagraphLength: the
// child is not speaking the protocol.
constexpr qint64 maxAnswerLength = qint64(16) * 1024 * 1024;

QString findPython()
{
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
#ifdef Q_OS_WIN
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python"));
#endif
    return python;
}

// Children that were killed and not yet seen to end. Never freed: one may
// outlive the application, whose end waits for none of them.
QList<QProcess *> &abandoned()
{
    static auto *const children = new QList<QProcess *>;
    return *children;
}

// Kills the child and forgets it: it is deleted once it has ended, if the
// event loop still runs then.
void abandon(QProcess *child)
{
    child->setParent(nullptr);
    abandoned().append(child);
    QObject::connect(child, &QObject::destroyed, [child] { abandoned().removeOne(child); });
    if (child->state() == QProcess::NotRunning) {
        child->deleteLater();
        return;
    }
    QObject::connect(child, &QProcess::finished, child, &QObject::deleteLater);
    child->kill();
}

QList<GrammarError> readErrors(const QJsonArray &array, qsizetype length)
{
    QList<GrammarError> errors;
    errors.reserve(array.size());
    for (const QJsonValue &value : array) {
        const QJsonObject found = value.toObject();
        GrammarError error;
        error.start = std::clamp<qsizetype>(found.value(u"start").toInteger(), 0, length);
        error.end = std::clamp<qsizetype>(found.value(u"end").toInteger(), error.start, length);
        error.message = found.value(u"message").toString();
        for (const QJsonValue &suggestion : found.value(u"suggestions").toArray())
            error.suggestions << suggestion.toString();
        errors << error;
    }
    return errors;
}

} // namespace

GrammarChecker::GrammarChecker(QObject *parent) : GrammarChecker(Setup(), parent) {}

GrammarChecker::GrammarChecker(Setup setup, QObject *parent) : GrammarProvider(parent), m_setup(std::move(setup))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &GrammarChecker::overtime);
    m_idle.setSingleShot(true);
    m_idle.setInterval(m_setup.idleStop);
    connect(&m_idle, &QTimer::timeout, this, &GrammarChecker::idle);
}

GrammarChecker::~GrammarChecker()
{
    endChild();
}

QString GrammarChecker::defaultScript()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fablotin_grammaire.py");
}

QString GrammarChecker::reason() const
{
    return m_state == State::Unavailable ? grammarUnavailableReason() : QString();
}

void GrammarChecker::start()
{
    if (m_state == State::NotStarted)
        launch();
}

void GrammarChecker::check(quint64 id, const QString &text)
{
    if (m_state == State::Unavailable)
        return;
    const quint64 number = ++m_count;
    m_latest.insert(id, number);
    const auto same = std::find_if(m_waiting.begin(), m_waiting.end(), [id](const Request &r) { return r.id == id; });
    if (text.size() > maxParagraphLength) {
        if (same != m_waiting.end())
            m_waiting.erase(same);
        QTimer::singleShot(0, this, [this, id, number, text] {
            if (m_latest.value(id) != number)
                return;
            m_latest.remove(id);
            emit checked(id, text, {});
        });
        return;
    }
    if (same != m_waiting.end()) {
        // Keeps its place in the queue: a paragraph typed into is not put
        // behind all the others.
        same->number = number;
        same->text = text;
    } else {
        m_waiting.append({number, id, text});
    }
    if (m_state == State::Ready && !m_child)
        launch(true); // stopped while idle
    sendNext();
}

qint64 GrammarChecker::processId() const
{
    return m_child ? m_child->processId() : 0;
}

// quietly: in place of a child that is Ready, without a change of state.
void GrammarChecker::launch(bool quietly)
{
    const QString python = findPython();
    if (python.isEmpty()) {
        fail("no python3 on the PATH");
        return;
    }
    if (!QFileInfo(m_setup.script).isFile()) {
        fail("fablotin_grammaire.py is missing");
        return;
    }
    m_child = new QProcess(this);
    m_child->setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
    // Killed with the program, should it die before it can kill the child.
    m_child->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    connect(m_child, &QProcess::readyReadStandardOutput, this, &GrammarChecker::readAnswers);
    connect(m_child, &QProcess::errorOccurred, this, [this] { fail("the child process failed"); });
    connect(m_child, &QProcess::finished, this, [this] { fail("the child process ended"); });
    m_childReady = false;
    m_childAnswered = false;
    m_idle.stop();
    if (!quietly)
        setState(State::Starting);
    m_deadline.start(m_setup.startTimeout);
    // -B: the checker writes no file, not even Python's compiled modules.
    m_child->start(python, {QStringLiteral("-B"), m_setup.script});
}

void GrammarChecker::readAnswers()
{
    while (m_child && m_child->canReadLine())
        answer(m_child->readLine());
    if (m_child && m_child->bytesAvailable() > maxAnswerLength)
        fail("an answer without end");
}

void GrammarChecker::answer(const QByteArray &line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject()) {
        fail("an answer that is not JSON");
        return;
    }
    const QJsonObject said = document.object();
    if (!m_childReady) {
        if (!said.value(u"ready").toBool()) {
            qCWarning(grammarLog) << "Grammalecte did not load:" << said.value(u"error").toString();
            fail("Grammalecte did not load");
            return;
        }
        m_deadline.stop();
        m_childReady = true;
        setState(State::Ready);
        sendNext();
        return;
    }
    if (m_sent.number == 0 || said.value(u"id").toInteger() != qint64(m_sent.number)) {
        fail("an answer to no request");
        return;
    }
    m_deadline.stop();
    m_childAnswered = true;
    m_silentChildren = 0;
    const Request done = std::exchange(m_sent, {});
    const bool latest = m_latest.value(done.id) == done.number;
    if (latest)
        m_latest.remove(done.id);
    // A paragraph the script could not check ("error") has no mistake to show.
    const QList<GrammarError> errors = readErrors(said.value(u"errors").toArray(), done.text.size());
    sendNext();
    if (latest)
        emit checked(done.id, done.text, errors);
}

void GrammarChecker::sendNext()
{
    if (m_state != State::Ready || !m_childReady || m_sent.number != 0)
        return;
    if (m_waiting.isEmpty()) {
        m_idle.start();
        return;
    }
    m_idle.stop();
    m_sent = m_waiting.takeFirst();
    const QJsonObject request{{QStringLiteral("id"), qint64(m_sent.number)}, {QStringLiteral("text"), m_sent.text}};
    m_deadline.start(m_setup.checkTimeout);
    m_child->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
}

// No answer in time. After a window that froze, the answer may be waiting
// unread; otherwise the paragraph is skipped and the child, still working
// on it, replaced. Two children in a row that answer nothing are broken.
void GrammarChecker::overtime()
{
    if (!m_childReady) {
        fail("Grammalecte took too long to load");
        return;
    }
    const quint64 late = m_sent.number;
    readAnswers();
    if (!m_child || m_sent.number != late || late == 0)
        return;
    if (!m_childAnswered && ++m_silentChildren >= 2) {
        fail("a paragraph was not answered in time, twice");
        return;
    }
    qCWarning(grammarLog) << "a paragraph of" << m_sent.text.size() << "characters took too long: skipped";
    const Request skipped = std::exchange(m_sent, {});
    const bool latest = m_latest.value(skipped.id) == skipped.number;
    if (latest)
        m_latest.remove(skipped.id);
    endChild();
    launch(true);
    if (latest)
        emit checked(skipped.id, skipped.text, {});
}

// Nothing asked for a while: the child's memory goes back to the school's
// computer; the next check starts another.
void GrammarChecker::idle()
{
    if (m_state != State::Ready || m_sent.number != 0 || !m_waiting.isEmpty())
        return;
    m_deadline.stop();
    m_childReady = false;
    endChild();
}

void GrammarChecker::fail(const char *why)
{
    qCWarning(grammarLog) << "grammar checker unavailable:" << why;
    const bool wasReady = m_state == State::Ready;
    endChild();
    m_deadline.stop();
    m_idle.stop();
    m_waiting.clear();
    m_latest.clear();
    m_sent = {};
    setState(State::Unavailable);
    // A start that failed would fail again; a child that worked may have
    // met a passing trouble, once.
    if (wasReady && !m_restarted) {
        m_restarted = true;
        launch();
    }
}

void GrammarChecker::endChild()
{
    if (!m_child)
        return;
    QProcess *child = std::exchange(m_child, nullptr);
    child->disconnect(this);
    abandon(child);
}

void GrammarChecker::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}
