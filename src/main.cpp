// tilecut: cuts a rectangle out of a tile map and writes it as C source.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "fail.h"
#include "run.h"
#include "sysfile.h"

#ifdef _WIN32
// Has the start-up code expand * and ? in arguments outside double quotes,
// as a shell would elsewhere.
extern "C" {
int _dowildcard = -1;
}
#endif

namespace {

const char OUT_OF_MEMORY[] = "tilecut: out of memory\n";

// The one exception the tool meets is std::bad_alloc, and the run-time
// ends the process this way when it has no memory even to throw it (the
// allocation of the exception fails, and its reserve is empty when the
// memory ran out at the start) or when it runs out again while unwinding.
// Nothing here allocates: the temporary files are removed by the names
// kept for an interrupt, and the message is written as it is.
[[noreturn]] void on_terminate() {
    remove_tracked_temps();
    write_error(OUT_OF_MEMORY);
    std::_Exit(1);
}

// Help and version go to standard output; a failed write there is an error.
int print_out(const char *text) {
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::perror("tilecut: cannot write to standard output");
        return 1;
    }
    return 0;
}

// A message names files and arguments as given, which may hold control
// characters; escaped, it stays one line.
int report(const std::string &err) {
    std::fprintf(stderr, "tilecut: %s\n", printable(err).c_str());
    return 1;
}

int run_main(int argc, char **argv) {
#ifdef SIGXFSZ
    // Past a file-size limit, a write should fail and be reported, with the
    // temporary files removed, rather than kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    remove_temps_on_interrupt();
    Options opt;
    std::string err;
    const std::string name = printable(usage_name(argc, argv));
    switch (parse_args(argc, argv, &opt, &err)) {
    case ARGS_USAGE:
        std::fprintf(stderr, USAGE_FORMAT, name.c_str());
        return 1;
    case ARGS_HELP:
        std::fprintf(stdout, USAGE_FORMAT, name.c_str());
        return print_out(HELP_TEXT);
    case ARGS_VERSION:
        return print_out(VERSION_TEXT);
    case ARGS_BAD:
        return report(err);
    case ARGS_RUN:
        break;
    }
    const time_t timer = std::time(nullptr);
    std::optional<InterruptHold> late_hold;
    const int status = run_conversion(opt, timer, &err, &late_hold) ? 0 : report(err);
    // An interrupt held off since the commit ends the run now, after the
    // message that names what the commit left.
    late_hold.reset();
    return status;
}

}  // namespace

int main(int argc, char **argv) {
    std::set_terminate(on_terminate);
    try {
        return run_main(argc, argv);
    } catch (const std::bad_alloc &) {
        // The temporary files are gone with the objects that made them.
        write_error(OUT_OF_MEMORY);
        return 1;
    }
}
