#include <QTest>
class TstRecueilClasse : public QObject { Q_OBJECT };
QTEST_MAIN(TstRecueilClasse)
#include "tst_recueilclasse.moc"
