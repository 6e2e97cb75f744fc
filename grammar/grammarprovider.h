#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One grammar mistake in a paragraph: agreement, conjugation, homophones.
struct GrammarError {
    // Positions in the paragraph checked, as QString counts them; end is
    // past the mistake's last character.
    qsizetype start = 0;
    qsizetype end = 0;
    // The checker's short explanation, in French.
    QString message;
    // Best first; may be empty.
    QStringList suggestions;

    friend bool operator==(const GrammarError &, const GrammarError &) = default;
};

// What a writing aid needs of a grammar checker: check this paragraph, tell
// me its mistakes. Checks are answered in the background by checked(); the
// caller names each paragraph with an id of its own, and a newer check of the
// same id makes an older one's answer stale: it never comes. Marks made from
// the answers are for display only.
// Writing aids reach it through grammarProvider(); tests install a stand-in.
class GrammarProvider : public QObject
{
    Q_OBJECT
public:
    enum class State {
        NotStarted, // nothing asked yet: checks wait for start()
        Starting,   // the checker is being loaded, in the background
        Ready,      // checks are answered
        Unavailable // no checker: see reason(); checks are never answered
    };

    using QObject::QObject;

    virtual State state() const = 0;
    // Why there is no checker, in French, for a menu or a tooltip; empty
    // otherwise.
    virtual QString reason() const = 0;
    // Starts loading the checker; stateChanged() tells how it went. Returns
    // at once; does nothing once started.
    virtual void start() = 0;
    // Asks for the mistakes of one paragraph; checked() answers once Ready.
    // Returns at once.
    virtual void check(quint64 id, const QString &text) = 0;

signals:
    // After a change, checks asked before it are never answered: whatever
    // shows marks checks it again once the state is Ready.
    void stateChanged();
    // The mistakes of text, the latest asked for id, in the order of their
    // start.
    void checked(quint64 id, const QString &text, const QList<GrammarError> &errors);
};

// Installs the checker the writing aids use (not owned); nullptr goes back
// to the real one.
void setGrammarProvider(GrammarProvider *provider);
// The checker installed, or the real one, made (not started) on first call
// and owned by the application.
GrammarProvider &grammarProvider();

// Said for every way of having no grammar checker: no Python, no
// Grammalecte, a checker that died or stopped answering.
QString grammarUnavailableReason();
