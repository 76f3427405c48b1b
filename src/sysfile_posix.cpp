// The file-system operations and interrupt handling on POSIX systems.
#include "sysfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "types.h"

namespace {

FileId id_of(const struct stat &st) {
    return FileId{static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino)};
}

// The signals whose default action ends the process, but for SIGABRT and
// the ones that a fault of the program itself raises (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGTRAP, SIGSYS): any of these may come from outside,
// from a user, a build tool or a timer. SIGXFSZ is ignored by the run.
const int INTERRUPTS[] = {
    SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
    SIGXCPU,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// Calls f for each interrupt, the real-time signals included.
template <typename F>
void each_interrupt(F f) {
    for (int sig : INTERRUPTS)
        f(sig);
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
        f(sig);
#endif
}

// The temporary files to remove, in fixed buffers so that the handler
// needs nothing but unlink. A temporary name is the output's folder (at
// most PATH_LEN characters) and a short file name.
constexpr size_t TEMP_NAME_LEN = 320;
char temp_names[TEMP_SLOTS][TEMP_NAME_LEN];
volatile sig_atomic_t temp_used[TEMP_SLOTS];

int hold_depth = 0;
sigset_t held_mask;

sigset_t interrupt_set() {
    sigset_t set;
    sigemptyset(&set);
    each_interrupt([&](int sig) { sigaddset(&set, sig); });
    return set;
}

extern "C" void on_interrupt(int sig) {
    const int saved = errno;
    for (int i = 0; i < TEMP_SLOTS; i++)
        if (temp_used[i])
            unlink(temp_names[i]);
    // The handler was reset to the default on entry and the signal is
    // blocked until it returns, so this ends the process as the signal
    // would have, and the parent sees which one.
    raise(sig);
    errno = saved;
}

}  // namespace

const char *path_tail(const char *path) {
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

PathKind path_identity(const char *path, FileId *id) {
    struct stat st;
    if (stat(path, &st) != 0)
        return PATH_MISSING;
    *id = id_of(st);
    return S_ISDIR(st.st_mode) ? PATH_FOLDER : PATH_FILE;
}

bool stream_identity(FILE *fp, FileId *id) {
    struct stat st;
    if (fstat(fileno(fp), &st) != 0)
        return false;
    *id = id_of(st);
    return true;
}

FILE *create_new(const char *path) {
    // 0666 here, less the umask, is what a plain create gives.
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    FILE *fp = fdopen(fd, "w");
    if (!fp) {
        int e = errno;
        close(fd);
        unlink(path);
        errno = e;
    }
    return fp;
}

bool copy_permissions(FILE *fp, const char *like) {
    struct stat st;
    if (stat(like, &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    // The read, write and execute bits only: set-user-ID, set-group-ID and
    // sticky on a file that now belongs to whoever ran the tool would hand
    // that user's rights to the file's runner.
    return fchmod(fileno(fp), st.st_mode & 0777) == 0;
}

bool replace_file(const char *from, const char *to) { return std::rename(from, to) == 0; }

bool move_file(const char *from, const char *to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The file system cannot refuse to replace (EINVAL): look first. The
    // names moved onto are this run's own temporary names.
#endif
    struct stat st;
    if (lstat(to, &st) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT)
        return false;
    return std::rename(from, to) == 0;
}

bool link_file(const char *from, const char *to) { return linkat(AT_FDCWD, from, AT_FDCWD, to, 0) == 0; }

bool remove_file(const char *path) { return unlink(path) == 0; }

bool sync_file(FILE *fp) { return fsync(fileno(fp)) == 0; }

bool sync_folder(const char *path) {
    // In a buffer of its own: this runs inside the commit, where nothing
    // may allocate.
    char dir[PATH_LEN + 2] = ".";
    const size_t len = static_cast<size_t>(path_tail(path) - path);
    if (len > 0 && len < sizeof dir) {
        std::memcpy(dir, path, len);
        dir[len] = '\0';
    }
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems have no way to sync a folder, and say EINVAL.
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    int e = errno;
    close(fd);
    errno = e;
    return ok;
}

int process_id() { return static_cast<int>(getpid()); }

void remove_temps_on_interrupt() {
    struct sigaction act;
    std::memset(&act, 0, sizeof act);
    act.sa_handler = on_interrupt;
    act.sa_mask = interrupt_set();
    act.sa_flags = SA_RESETHAND;
    // One call a signal, with the interrupts held: a signal that was
    // ignored gets its SIG_IGN back before it can arrive, and setting it
    // discards one that came meanwhile.
    InterruptHold hold;
    each_interrupt([&](int sig) {
        struct sigaction old;
        if (sigaction(sig, &act, &old) == 0 && old.sa_handler == SIG_IGN)
            sigaction(sig, &old, nullptr);
    });
}

int track_temp(const char *path) {
    if (std::strlen(path) >= TEMP_NAME_LEN)
        return -1;
    for (int i = 0; i < TEMP_SLOTS; i++) {
        if (!temp_used[i]) {
            std::strcpy(temp_names[i], path);
            temp_used[i] = 1;
            return i;
        }
    }
    return -1;
}

void untrack_temp(int slot) {
    if (slot >= 0 && slot < TEMP_SLOTS)
        temp_used[slot] = 0;
}

InterruptHold::InterruptHold() {
    if (hold_depth++ == 0) {
        const sigset_t set = interrupt_set();
        sigprocmask(SIG_BLOCK, &set, &held_mask);
    }
}

InterruptHold::~InterruptHold() {
    if (--hold_depth == 0)
        sigprocmask(SIG_SETMASK, &held_mask, nullptr);
}
