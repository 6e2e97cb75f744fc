// Preloaded (LD_PRELOAD) into a program to make the file system behave as a
// network or FAT disk does: unnamed files (O_TMPFILE) are refused with
// EOPNOTSUPP. With FABLOTIN_JOURNAL naming a file, each rename and each fsync
// of a folder is also noted there, one line each, in order. With
// FABLOTIN_LECTURE_SEULE naming a folder (absolute, without ".."), that folder
// and all it holds behave as on a disk mounted read-only, whoever runs the
// program, root included: opening a file there to write or create it, making
// a folder, renaming or removing fail with EROFS. With FABLOTIN_LENT naming a
// folder, every file call on a path there (or on a file opened there) first
// waits FABLOTIN_LENT_MS milliseconds, as on a struggling school server, and
// is noted in the journal as "lent <kind> <path>": open, stat, list, lock,
// sync, rename, remove, mkdir, link, chmod, realpath, readlink, statvfs. Reads
// and writes of an open file are neither slowed nor noted.
// Built without the sanitizers, which would insist on coming first.
#undef _FORTIFY_SOURCE
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <climits>
#include <string>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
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
        static const auto litLien = suivante<ssize_t (*)(const char *, char *, size_t)>("readlink");
        const std::string lien = "/proc/self/fd/" + std::to_string(dossier);
        if (litLien(lien.c_str(), base, sizeof base - 1) < 0)
            return chemin;
    }
    return chemin[0] == '\0' ? std::string(base) : std::string(base) + '/' + chemin;
}

// True when the path lies in the folder named by the environment variable
// nomVariable (absolute, without ".."), the folder itself included.
bool sousDossier(const char *nomVariable, const std::string &vise)
{
    const char *variable = std::getenv(nomVariable);
    if (variable == nullptr || variable[0] == '\0')
        return false;
    std::string dossier(variable);
    while (dossier.size() > 1 && dossier.back() == '/')
        dossier.pop_back();
    return vise.compare(0, dossier.size(), dossier) == 0
           && (vise.size() == dossier.size() || vise[dossier.size()] == '/');
}

bool enLectureSeule(int dossier, const char *chemin)
{
    return sousDossier("FABLOTIN_LECTURE_SEULE", absolu(dossier, chemin));
}

// ---- The slow folder ----

// A call of that kind on the path: slowed and noted when the path lies in the
// slow folder. errno is left as the caller had it.
void lent(const char *genre, int dossier, const char *chemin)
{
    if (std::getenv("FABLOTIN_LENT") == nullptr || chemin == nullptr)
        return;
    const int erreur = errno;
    const std::string vise = absolu(dossier, chemin);
    if (sousDossier("FABLOTIN_LENT", vise)) {
        note(("lent " + std::string(genre) + ' ' + vise + '\n').c_str());
        const char *attente = std::getenv("FABLOTIN_LENT_MS");
        const long ms = attente == nullptr ? 0 : std::strtol(attente, nullptr, 10);
        if (ms > 0) {
            timespec pause{ms / 1000, (ms % 1000) * 1000000};
            while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
            }
        }
    }
    errno = erreur;
}

// The same for a call on an open file, known by the path it was opened at.
void lentFd(const char *genre, int fd)
{
    if (std::getenv("FABLOTIN_LENT") != nullptr && fd >= 0)
        lent(genre, fd, "");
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
    lent("open", dossier, chemin);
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
    lent("rename", AT_FDCWD, nouveau);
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
    lent("rename", dossierNouveau, nouveau);
    if (refuse(dossierAncien, ancien) || refuse(dossierNouveau, nouveau))
        return -1;
    return reelle(dossierAncien, ancien, dossierNouveau, nouveau);
}

int renameat2(int dossierAncien, const char *ancien, int dossierNouveau, const char *nouveau,
              unsigned int options) noexcept
{
    static const auto reelle = suivante<decltype(&renameat2)>("renameat2");
    lent("rename", dossierNouveau, nouveau);
    if (refuse(dossierAncien, ancien) || refuse(dossierNouveau, nouveau))
        return -1;
    return reelle(dossierAncien, ancien, dossierNouveau, nouveau, options);
}

int mkdir(const char *chemin, mode_t mode) noexcept
{
    static const auto reelle = suivante<decltype(&mkdir)>("mkdir");
    lent("mkdir", AT_FDCWD, chemin);
    return refuse(AT_FDCWD, chemin) ? -1 : reelle(chemin, mode);
}

int mkdirat(int dossier, const char *chemin, mode_t mode) noexcept
{
    static const auto reelle = suivante<decltype(&mkdirat)>("mkdirat");
    lent("mkdir", dossier, chemin);
    return refuse(dossier, chemin) ? -1 : reelle(dossier, chemin, mode);
}

int unlink(const char *chemin) noexcept
{
    static const auto reelle = suivante<decltype(&unlink)>("unlink");
    lent("remove", AT_FDCWD, chemin);
    return refuse(AT_FDCWD, chemin) ? -1 : reelle(chemin);
}

int unlinkat(int dossier, const char *chemin, int options) noexcept
{
    static const auto reelle = suivante<decltype(&unlinkat)>("unlinkat");
    lent("remove", dossier, chemin);
    return refuse(dossier, chemin) ? -1 : reelle(dossier, chemin, options);
}

int linkat(int dossierAncien, const char *ancien, int dossierNouveau, const char *nouveau, int options) noexcept
{
    static const auto reelle = suivante<decltype(&linkat)>("linkat");
    lent("link", dossierNouveau, nouveau);
    return refuse(dossierNouveau, nouveau) ? -1 : reelle(dossierAncien, ancien, dossierNouveau, nouveau, options);
}

