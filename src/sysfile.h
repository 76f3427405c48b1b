// The few file-system operations that differ between POSIX and Windows.
#ifndef TILECUT_SYSFILE_H
#define TILECUT_SYSFILE_H

#include <cstddef>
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

// PATH_UNKNOWN: the system could not say (an I/O error, no permission to
// look), with errno set. A check that needs the answer refuses the run
// rather than take the path for missing.
enum PathKind { PATH_MISSING, PATH_FILE, PATH_FOLDER, PATH_UNKNOWN };

// What is at path (following links), and which file it is.
PathKind path_identity(const char *path, FileId *id);

// Which file an open stream reads. False with errno set.
bool stream_identity(FILE *fp, FileId *id);

enum CaseMatch { CASE_OTHER_FILE, CASE_SAME_FILE, CASE_UNKNOWN };

// Whether path, which names a file, may be the file open on fp (opened as
// fp_path) under a spelling that differs in case, as on a file system
// that ignores case (vfat, exFAT; on Windows any). Device and inode cannot
// say so there: through FUSE, each spelling of a name gets a number of its
// own. Compares both paths made absolute, with symbolic links resolved;
// where they match (may_fold_equal), CASE_SAME_FILE unless the folder
// where they first differ holds both spellings as two entries, which only
// a file system that tells case apart can. CASE_UNKNOWN, with errno set,
// when the system cannot say.
CaseMatch case_blind_match(FILE *fp, const char *fp_path, const char *path);

// Sets *present to whether path names anything (a symbolic link itself,
// not what it names). False with errno set when the system cannot say.
bool path_present(const char *path, bool *present);

// On Windows, where the file name of path is a device's (CON, NUL, COM1,
// ...) with any extension, so that opening it opens the device: the
// length of the device's name at the start of path_tail(path). Else 0.
size_t device_name_length(const char *path);

// The folder part of path, up to and including its last separator; empty
// for a path in the current folder.
const char *path_tail(const char *path);

// Creates path, which must not exist, for writing as a text stream, with
// the permissions of a plain create. Returns null with errno set.
FILE *create_new(const char *path);

// Gives the file being written on fp the permissions of the existing file
// at like, if there is one (its read, write and execute bits; on Windows
// its read-only attribute), changing them only where they differ. False
// with errno set when like is there but cannot be looked at, or the
// permissions cannot be set.
bool copy_permissions(FILE *fp, const char *like);

// Makes to, which must not exist (EEXIST), a copy of the file at from:
// its bytes, permissions and modification time (a symbolic link: one to
// the same target), written through to the disk. For file systems that
// cannot give a file a second name. False with errno set, also where the
// time cannot be given to the copy; *made says whether to was made all
// the same, for the caller to remove.
bool copy_file(const char *from, const char *to, bool *made);

// Renames from to to, replacing a file of that name. False with errno set.
bool replace_file(const char *from, const char *to);

// Gives the file at from (a link itself, not what it names) the second
// name to, which must not exist. False with errno set.
bool link_file(const char *from, const char *to);

// Removes the file at path (on Windows, also a read-only one). False with
// errno set.
bool remove_file(const char *path);

// Writes what the stream holds, flushed, through to the disk.
bool sync_file(FILE *fp);

// Writes the folder of path (its entries: names made, renamed and
// removed) through to the disk, where the system allows it.
bool sync_folder(const char *path);

int process_id();

// Temporary files that an interrupted run removes before it ends: on any
// signal whose default action ends the process (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGALRM, the user and real-time signals, ...), but for SIGABRT
// and those that a fault of the program itself raises, or on Windows on
// Ctrl-C, Ctrl-Break and the closing of the console. The run then ends as
// the signal would have ended it; on Windows with STATUS_CONTROL_C_EXIT.
// Signals ignored when the run starts stay ignored.
void remove_temps_on_interrupt();

// Removes the temporary files named by track_temp now, without allocating
// or taking a lock: for a run that must end at once (no memory left).
void remove_tracked_temps();

// Writes text to standard error as it is, without allocating.
void write_error(const char *text);

// Names a temporary file to remove on an interrupt; returns its slot, or
// -1 when all TEMP_SLOTS are taken. Call it inside an InterruptHold, right
// after creating the file, so that no interrupt can fall in between.
constexpr int TEMP_SLOTS = 4;
int track_temp(const char *path);

// The file is gone, or has its final name: an interrupt leaves it alone.
void untrack_temp(int slot);

// Holds interrupts off while it lives, for steps that must not be cut in
// two (creating and naming a temporary file; committing both outputs).
// An interrupt that comes meanwhile takes effect when the outermost
// hold ends.
class InterruptHold {
  public:
    InterruptHold();
    ~InterruptHold();
    InterruptHold(const InterruptHold &) = delete;
    InterruptHold &operator=(const InterruptHold &) = delete;
};

#endif
