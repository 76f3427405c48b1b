// Output files that only take their final name once complete.
#ifndef TILECUT_OUTFILE_H
#define TILECUT_OUTFILE_H

#include <cstdio>
#include <string>

#include "types.h"

// An output being written. The content goes to a temporary file in the
// folder of the final path; out_commit_pair renames it into place.
struct OutFile {
    const char *path = nullptr;  // final name
    std::string tmp;             // temporary name, empty once gone
    int slot = -1;               // where an interrupt finds tmp to remove it
    FILE *fp = nullptr;
};

// Creates the temporary file for path. A new output gets the permissions
// a plain create would give; one that replaces an existing file keeps
// that file's read, write and execute bits.
bool out_open(OutFile *out, const char *path, std::string *err);

// Flushes and closes the stream, checking every step.
bool out_close(OutFile *out, std::string *err);

// Renames both closed temporary files to their final names, as one step:
// when the second cannot take its name, the first output is put back as
// it was (the earlier file, or no file), so a failed commit changes
// nothing. Interrupts are held off meanwhile.
bool out_commit_pair(OutFile *first, OutFile *second, std::string *err);

// Closes and removes whatever is left of the temporary file.
void out_discard(OutFile *out);

#endif
