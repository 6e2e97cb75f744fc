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

// The real function of that name, called with the mode that open() takes
// only when it creates a file; an unnamed file is refused first.
template <typename Fonction, typename... Debut>
int ouvre(const char *nom, int flags, mode_t mode, Debut... debut)
{
    if (sansNom(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return suivante<Fonction>(nom)(debut..., flags, mode);
}

} // namespace

// Reads into `mode` the mode the caller passed, only where it passed one.
#define FSSHIM_MODE                                                                                              \
    mode_t mode = 0;                                                                                                   \
    va_list arguments;                                                                                                 \
    va_start(arguments, flags);                                                                                        \
    if (avecMode(flags))                                                                                               \
        mode = va_arg(arguments, mode_t);                                                                              \
    va_end(arguments)

extern "C" {

// clang-tidy's analyser, given several files in one run, loses track of the
// va_start above its va_arg and reports an unstarted va_list.
// NOLINTBEGIN(clang-analyzer-valist.Uninitialized)
int open(const char *chemin, int flags, ...)
{
    FSSHIM_MODE;
    return ouvre<decltype(&open)>("open", flags, mode, chemin);
}

int open64(const char *chemin, int flags, ...)
{
    FSSHIM_MODE;
    return ouvre<decltype(&open64)>("open64", flags, mode, chemin);
}

int openat(int dossier, const char *chemin, int flags, ...)
{
    FSSHIM_MODE;
    return ouvre<decltype(&openat)>("openat", flags, mode, dossier, chemin);
}

int openat64(int dossier, const char *chemin, int flags, ...)
{
    FSSHIM_MODE;
    return ouvre<decltype(&openat64)>("openat64", flags, mode, dossier, chemin);
}
// NOLINTEND(clang-analyzer-valist.Uninitialized)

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
