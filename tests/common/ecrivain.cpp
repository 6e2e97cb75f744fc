// A pupil saving a story again and again: saves the file argv[1] argv[3]
// times (0: until killed) through the program's write, taking the texts of the
// letters of argv[2] in turn. Says first whether the system lets it open an
// unnamed file (O_TMPFILE), then writes one "." per save done; a failed save
// writes "!" and its cause and ends the program with 1.
#include "ecrivain.h"
#include "fic_gestionfichiers.h"

#include <QFileInfo>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

void dit(const QByteArray &texte)
{
    qsizetype fait = 0;
    while (fait < texte.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, texte.constData() + fait, size_t(texte.size() - fait));
        if (n <= 0)
            ::_exit(2);
        fait += n;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const QString chemin = QString::fromLocal8Bit(argv[1]);
    const QByteArray lettres(argv[2]);
    const long fois = std::strtol(argv[3], nullptr, 10);
    if (lettres.isEmpty())
        return 2;

    const int sansNom = ::open(QFile::encodeName(QFileInfo(chemin).absolutePath()).constData(),
                               O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    dit(sansNom >= 0 ? "O_TMPFILE accepté\n" : "O_TMPFILE refusé\n");
    if (sansNom >= 0)
        ::close(sansNom);

    for (long n = 0; fois == 0 || n < fois; ++n) {
        const auto resultat = Fic_GestionFichiers::Fn_EcritFichier(chemin, texteEcrivain(lettres.at(n % lettres.size())));
        if (!resultat.ok) {
            dit("!" + resultat.reason.toUtf8() + "\n");
            return 1;
        }
        dit(".");
    }
    return 0;
}
