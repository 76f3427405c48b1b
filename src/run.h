// The command line and the run sequence of one conversion.
#ifndef TILECUT_RUN_H
#define TILECUT_RUN_H

#include <ctime>
#include <optional>
#include <string>

#include "sysfile.h"
#include "types.h"

struct Options {
    int flag = 0;                    // FLAG_COMPRESS for the packed listing
    const char *namfile = nullptr;   // the map file
    const char *varname = nullptr;   // output stem, array name and macro prefix
    Bounds bounds = {0, 0, 0, 0};
};

enum ArgsResult {
    ARGS_RUN,      // convert with the options
    ARGS_USAGE,    // arguments missing: the usage line, status 1
    ARGS_HELP,     // the help text, status 0
    ARGS_VERSION,  // the version, status 0
    ARGS_BAD,      // a rectangle field out of range: the message, status 1
};

extern const char USAGE_FORMAT[];
extern const char HELP_TEXT[];
extern const char VERSION_TEXT[];

// Reads the command line into opt. May modify the rectangle argument.
ArgsResult parse_args(int argc, char **argv, Options *opt, std::string *err);

// Fills out's four fields, in order, from the comma-separated text,
// reading each the way atoi does (7px is 7, letters are 0); empty fields
// vanish and fields that are not there stay as they are. Fails only for a
// number outside 32 bits. Modifies text.
bool parse_bounds(char *text, Bounds *out, std::string *err);

// The program name the usage line shows.
const char *usage_name(int argc, char **argv);

// Converts the rectangle of the map into "<varname>.h" and "<varname>.c".
// On failure sets *err and leaves every file as it was. With late_hold,
// interrupts are held off in it from the start of the commit on, for the
// caller to let them in once the message is out: an interrupt in the
// commit then cannot end the run before it names a file it left.
bool run_conversion(const Options &opt, const time_t &timer, std::string *err,
                    std::optional<InterruptHold> *late_hold = nullptr);

#endif
