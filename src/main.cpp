// tilecut: cuts a rectangle out of a tile map and writes it as C source.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>

#include "run.h"

#ifdef _WIN32
// Has the start-up code expand * and ? in arguments outside double quotes,
// as a shell would elsewhere.
extern "C" {
int _dowildcard = -1;
}
#endif

namespace {

// Help and version go to standard output; a failed write there is an error.
int print_out(const char *text) {
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::perror("tilecut: cannot write to standard output");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
#ifdef SIGXFSZ
    // Past a file-size limit, a write should fail and be reported, with the
    // temporary files removed, rather than kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    Options opt;
    std::string err;
    switch (parse_args(argc, argv, &opt, &err)) {
    case ARGS_USAGE:
        std::fprintf(stderr, USAGE_FORMAT, usage_name(argc, argv));
        return 1;
    case ARGS_HELP:
        std::fprintf(stdout, USAGE_FORMAT, usage_name(argc, argv));
        return print_out(HELP_TEXT);
    case ARGS_VERSION:
        return print_out(VERSION_TEXT);
    case ARGS_BAD:
        std::fprintf(stderr, "tilecut: %s\n", err.c_str());
        return 1;
    case ARGS_RUN:
        break;
    }
    const time_t timer = std::time(nullptr);
    if (!run_conversion(opt, timer, &err)) {
        std::fprintf(stderr, "tilecut: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
