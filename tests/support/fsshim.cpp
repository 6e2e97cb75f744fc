// Preloaded (LD_PRELOAD) into a program to make the file system behave as a
// network or FAT disk does: unnamed files (O_TMPFILE) are refused with
// EOPNOTSUPP. With FABLOTIN_JOURNAL naming a file, each rename and each fsync
// of a folder is also noted there, one line each, in order.
// Built without the sanitizers, which would insist on coming first.
#undef _FORTIFY_SOURCE
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename Fonction>
Fonction suivante(const char *nom)
{
    return reinterpret_cast<Fonction>(::dlsym(RTLD_NEXT, nom));
}

bool sansNom(int flags)
{
    return (flags & O_TMPFILE) == O_TMPFILE;
}

bool avecMode(int flags)
{
    return (flags & O_CREAT) != 0 || sansNom(flags);
}

void note(const char *ligne)
{
    const char *journal = std::getenv("FABLOTIN_JOURNAL");
    if (journal == nullptr)
        return;
    static const auto ouvre = suivante<int (*)(const char *, int, ...)>("open");
    const int fd = ouvre(journal, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const ssize_t ecrit = ::write(fd, ligne, std::strlen(ligne));
    static_cast<void>(ecrit);
    ::close(fd);
}

} // namespace

#define FSSHIM_OPEN(nom, ...)                                                                                          \
    mode_t mode = 0;                                                                                                   \
    if (avecMode(flags)) {                                                                                             \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        mode = va_arg(arguments, mode_t);                                                                              \
        va_end(arguments);                                                                                             \
    }                                                                                                                  \
    if (sansNom(flags)) {                                                                                              \
        errno = EOPNOTSUPP;                                                                                            \
        return -1;                                                                                                     \
    }                                                                                                                  \
    static const auto reelle = suivante<decltype(&nom)>(#nom);                                                         \
    return reelle(__VA_ARGS__, flags, mode);

extern "C" {

int open(const char *chemin, int flags, ...)
{
    FSSHIM_OPEN(open, chemin)
}

int open64(const char *chemin, int flags, ...)
{
    FSSHIM_OPEN(open64, chemin)
}

int openat(int dossier, const char *chemin, int flags, ...)
{
    FSSHIM_OPEN(openat, dossier, chemin)
}

int openat64(int dossier, const char *chemin, int flags, ...)
{
    FSSHIM_OPEN(openat64, dossier, chemin)
}

int rename(const char *ancien, const char *nouveau) noexcept
{
    static const auto reelle = suivante<decltype(&rename)>("rename");
    const int resultat = reelle(ancien, nouveau);
    if (resultat == 0)
        note("rename\n");
    return resultat;
}

int fsync(int fd)
{
    static const auto reelle = suivante<decltype(&fsync)>("fsync");
    const int resultat = reelle(fd);
    struct stat etat {};
    if (resultat == 0 && ::fstat(fd, &etat) == 0 && S_ISDIR(etat.st_mode))
        note("fsync dossier\n");
    return resultat;
}

} // extern "C"
