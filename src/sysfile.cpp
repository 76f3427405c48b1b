/*
 * Answers which file a path or stream is, creates and replaces files, and splits paths, once for
 * Windows and once for POSIX. A file's identity is a volume and index pair, filled the same way
 * from a path or an open stream, so the two can be compared with ==. Creation refuses a name that
 * exists, while replacement takes the name over. The Windows half translates system error codes,
 * so that a failed replacement is reported in errno on both systems.
 */
#include "sysfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

// Returns a pointer into path itself, so it lives only as long as path does. "out/tiles.c" gives
// "tiles.c", a path without a separator comes back whole, and "out/" gives the empty string at its
// end.
const char *path_tail(const char *path) {
    const char *tail = path;
    for (const char *p = path; *p; p++) {
#ifdef _WIN32
        // The colon counts too, since a drive can stand before a name without a slash: "C:tiles.c"
        // gives "tiles.c".
        if (*p == '\\' || *p == ':')
            tail = p + 1;
#endif
        if (*p == '/')
            tail = p + 1;
    }
    return tail;
}

#ifdef _WIN32

namespace {

// errno for the Windows errors a file operation here can meet.
int errno_of(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
        return EINVAL;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    default:
        return EIO;
    }
}

// Leaves h open for the caller to close; folder may be null when the caller has no use for it.
bool handle_identity(HANDLE h, FileId *id, bool *folder) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info))
        return false;
    id->volume = info.dwVolumeSerialNumber;
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. High 1 and low 2 give 0x100000002.
    id->index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    if (folder)
        *folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

}  // namespace

PathKind path_identity(const char *path, FileId *id) {
    // Opening for attributes only works on folders too (with backup
    // semantics) and follows links to the file they name.
    HANDLE h = CreateFileA(path, FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return PATH_MISSING;
    bool folder = false;
    bool known = handle_identity(h, id, &folder);
    CloseHandle(h);
    if (!known)
        return PATH_MISSING;
    return folder ? PATH_FOLDER : PATH_FILE;
}

bool stream_identity(FILE *fp, FileId *id) {
    // The handle still belongs to the stream, so it is not closed here.
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fp)));
    return h != INVALID_HANDLE_VALUE && handle_identity(h, id, nullptr);
}

FILE *create_new(const char *path) {
    int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    FILE *fp = _fdopen(fd, "w");
    if (!fp) {
        // _close may set errno itself, so the reason _fdopen gave is kept across it.
        int e = errno;
        _close(fd);
        errno = e;
    }
    return fp;
}

bool copy_permissions(FILE *, const char *) { return true; }

bool replace_file(const char *from, const char *to) {
    // rename() will not replace an existing file here.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING))
        return true;
    errno = errno_of(GetLastError());
    return false;
}

void remove_file(const char *path) { _unlink(path); }

int process_id() { return _getpid(); }

#else

namespace {

// Inode numbers repeat between devices, so the device number is part of the identity.
FileId id_of(const struct stat &st) {
    return FileId{static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino)};
}

}  // namespace

PathKind path_identity(const char *path, FileId *id) {
    struct stat st;
    if (stat(path, &st) != 0)
        return PATH_MISSING;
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

FILE *create_new(const char *path) {
    // 0666 here, less the umask, is what a plain create gives.
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    // From here the stream owns fd, and fclose closes both.
    FILE *fp = fdopen(fd, "w");
    if (!fp) {
        int e = errno;
        close(fd);
        errno = e;
    }
    return fp;
}

bool copy_permissions(FILE *fp, const char *like) {
    struct stat st;
    if (stat(like, &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    // The mask drops the file type, so 0100644 becomes 0644. Unlike the mode given to open, this
    // one is not reduced by the umask.
    return fchmod(fileno(fp), st.st_mode & 07777) == 0;
}

bool replace_file(const char *from, const char *to) { return std::rename(from, to) == 0; }

void remove_file(const char *path) { unlink(path); }

int process_id() { return static_cast<int>(getpid()); }

#endif