int fsync(int fd)
{
    static const auto reelle = suivante<decltype(&fsync)>("fsync");
    static const auto etatFd = suivante<int (*)(int, struct stat *)>("fstat");
    lentFd("sync", fd);
    const int resultat = reelle(fd);
    struct stat etat {};
    if (resultat == 0 && etatFd(fd, &etat) == 0 && S_ISDIR(etat.st_mode))
        note("fsync dossier\n");
    return resultat;
}

// ---- Calls that only the slow folder watches ----

int fdatasync(int fd)
{
    static const auto reelle = suivante<decltype(&fdatasync)>("fdatasync");
    lentFd("sync", fd);
    return reelle(fd);
}

int flock(int fd, int operation) noexcept
{
    static const auto reelle = suivante<decltype(&flock)>("flock");
    // Releasing a lock is told to the server too, but costs no wait for its answer.
    if ((operation & LOCK_UN) == 0)
        lentFd("lock", fd);
    return reelle(fd, operation);
}

int stat(const char *chemin, struct stat *etat) noexcept
{
    static const auto reelle = suivante<decltype(&stat)>("stat");
    lent("stat", AT_FDCWD, chemin);
    return reelle(chemin, etat);
}

int stat64(const char *chemin, struct stat64 *etat) noexcept
{
    static const auto reelle = suivante<decltype(&stat64)>("stat64");
    lent("stat", AT_FDCWD, chemin);
    return reelle(chemin, etat);
}

int lstat(const char *chemin, struct stat *etat) noexcept
{
    static const auto reelle = suivante<decltype(&lstat)>("lstat");
    lent("stat", AT_FDCWD, chemin);
    return reelle(chemin, etat);
}

int lstat64(const char *chemin, struct stat64 *etat) noexcept
{
    static const auto reelle = suivante<decltype(&lstat64)>("lstat64");
    lent("stat", AT_FDCWD, chemin);
    return reelle(chemin, etat);
}

int fstat(int fd, struct stat *etat) noexcept
{
    static const auto reelle = suivante<decltype(&fstat)>("fstat");
    lentFd("stat", fd);
    return reelle(fd, etat);
}

int fstat64(int fd, struct stat64 *etat) noexcept
{
    static const auto reelle = suivante<decltype(&fstat64)>("fstat64");
    lentFd("stat", fd);
    return reelle(fd, etat);
}

int fstatat(int dossier, const char *chemin, struct stat *etat, int options) noexcept
{
    static const auto reelle = suivante<decltype(&fstatat)>("fstatat");
    lent("stat", dossier, chemin);
    return reelle(dossier, chemin, etat, options);
}

int fstatat64(int dossier, const char *chemin, struct stat64 *etat, int options) noexcept
{
    static const auto reelle = suivante<decltype(&fstatat64)>("fstatat64");
    lent("stat", dossier, chemin);
    return reelle(dossier, chemin, etat, options);
}

int statx(int dossier, const char *chemin, int options, unsigned int masque, struct statx *etat) noexcept
{
    static const auto reelle = suivante<decltype(&statx)>("statx");
    lent("stat", dossier, chemin);
    return reelle(dossier, chemin, options, masque, etat);
}

int access(const char *chemin, int mode) noexcept
{
    static const auto reelle = suivante<decltype(&access)>("access");
    lent("stat", AT_FDCWD, chemin);
    return reelle(chemin, mode);
}

int faccessat(int dossier, const char *chemin, int mode, int options) noexcept
{
    static const auto reelle = suivante<decltype(&faccessat)>("faccessat");
    lent("stat", dossier, chemin);
    return reelle(dossier, chemin, mode, options);
}

ssize_t readlink(const char *chemin, char *tampon, size_t taille) noexcept
{
    static const auto reelle = suivante<decltype(&readlink)>("readlink");
    lent("readlink", AT_FDCWD, chemin);
    return reelle(chemin, tampon, taille);
}

char *realpath(const char *chemin, char *resolu) noexcept
{
    static const auto reelle = suivante<decltype(&realpath)>("realpath");
    lent("realpath", AT_FDCWD, chemin);
    return reelle(chemin, resolu);
}

DIR *opendir(const char *chemin)
{
    static const auto reelle = suivante<decltype(&opendir)>("opendir");
    lent("list", AT_FDCWD, chemin);
    return reelle(chemin);
}

int chmod(const char *chemin, mode_t mode) noexcept
{
    static const auto reelle = suivante<decltype(&chmod)>("chmod");
    lent("chmod", AT_FDCWD, chemin);
    return reelle(chemin, mode);
}

int fchmod(int fd, mode_t mode) noexcept
{
    static const auto reelle = suivante<decltype(&fchmod)>("fchmod");
    lentFd("chmod", fd);
    return reelle(fd, mode);
}

int link(const char *ancien, const char *nouveau) noexcept
{
    static const auto reelle = suivante<decltype(&link)>("link");
    lent("link", AT_FDCWD, nouveau);
    return reelle(ancien, nouveau);
}

int statvfs(const char *chemin, struct statvfs *etat) noexcept
{
    static const auto reelle = suivante<decltype(&statvfs)>("statvfs");
    lent("statvfs", AT_FDCWD, chemin);
    return reelle(chemin, etat);
}

int statvfs64(const char *chemin, struct statvfs64 *etat) noexcept
{
    static const auto reelle = suivante<decltype(&statvfs64)>("statvfs64");
    lent("statvfs", AT_FDCWD, chemin);
    return reelle(chemin, etat);
}

} // extern "C"
