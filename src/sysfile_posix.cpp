// The file-system operations and interrupt handling on POSIX systems.
#include "sysfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "names.h"
#include "types.h"

namespace {

FileId id_of(const struct stat &st) {
    return FileId{static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino)};
}

// The signals whose default action ends the process and that come from
// outside, from a user, a build tool or a timer. Not SIGABRT, SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGTRAP or SIGSYS: these mean the process itself
// has gone wrong (abort() after the C or C++ run-time found its state
// broken, a bad access, a trap), and code that runs then cannot trust
// what it finds; they end the run as by default, and a temporary file can
// be left. SIGXFSZ is ignored by the run.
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

// Gives the open file the mode, unless it has it already: a file system
// without modes (vfat, exFAT) may refuse any change (ENOSYS, EPERM), and
// then a mode that matches is no reason to fail.
bool set_mode(int fd, mode_t mode) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    if ((st.st_mode & 07777) == mode)
        return true;
    return fchmod(fd, mode) == 0;
}

void unlink_tracked() {
    for (int i = 0; i < TEMP_SLOTS; i++)
        if (temp_used[i])
            unlink(temp_names[i]);
}

extern "C" void on_interrupt(int sig) {
    const int saved = errno;
    unlink_tracked();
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

// A path that names nothing: no such entry, or a part of it that is not
// a folder. Any other error says nothing about what is there.
bool is_missing(int e) { return e == ENOENT || e == ENOTDIR; }

PathKind path_identity(const char *path, FileId *id) {
    struct stat st;
    if (stat(path, &st) != 0)
        return is_missing(errno) ? PATH_MISSING : PATH_UNKNOWN;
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

namespace {

// Whether the folder holds an entry of each of the two names, exactly as
// spelled. False with errno set when it cannot be read.
bool holds_both(const std::string &folder, const std::string &a, const std::string &b,
                bool *both) {
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool seen_a = false;
    bool seen_b = false;
    errno = 0;
    while (const struct dirent *e = readdir(dir)) {
        seen_a = seen_a || a == e->d_name;
        seen_b = seen_b || b == e->d_name;
    }
    const int e = errno;
    closedir(dir);
    errno = e;
    *both = seen_a && seen_b;
    return e == 0;
}

}  // namespace

CaseMatch case_blind_match(FILE *fp, const char *fp_path, const char *path) {
    // Only a file's bytes can be lost to a rename over it; a device or a
    // pipe read as the map is no name's only copy.
    struct stat st;
    if (fstat(fileno(fp), &st) != 0)
        return CASE_UNKNOWN;
    if (!S_ISREG(st.st_mode))
        return CASE_OTHER_FILE;
    char real_a[PATH_MAX];
    char real_b[PATH_MAX];
    if (!realpath(fp_path, real_a) || !realpath(path, real_b))
        return CASE_UNKNOWN;
    const std::string a = real_a;
    const std::string b = real_b;
    if (!may_fold_equal(a, b))
        return CASE_OTHER_FILE;
    if (a == b)
        return CASE_SAME_FILE;
    // The first component where the spellings differ; the folder before
    // it is spelled alike in both, so it is one folder. Separators line
    // up in paths that may_fold_equal matches, but characters outside
    // ASCII may take another number of bytes, so each path is cut at its
    // own separator.
    size_t start = 0;
    for (size_t i = 0; i <= a.size() && a[i] == b[i]; i++)
        if (a[i] == '/')
            start = i + 1;
    const size_t end_a = a.find('/', start);
    const size_t end_b = b.find('/', start);
    const std::string name_a = a.substr(start, end_a == std::string::npos ? end_a : end_a - start);
    const std::string name_b = b.substr(start, end_b == std::string::npos ? end_b : end_b - start);
    bool both = false;
    if (!holds_both(start > 1 ? a.substr(0, start - 1) : "/", name_a, name_b, &both))
        return CASE_UNKNOWN;
    return both ? CASE_OTHER_FILE : CASE_SAME_FILE;
}

bool path_present(const char *path, bool *present) {
    struct stat st;
    if (lstat(path, &st) == 0) {
        *present = true;
        return true;
    }
    *present = false;
    return is_missing(errno);
}

size_t device_name_length(const char *) { return 0; }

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
    if (stat(like, &st) != 0)
        return is_missing(errno);
    if (!S_ISREG(st.st_mode))
        return true;
    // The read, write and execute bits only: set-user-ID, set-group-ID and
    // sticky on a file that now belongs to whoever ran the tool would hand
    // that user's rights to the file's runner.
    return set_mode(fileno(fp), st.st_mode & 0777);
}

bool copy_file(const char *from, const char *to, bool *made) {
    *made = false;
    struct stat st;
    if (lstat(from, &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        const ssize_t len = readlink(from, target, sizeof target - 1);
        if (len < 0)
            return false;
        target[len] = '\0';
        *made = symlink(target, to) == 0;
        return *made;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = EPERM;  // a device or a pipe: its bytes are not its content
        return false;
    }
    int in = open(from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    // Made with the mode it is to have: where the umask leaves it so,
    // set_mode needs no fchmod, which a file system without modes refuses.
    int out = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        const int e = errno;
        close(in);
        errno = e;
        return false;
    }
    *made = true;
    bool ok = true;
    char chunk[8192];
    for (;;) {
        ssize_t n = read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = write(out, chunk + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR)
                ok = false;
            else if (w > 0)
                done += w;
        }
        if (!ok)
            break;
    }
    ok = ok && set_mode(out, st.st_mode & 0777);
    // The time too, so that a header put back is not newer than what was
    // built from it, and a build tool does not take it for new. Where the
    // time cannot be set, the copy will do only if it has the time already.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (ok && futimens(out, times) != 0) {
        const int e = errno;
        struct stat got;
        ok = fstat(out, &got) == 0 && got.st_mtim.tv_sec == st.st_mtim.tv_sec &&
             got.st_mtim.tv_nsec == st.st_mtim.tv_nsec;
        errno = e;
    }
    ok = ok && fsync(out) == 0;
    int e = errno;
    if (close(out) != 0 && ok) {
        ok = false;
        e = errno;
    }
    close(in);
    errno = e;
    return ok;
}

bool replace_file(const char *from, const char *to) { return std::rename(from, to) == 0; }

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

void remove_tracked_temps() { unlink_tracked(); }

void write_error(const char *text) {
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t n = write(2, text, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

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
