// The few file-system operations that differ between POSIX and Windows.
#ifndef TILECUT_SYSFILE_H
#define TILECUT_SYSFILE_H

#include <cstdio>

// Which file a path or stream is, whatever the spelling of its path or the
// links that lead to it.
struct FileId {
    unsigned long long volume;
    unsigned long long index;
};

inline bool operator==(const FileId &a, const FileId &b) {
    return a.volume == b.volume && a.index == b.index;
}

enum PathKind { PATH_MISSING, PATH_FILE, PATH_FOLDER };

// What is at path (following links), and which file it is.
PathKind path_identity(const char *path, FileId *id);

// Which file an open stream reads.
bool stream_identity(FILE *fp, FileId *id);

// The folder part of path, up to and including its last separator; empty
// for a path in the current folder.
const char *path_tail(const char *path);

// Creates path, which must not exist, for writing as a text stream, with
// the permissions of a plain create. Returns null with errno set.
FILE *create_new(const char *path);

// Gives the file being written on fp the permissions of the existing file
// at like, if there is one.
bool copy_permissions(FILE *fp, const char *like);

// Renames from to to, replacing a file of that name. False with errno set.
bool replace_file(const char *from, const char *to);

void remove_file(const char *path);

int process_id();

#endif
