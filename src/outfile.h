// Output files that only take their final name once complete.
#ifndef TILECUT_OUTFILE_H
#define TILECUT_OUTFILE_H

#include <cstdio>
#include <string>

#include "types.h"

// An output being written. The content goes to a temporary file in the
// folder of the final path; out_commit_pair renames it into place. What
// is left of the temporary file is removed when it goes out of scope, so
// that nothing stays behind when the run ends by an exception.
struct OutFile {
    const char *path = nullptr;  // final name
    std::string tmp;             // temporary name, empty once gone
    int slot = -1;               // where an interrupt finds tmp to remove it
    FILE *fp = nullptr;

    OutFile() = default;
    ~OutFile();
    OutFile(const OutFile &) = delete;
    OutFile &operator=(const OutFile &) = delete;
};

// Creates the temporary file for path. A new output gets the permissions
// a plain create would give; one that replaces an existing file keeps
// that file's read, write and execute bits.
bool out_open(OutFile *out, const char *path, std::string *err);

// Flushes the stream, writes the file through to the disk and closes it,
// checking every step.
bool out_close(OutFile *out, std::string *err);

// Renames both closed temporary files to their final names, as one step:
// when the second cannot take its name, the first output is put back as
// it was (the earlier file, or no file), so a failed commit changes
// nothing. Then the folder is written through to the disk. Interrupts are
// held off meanwhile. When a step fails and the folder cannot be put back
// as it was, or a file is left that is neither output, *err says what
// the folder holds.
bool out_commit_pair(OutFile *first, OutFile *second, std::string *err);

// Closes and removes whatever is left of the temporary file. When it
// cannot be removed, the name and the reason are added to *err (which
// holds the run's message already) and it returns false.
bool out_discard(OutFile *out, std::string *err);

#endif
