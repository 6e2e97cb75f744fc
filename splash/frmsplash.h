#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QTimer;

// The splash window: product name, logo, version and date of the program
// file, copyright. Not modal; closes itself after two seconds or at the first
// character key, and is deleted when it closes.
class frmSplash : public QDialog
{
    Q_OBJECT
public:
    // programFile is the executable whose name and date are shown; empty means
    // this program's own file.
    explicit frmSplash(QWidget *owner = nullptr, const QString &programFile = QString());

    // The authors' web address shown under the product name; empty, and
    // then not shown, while there is none.
    static QString adresseAuteurs();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setupWindow();
    void setupControls();
    void load();
    void keepRightEdge(QLabel *label);

    QString programFile;
    QFrame *Support_splash = nullptr;
    QLabel *lblProductName = nullptr;
    QLabel *etiq = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *Lbl_Module = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *etiq_copyright = nullptr;
    QTimer *timUnload = nullptr;
};
