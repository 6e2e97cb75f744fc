#include "qtspeechengine.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QStandardPaths>
#include <QLocale>
#include <QThread>
#include <QTimer>

#ifdef FABLOTIN_SAPI
#include <windows.h>
#include <sapi.h>
#else
#include <QTextToSpeech>
#include <QVoice>
#endif

#ifdef FABLOTIN_SPEECHD
#include <libspeechd.h>
#endif

#include <algorithm>
#include <cstdlib>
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

#ifdef FABLOTIN_SAPI
const char16_t *const serviceSilencieux = u"le service de synthèse vocale de Windows ne répond pas";
#else
const char16_t *const serviceSilencieux = u"le service de synthèse vocale (speech-dispatcher) ne répond pas";
#endif

#ifndef FABLOTIN_SAPI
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
#endif

} // namespace

// The voice and the calls to it, in the engine's thread. It answers with
// signals, which reach the window's thread queued and are cut off when the
// QtSpeechEngine goes.
class Voix : public QObject
{
    Q_OBJECT
public:
    virtual void ouvre() = 0;
    void dit(int demande, const QString &phrase)
    {
        m_demande = demande;
        m_commencee = false;
        prononce(phrase);
    }
    void arrete()
    {
        m_demande = -1;
        interrompt();
    }

signals:
    void ouverte(const QString &refus);
    void repondu(int demande, bool ok);
    // The voice that was to be made at the first sentence could not be.
    void perdue(const QString &raison);

protected:
    virtual void prononce(const QString &phrase) = 0;
    virtual void interrompt() = 0;

    enum class Etat { Parle, Pret, Erreur };
    // Ready after Speaking: the sentence is said. The Ready that a stop
    // brings belongs to no sentence.
    void etat(Etat etat)
    {
        if (m_demande < 0)
            return;
        if (etat == Etat::Parle) {
            m_commencee = true;
        } else if ((etat == Etat::Pret && m_commencee) || etat == Etat::Erreur) {
            emit repondu(std::exchange(m_demande, -1), etat != Etat::Erreur);
        }
    }

private:
    int m_demande = -1;
    bool m_commencee = false;
};

namespace {

#ifdef FABLOTIN_SAPI
// Windows' own voices, through SAPI's COM interface, in the voice's thread.
// Speak returns at once (SPF_ASYNC); a timer asks SAPI whether the sentence
// is said, which needs no window to receive SAPI's notifications.
class VoixSapi final : public Voix
{
public:
    ~VoixSapi() override
    {
        if (m_voix)
            m_voix->Release();
        // The thread's COM apartment ends with the thread.
    }

    void ouvre() override
    {
        const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (FAILED(com) && com != RPC_E_CHANGED_MODE) {
            emit ouverte(QStringLiteral("la synthèse vocale de Windows ne démarre pas"));
            return;
        }
        if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                    reinterpret_cast<void **>(&m_voix)))) {
            m_voix = nullptr;
            emit ouverte(QStringLiteral("la synthèse vocale de Windows n'est pas installée"));
            return;
        }
        ISpObjectToken *francaise = voixFrancaise();
        if (!francaise) {
            emit ouverte(QStringLiteral("aucune voix française n'est installée"));
            return;
        }
        const HRESULT choisie = m_voix->SetVoice(francaise);
        francaise->Release();
        if (FAILED(choisie)) {
            emit ouverte(QStringLiteral("aucune voix française n'est installée"));
            return;
        }
        // SAPI's rate goes from -10 to 10, each step about 12 % of the pace:
        // -2 is about the Linux voice's slowing by debitLecture.
        m_voix->SetRate(long(debitLecture * 10));
        m_suivi.setInterval(50);
        connect(&m_suivi, &QTimer::timeout, this, [this] {
            SPVOICESTATUS statut{};
            if (FAILED(m_voix->GetStatus(&statut, nullptr))) {
                m_suivi.stop();
                etat(Etat::Erreur);
            } else if (statut.dwRunningState == SPRS_DONE) {
                m_suivi.stop();
                etat(Etat::Pret);
            }
        });
        emit ouverte(QString());
    }

