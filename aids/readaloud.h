#pragma once

#include "sentences.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QWidget;
class SpeechEngine;

// One reading at a time through speechEngine(), sentence after sentence, and
// the speaker buttons of a window kept in step with it: the button that
// reads shows the stop picture and "Arrêter la lecture" and stops it, as
// Escape does; every button is disabled, its tooltip saying why, when there
// is no French voice.
class ReadAloud : public QObject
{
    Q_OBJECT
public:
    // Escape stops a reading in window (and only while one goes on).
    explicit ReadAloud(QWidget *window);
    ~ReadAloud() override;
    ReadAloud(const ReadAloud &) = delete;
    ReadAloud &operator=(const ReadAloud &) = delete;

    // A speaker button, named name ("Écouter la question"); its shortcut is
    // shown in its tooltip.
    void addButton(QAction *button, const QString &name);
    // Reads text with button, or stops if button is reading.
    void toggle(QAction *button, const QString &text);
    void stop();
    // Reads text with button, stopping any other reading.
    void read(QAction *button, const QString &text);
    bool isReading() const { return m_bouton != nullptr; }
    // The button whose reading goes on, nullptr when none.
    QAction *button() const { return m_bouton; }

signals:
    // The sentence of the text that is being said now.
    void sentenceStarted(Sentence sentence);
    // The reading is over: all said, or stopped (by the pupil or a failure).
    void finished(bool stopped);

private:
    struct Bouton {
        QAction *action;
        QString nom;
        QIcon image;
    };

    void sayNext();
    void finish(bool stopped);
    void showState();

    SpeechEngine &m_engine;
    QList<Bouton> m_boutons;
    QAction *m_echap = nullptr;
    QAction *m_bouton = nullptr; // the one reading, nullptr when none
    QString m_texte;
    QList<Sentence> m_phrases;
    qsizetype m_suivante = 0;
    bool m_enAttente = false; // a sentence is being said
};
