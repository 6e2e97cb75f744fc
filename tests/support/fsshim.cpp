// Preloaded (LD_PRELOAD) into a program to make the file system behave as a
// network or FAT disk does: unnamed files (O_TMPFILE) are refused with
// EOPNOTSUPP. With FABLOTIN_JOURNAL naming a file, each rename and each fsync
// of a folder is also noted there, one line each, in order. With
// FABLOTIN_LECTURE_SEULE naming a folder (absolute, without ".."), that folder
// and all it holds behave as on a disk mounted read-only, whoever runs the
// program, root included: opening a file there to write or create it, making
// a folder, renaming or removing fail with EROFS.
// Built without the sanitizers, which would insist on coming first.
#undef _FORTIFY_SOURCE
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <climits>
#include <string>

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

// The path as the system resolves it from the folder dossier (AT_FDCWD: the
// current one); "." and ".." are left as they are.
std::string absolu(int dossier, const char *chemin)
{
    if (chemin == nullptr)
        return {};
    if (chemin[0] == '/')
        return chemin;
    char base[PATH_MAX] = {};
    if (dossier == AT_FDCWD) {
        if (::getcwd(base, sizeof base) == nullptr)
            return chemin;
    } else {
        const std::string lien = "/proc/self/fd/" + std::to_string(dossier);
        if (::readlink(lien.c_str(), base, sizeof base - 1) < 0)
            return chemin;
    }
    return std::string(base) + '/' + chemin;
}

// True when the path lies in the folder named by FABLOTIN_LECTURE_SEULE, the
// folder itself included.
bool enLectureSeule(int dossier, const char *chemin)
{
    const char *variable = std::getenv("FABLOTIN_LECTURE_SEULE");
    if (variable == nullptr || variable[0] == '\0')
        return false;
    std::string protege(variable);
    while (protege.size() > 1 && protege.back() == '/')
        protege.pop_back();
    const std::string vise = absolu(dossier, chemin);
    return vise.compare(0, protege.size(), protege) == 0
           && (vise.size() == protege.size() || vise[protege.size()] == '/');
}

// EROFS, as a read-only disk answers a change under the folder.
bool refuse(int dossier, const char *chemin)
{
    if (!enLectureSeule(dossier, chemin))
        return false;
    errno = EROFS;
    return true;
}

bool ecrit(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0 || sansNom(flags);
}

// The real function of that name, called with the mode that open() takes
// only when it creates a file; a write into the read-only folder is refused
// first, then an unnamed file.
template <typename Fonction, typename... Debut>
int ouvre(const char *nom, int dossier, const char *chemin, int flags, mode_t mode, Debut... debut)
{
    if (ecrit(flags) && refuse(dossier, chemin))
        return -1;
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
    return ouvre<decltype(&open)>("open", AT_FDCWD, chemin, flags, mode, chemin);
}

int open64(const char *chemin, int flags, ...)
{
    FSSHIM_MODE;
    return ouvre<decltype(&open64)>("open64", AT_FDCWD, chemin, flags, mode, chemin);
}

int openat(int dossier, const char *chemin, int flags, ...)
{
    FSSHIM_MODE;
    return ouvre<decltype(&openat)>("openat", dossier, chemin, flags, mode, dossier, chemin);
}

int openat64(int dossier, const char *chemin, int flags, ...)
{
    FSSHIM_MODE;
    return ouvre<decltype(&openat64)>("openat64", dossier, chemin, flags, mode, dossier, chemin);
}
// NOLINTEND(clang-analyzer-valist.Uninitialized)

int rename(const char *ancien, const char *nouveau) noexcept
{
    static const auto reelle = suivante<decltype(&rename)>("rename");
    if (refuse(AT_FDCWD, ancien) || refuse(AT_FDCWD, nouveau))
        return -1;
    const int resultat = reelle(ancien, nouveau);
    if (resultat == 0)
        note("rename\n");
    return resultat;
}

int renameat(int dossierAncien, const char *ancien, int dossierNouveau, const char *nouveau) noexcept
{
    static const auto reelle = suivante<decltype(&renameat)>("renameat");
    if (refuse(dossierAncien, ancien) || refuse(dossierNouveau, nouveau))
        return -1;
    return reelle(dossierAncien, ancien, dossierNouveau, nouveau);
}

int renameat2(int dossierAncien, const char *ancien, int dossierNouveau, const char *nouveau,
              unsigned int options) noexcept
{
    static const auto reelle = suivante<decltype(&renameat2)>("renameat2");
    if (refuse(dossierAncien, ancien) || refuse(dossierNouveau, nouveau))
        return -1;
    return reelle(dossierAncien, ancien, dossierNouveau, nouveau, options);
}

int mkdir(const char *chemin, mode_t mode) noexcept
{
    static const auto reelle = suivante<decltype(&mkdir)>("mkdir");
    return refuse(AT_FDCWD, chemin) ? -1 : reelle(chemin, mode);
}

int mkdirat(int dossier, const char *chemin, mode_t mode) noexcept
{
    static const auto reelle = suivante<decltype(&mkdirat)>("mkdirat");
    return refuse(dossier, chemin) ? -1 : reelle(dossier, chemin, mode);
}

int unlink(const char *chemin) noexcept
{
    static const auto reelle = suivante<decltype(&unlink)>("unlink");
    return refuse(AT_FDCWD, chemin) ? -1 : reelle(chemin);
}

int unlinkat(int dossier, const char *chemin, int options) noexcept
{
    static const auto reelle = suivante<decltype(&unlinkat)>("unlinkat");
    return refuse(dossier, chemin) ? -1 : reelle(dossier, chemin, options);
}

int linkat(int dossierAncien, const char *ancien, int dossierNouveau, const char *nouveau, int options) noexcept
{
    static const auto reelle = suivante<decltype(&linkat)>("linkat");
    return refuse(dossierNouveau, nouveau) ? -1 : reelle(dossierAncien, ancien, dossierNouveau, nouveau, options);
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
