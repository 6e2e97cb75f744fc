#include "qtspeechengine.h"

#include <QDeadlineTimer>
#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// How long speech-dispatcher may take to start (it may be spawned then), and
// to say a sentence: a fixed part and a part per character, far beyond the
// time a voice takes.
constexpr int delaiOuverture = 20000;
constexpr int delaiPhrase = 20000;
constexpr int delaiParCaractere = 200;

// Fewer than this many milliseconds for an idle voice's thread to end when
// the program ends; a moment only for one that waits for speech-dispatcher,
// which may never answer: that thread is left to the program's end.
constexpr int delaiFin = 3000;
constexpr int delaiFinEnAttente = 200;

// The French locale to use: France first, else any other French one.
std::optional<QLocale> localeFrancaise(const QList<QLocale> &locales)
{
    const auto france = std::find_if(locales.cbegin(), locales.cend(), [](const QLocale &locale) {
        return locale.language() == QLocale::French && locale.territory() == QLocale::France;
    });
    if (france != locales.cend())
        return *france;
    const auto francaise = std::find_if(locales.cbegin(), locales.cend(), [](const QLocale &locale) {
        return locale.language() == QLocale::French;
    });
    if (francaise != locales.cend())
        return *francaise;
    return std::nullopt;
}

} // namespace

// Qt's engine and the calls to it, in the engine's thread. It answers with
// signals, which reach the window's thread queued and are cut off when the
// QtSpeechEngine goes.
class Voix : public QObject
{
    Q_OBJECT
public:
    void ouvre()
    {
        const QStringList moteurs = QTextToSpeech::availableEngines();
        if (moteurs.isEmpty()) {
            emit ouverte(QStringLiteral("aucun moteur de synthèse vocale n'est installé"));
            return;
        }
        const QString moteur = moteurs.contains(u"speechd") ? QStringLiteral("speechd") : QString();
        m_voix = new QTextToSpeech(moteur, this);
        // A voice for the system's language may be missing (a configuration
        // error): only a French one matters.
        if (m_voix->state() == QTextToSpeech::Error
            && m_voix->errorReason() == QTextToSpeech::ErrorReason::Initialization) {
            emit ouverte(QStringLiteral("le service de synthèse vocale (speech-dispatcher) ne démarre pas"));
            return;
        }
        const std::optional<QLocale> francaise = localeFrancaise(m_voix->availableLocales());
        if (!francaise) {
            emit ouverte(QStringLiteral("aucune voix française n'est installée"));
            return;
        }
        m_voix->setLocale(*francaise);
        const QList<QVoice> voix = m_voix->availableVoices();
        if (!voix.isEmpty() && !voix.contains(m_voix->voice()))
            m_voix->setVoice(voix.first());
        m_voix->setRate(debitLecture);
        connect(m_voix, &QTextToSpeech::stateChanged, this, &Voix::etat);
        emit ouverte(QString());
    }

    void dit(int demande, const QString &phrase)
    {
        m_demande = demande;
        m_commencee = false;
        m_voix->say(phrase);
    }

    void arrete()
    {
        m_demande = -1;
        m_voix->stop();
    }

signals:
    void ouverte(const QString &refus);
    void repondu(int demande, bool ok);

private:
    // Ready after Speaking: the sentence is said. The Ready that a stop
    // brings belongs to no sentence.
    void etat(QTextToSpeech::State etat)
    {
        if (m_demande < 0)
            return;
        if (etat == QTextToSpeech::Speaking) {
            m_commencee = true;
        } else if ((etat == QTextToSpeech::Ready && m_commencee) || etat == QTextToSpeech::Error) {
            emit repondu(std::exchange(m_demande, -1), etat != QTextToSpeech::Error);
        }
    }

    QTextToSpeech *m_voix = nullptr;
    int m_demande = -1;
    bool m_commencee = false;
};

QtSpeechEngine::QtSpeechEngine(QObject *parent)
    : SpeechEngine(parent)
{
    m_delai.setSingleShot(true);
    connect(&m_delai, &QTimer::timeout, this, [this] {
        const bool ouverture = m_status == Status::Starting;
        m_sansReponse = true;
        unavailable(ouverture ? QStringLiteral("le service de synthèse vocale (speech-dispatcher) ne répond pas")
                              : QStringLiteral("le service de synthèse vocale a cessé de répondre"));
        if (!ouverture)
            emit failed();
    });
}

QtSpeechEngine::~QtSpeechEngine()
{
    if (!m_thread)
        return;
    m_thread->quit();
    const bool enAttente = m_status == Status::Starting || m_delai.isActive() || m_sansReponse;
    if (m_thread->wait(QDeadlineTimer(enAttente ? delaiFinEnAttente : delaiFin)))
        delete m_thread;
    // Otherwise the thread is stuck in a call to speech-dispatcher: it is
    // left running (and its memory kept) until the program ends.
}

void QtSpeechEngine::start()
{
    if (m_status != Status::NotStarted)
        return;
    m_status = Status::Starting;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Synthèse vocale"));
    auto *voix = new Voix;
    voix->moveToThread(m_thread);
    m_voix = voix;
    connect(m_thread, &QThread::finished, voix, &QObject::deleteLater);
    connect(voix, &Voix::ouverte, this, &QtSpeechEngine::opened);
    connect(voix, &Voix::repondu, this, [this](int demande, bool ok) {
        if (demande == m_demande)
            answered(ok);
    });
    m_thread->start();
    QMetaObject::invokeMethod(voix, &Voix::ouvre, Qt::QueuedConnection);
    m_delai.start(delaiOuverture);
    emit statusChanged();
}

void QtSpeechEngine::say(const QString &sentence)
{
    if (m_status != Status::Ready)
        return;
    const int demande = ++m_demande;
    auto *voix = static_cast<Voix *>(m_voix);
    QMetaObject::invokeMethod(voix, [voix, demande, sentence] { voix->dit(demande, sentence); },
                              Qt::QueuedConnection);
    m_delai.start(delaiPhrase + delaiParCaractere * int(std::min<qsizetype>(sentence.size(), 10000)));
}

void QtSpeechEngine::stop()
{
    if (m_status != Status::Ready)
        return;
    ++m_demande;
    m_delai.stop();
    auto *voix = static_cast<Voix *>(m_voix);
    QMetaObject::invokeMethod(voix, [voix] { voix->arrete(); }, Qt::QueuedConnection);
}

void QtSpeechEngine::opened(const QString &refus)
{
    if (m_status != Status::Starting)
        return;
    m_delai.stop();
    if (!refus.isEmpty()) {
        unavailable(refus);
        return;
    }
    m_status = Status::Ready;
    emit statusChanged();
}

void QtSpeechEngine::answered(bool ok)
{
    m_delai.stop();
    if (ok) {
        emit said();
        return;
    }
    unavailable(QStringLiteral("la synthèse vocale a échoué"));
    emit failed();
}

void QtSpeechEngine::unavailable(const QString &reason)
{
    m_status = Status::Unavailable;
    m_reason = reason;
    ++m_demande;
    emit statusChanged();
}

#include "qtspeechengine.moc"