private:
    // The first voice whose language is French (France's code, 040C), or
    // nullptr.
    static ISpObjectToken *voixFrancaise()
    {
        ISpObjectTokenCategory *categorie = nullptr;
        if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL, IID_ISpObjectTokenCategory,
                                    reinterpret_cast<void **>(&categorie))))
            return nullptr;
        ISpObjectToken *trouvee = nullptr;
        IEnumSpObjectTokens *voix = nullptr;
        if (SUCCEEDED(categorie->SetId(SPCAT_VOICES, FALSE))
            && SUCCEEDED(categorie->EnumTokens(L"Language=40C", nullptr, &voix)) && voix) {
            if (voix->Next(1, &trouvee, nullptr) != S_OK)
                trouvee = nullptr;
            voix->Release();
        }
        categorie->Release();
        return trouvee;
    }

    void prononce(const QString &phrase) override
    {
        const HRESULT dit = m_voix->Speak(reinterpret_cast<LPCWSTR>(phrase.utf16()),
                                          SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
        if (FAILED(dit)) {
            etat(Etat::Erreur);
            return;
        }
        etat(Etat::Parle);
        m_suivi.start();
    }
    void interrompt() override
    {
        m_suivi.stop();
        m_voix->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
    }

    ISpVoice *m_voix = nullptr;
    QTimer m_suivi{this};
};
#else
// Qt's text to speech: the system's voices.
class VoixQt final : public Voix
{
public:
    void ouvre() override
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
        connect(m_voix, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State etatQt) {
            if (etatQt == QTextToSpeech::Speaking)
                etat(Etat::Parle);
            else if (etatQt == QTextToSpeech::Ready)
                etat(Etat::Pret);
            else if (etatQt == QTextToSpeech::Error)
                etat(Etat::Erreur);
        });
        emit ouverte(QString());
    }

private:
    void prononce(const QString &phrase) override { m_voix->say(phrase); }
    void interrompt() override { m_voix->stop(); }

    QTextToSpeech *m_voix = nullptr;
};
#endif

#ifdef FABLOTIN_SPEECHD
// speech-dispatcher itself, through libspeechd. Qt's plugin reads every
// voice of every output module into QVoice objects when it is made: about a
// second of processor time at each start with espeak-ng's thirteen thousand
// voices. Here the list is read once, as text, only to know that a French
// voice is there.
class VoixSpeechd final : public Voix
{
public:
    ~VoixSpeechd() override
    {
        {
            const QMutexLocker verrou(&s_mutex);
            if (s_courante == this)
                s_courante = nullptr;
        }
        if (m_connexion)
            spd_close(m_connexion);
    }

    // A speech-dispatcher already running (a screen reader's, the desktop's)
    // is taken at once. None is started before the first sentence: starting
    // one costs it most of a second of processor time (it reads espeak-ng's
    // list of voices a byte at a time), for a voice often never used.
    void ouvre() override
    {
        m_connexion = connecte(false);
        if (m_connexion) {
            emit ouverte(prepare());
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty()) {
            emit ouverte(QStringLiteral("le service de synthèse vocale (speech-dispatcher) n'est pas installé"));
            return;
        }
        emit ouverte(QString());
    }

private:
    static SPDConnection *connecte(bool demarre)
    {
        char *erreur = nullptr;
        SPDConnection *connexion =
            spd_open2("Fablotin", "lecture", nullptr, SPD_MODE_THREADED, nullptr, demarre ? 1 : 0, &erreur);
        std::free(erreur);
        return connexion;
    }

    // Why the connection cannot read French, or an empty text when it can.
    QString prepare()
    {
        if (!aUneVoixFrancaise())
            return QStringLiteral("aucune voix française n'est installée");
        spd_set_language(m_connexion, "fr");
        spd_set_voice_rate(m_connexion, int(debitLecture * 100));
        {
            const QMutexLocker verrou(&s_mutex);
            s_courante = this;
        }
        m_connexion->callback_begin = &VoixSpeechd::evenement;
        m_connexion->callback_end = &VoixSpeechd::evenement;
        spd_set_notification_on(m_connexion, SPD_BEGIN);
        spd_set_notification_on(m_connexion, SPD_END);
        return {};
    }

