#pragma once

#include "globals.h"
#include "texterrtf_edit.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

// The editor on an empty story in a folder of its own, shown and active, its
// text box with the keyboard: where a pupil types in the editor.
class EditeurVide
{
public:
    EditeurVide()
    {
        QFile file(m_dossier.filePath(QStringLiteral("conte.rtf")));
        if (!file.open(QIODevice::WriteOnly) || file.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 }") < 0)
            qWarning("cannot write the story");
        file.close();
        const QString crlf = QStringLiteral("\r\n");
        ScriptEchange = QStringLiteral("[CHEMIN_DESTINATION]") + m_dossier.path() + u'/' + crlf
                        + QStringLiteral("[FICHIER_RTF]conte.rtf") + crlf + QStringLiteral("[NOM_DEFAUT]Recit_") + crlf
                        + QStringLiteral("[LARGEUR]642") + crlf + QStringLiteral("[HAUTEUR]") + crlf
                        + QStringLiteral("[CHEMIN_BIBLIOTHEQUE]") + crlf;
        fenetre = std::make_unique<TexteRTF_Edit>();
        fenetre->show();
        QApplication::setActiveWindow(fenetre.get());
        if (!QTest::qWaitForWindowActive(fenetre.get()))
            qWarning("editor window not active");
        zone = fenetre->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
        zone->setFocus();
    }

private:
    QTemporaryDir m_dossier;

public:
    std::unique_ptr<TexteRTF_Edit> fenetre;
    QTextEdit *zone = nullptr;
};
