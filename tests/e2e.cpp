#include "e2e.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#ifndef TILECUT_BIN
#error "TILECUT_BIN must name the tool under test"
#endif

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place, so the template must be a writable string, which
    // then holds the real path.
    std::string templ = (fs::temp_directory_path() / "tilecut-test-XXXXXX").string();
    if (!mkdtemp(&templ[0]))
        throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

namespace {

// Reads both pipes to their ends, whichever the child writes first.
void drain(int out_fd, int err_fd, RunResult *r) {
    struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string *dest[2] = {&r->out, &r->err};
    int open_fds = 2;
    while (open_fds > 0) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; i++) {
            // Any event counts, not just POLLIN: a closed pipe with nothing left may report
            // POLLHUP alone, and the read of 0 then ends it. poll skips entries whose fd is -1.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char chunk[4096];
            ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                dest[i]->append(chunk, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                open_fds--;
            }
        }
    }
}

// Waits until the folder holds one of the tool's temporary files.
void await_temp(const std::string &dir) {
    // Gives up after 100000 looks with 50 us between them, at least 5 seconds.
    for (int i = 0; i < 100000; i++) {
        for (const auto &e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(".tilecut-", 0) == 0)
                return;
        usleep(50);
    }
    throw std::runtime_error("no temporary file showed in " + dir);
}

}  // namespace

std::vector<int> interrupt_signals() {
    return {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
            SIGPROF, SIGXCPU, SIGIO, SIGPWR, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
}

RunResult run_tool(const std::string &dir, const std::vector<std::string> &args,
                   const RunOptions &opt) {
    std::vector<std::string> store = opt.command;
    if (store.empty())
        store.push_back(TILECUT_BIN);
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &s : store)
        argv.push_back(&s[0]);
    argv.push_back(nullptr);

    // Pipes rather than files for the streams: they show nowhere among the
    // files the run leaves, and a file-size limit does not apply to them.
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        if (dup2(out[1], 1) < 0 || dup2(err[1], 2) < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        // Only as standard output and error: a process the run leaves
        // behind (a FUSE driver) would otherwise hold the pipes open.
        for (int fd : {out[0], err[0], out[1], err[1]})
            if (fd > 2)
                close(fd);
        umask(static_cast<mode_t>(opt.umask));
        // Interrupts as a user's shell hands them over, whatever the test
        // runner was started with.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig : interrupt_signals())
            signal(sig, SIG_DFL);
        for (int sig : opt.ignored)
            signal(sig, SIG_IGN);
        // A signal that dumps core would leave a core file in the folder.
        struct rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        if (opt.fsize_zero) {
            // With SIGXFSZ ignored, a write past the limit fails with EFBIG.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit lim = {0, 0};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        char *empty[] = {nullptr};
        execvp(argv[0], opt.no_argv0 ? empty : argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (pid > 0 && opt.interrupt) {
        if (opt.interrupt_on_temp)
            await_temp(dir);
        else
            usleep(static_cast<useconds_t>(opt.interrupt_after_us));
        kill(pid, opt.interrupt);
    }
    RunResult r;
    drain(out[0], err[0], &r);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status))
            r.status = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            r.signal = WTERMSIG(status);
    }
    return r;
}

std::map<std::string, std::string> snapshot(const std::string &dir) {
    std::map<std::string, std::string> entries;
    for (const auto &e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        // Links are tested first because is_directory follows them.
        if (e.is_symlink()) {
            entries[name] = "link to " + fs::read_symlink(e.path()).string();
        } else if (e.is_directory()) {
            entries[name] = "folder";
        } else {
            struct stat st;
            stat(e.path().c_str(), &st);
            // The mode is printed in decimal: 0644 shows as "mode 420".
            entries[name] = "mode " + std::to_string(st.st_mode & 07777) + ": " +
                            read_file(e.path().string());
        }
    }
    return entries;
}
