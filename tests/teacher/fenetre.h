#pragma once

// A window of the teacher's side shown as the teacher sees it, its controls
// reached by their objectNames.

#include <QPushButton>
#include <QTest>

#include <utility>

template<class Window>
class Fenetre
{
public:
    template<class... Arguments>
    explicit Fenetre(Arguments &&...arguments)
        : fenetre(std::forward<Arguments>(arguments)...)
    {
        fenetre.show();
        if (!QTest::qWaitForWindowExposed(&fenetre))
            qWarning("the window %s was not exposed", qPrintable(fenetre.objectName()));
    }

    template<class T = QWidget>
    T *w(const char *nom) const
    {
        T *trouve = fenetre.template findChild<T *>(QString::fromUtf8(nom));
        if (!trouve)
            qFatal("no control %s", nom);
        return trouve;
    }
    void clique(const char *bouton) const { QTest::mouseClick(w<QPushButton>(bouton), Qt::LeftButton); }

    Window fenetre;
};