    // espeak-ng always speaks French: when it is the only voice module (as
    // Debian installs speech-dispatcher), the half-megabyte list of voices,
    // whose sending and reading cost the two processes a quarter of a second,
    // is not asked for.
    bool aUneVoixFrancaise()
    {
        bool seulementEspeak = false;
        if (char **modules = spd_list_modules(m_connexion)) {
            seulementEspeak = modules[0] != nullptr;
            for (char **module = modules; *module; ++module) {
                const QByteArray nom(*module);
                seulementEspeak = seulementEspeak && (nom.startsWith("espeak-ng") || nom == "dummy");
                std::free(*module);
            }
            std::free(modules);
        }
        if (seulementEspeak)
            return true;
        char *reponse = nullptr;
        spd_execute_command_with_reply(m_connexion, "LIST SYNTHESIS_VOICES", &reponse);
        // Lines "249-name<TAB>language<TAB>variant".
        const QByteArray liste(reponse ? reponse : "");
        std::free(reponse);
        for (const QByteArray &ligne : liste.split('\n')) {
            const QList<QByteArray> champs = ligne.split('\t');
            if (champs.size() >= 2 && champs[1].startsWith("fr"))
                return true;
        }
        return false;
    }

    void prononce(const QString &phrase) override
    {
        if (!m_connexion) {
            m_connexion = connecte(true);
            const QString refus = m_connexion ? prepare()
                                              : QStringLiteral("le service de synthèse vocale (speech-dispatcher) ne démarre pas");
            if (!refus.isEmpty()) {
                emit perdue(refus);
                return;
            }
        }
        m_message.storeRelaxed(spd_say(m_connexion, SPD_TEXT, phrase.toUtf8().constData()));
        if (m_message.loadRelaxed() < 0)
            etat(Etat::Erreur);
    }
    void interrompt() override { spd_cancel(m_connexion); }

    // libspeechd's own thread tells of each message; the voice's thread
    // takes it from there.
    static void evenement(size_t message, size_t, SPDNotificationType type)
    {
        const QMutexLocker verrou(&s_mutex);
        VoixSpeechd *voix = s_courante;
        if (!voix)
            return;
        const Etat e = type == SPD_EVENT_BEGIN ? Etat::Parle : Etat::Pret;
        QMetaObject::invokeMethod(
            voix,
            [voix, message, e] {
                if (int(message) == voix->m_message.loadRelaxed())
                    voix->etat(e);
            },
            Qt::QueuedConnection);
    }

    SPDConnection *m_connexion = nullptr;
    QAtomicInt m_message = -1;
    static inline QMutex s_mutex;
    static inline VoixSpeechd *s_courante = nullptr;
};
#endif

Voix *nouvelleVoix()
{
#if defined(FABLOTIN_SAPI)
    return new VoixSapi;
#elif defined(FABLOTIN_SPEECHD)
    return new VoixSpeechd;
#else
    return new VoixQt;
#endif
}

} // namespace

QtSpeechEngine::QtSpeechEngine(QObject *parent)
    : SpeechEngine(parent)
{
    m_delai.setSingleShot(true);
    connect(&m_delai, &QTimer::timeout, this, [this] {
        const bool ouverture = m_status == Status::Starting;
        m_sansReponse = true;
        unavailable(ouverture ? QString::fromUtf16(serviceSilencieux)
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
    Voix *voix = nouvelleVoix();
    voix->moveToThread(m_thread);
    m_voix = voix;
    connect(m_thread, &QThread::finished, voix, &QObject::deleteLater);
    connect(voix, &Voix::ouverte, this, &QtSpeechEngine::opened);
    connect(voix, &Voix::repondu, this, [this](int demande, bool ok) {
        if (demande == m_demande)
            answered(ok);
    });
    connect(voix, &Voix::perdue, this, [this](const QString &raison) {
        if (m_status != Status::Ready)
            return;
        m_delai.stop();
        unavailable(raison);
        emit failed();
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
