// Output files that only take their final name once complete.
#ifndef TILECUT_OUTFILE_H
#define TILECUT_OUTFILE_H

#include <cstdio>
#include <string>

#include "types.h"

// An output being written. The content goes to a temporary file in the
// folder of the final path; out_commit renames it into place.
struct OutFile {
    const char *path = nullptr;  // final name
    std::string tmp;             // temporary name, empty once gone
    FILE *fp = nullptr;
};

// Creates the temporary file for path. A new output gets the permissions
// a plain create would give; one that replaces an existing file keeps
// that file's permissions.
bool out_open(OutFile *out, const char *path, std::string *err);

// Flushes and closes the stream, checking every step.
bool out_close(OutFile *out, std::string *err);

// Renames the closed temporary file to the final name.
bool out_commit(OutFile *out, std::string *err);

// Closes and removes whatever is left of the temporary file.
void out_discard(OutFile *out);

#endif
