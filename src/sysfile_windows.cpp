// The file-system operations and console interrupts on Windows.
#include "sysfile.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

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
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return EPERM;
    default:
        return EIO;
    }
}

// The errors that say a path names nothing, rather than that the system
// could not look.
bool is_missing(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
           code == ERROR_INVALID_NAME || code == ERROR_INVALID_DRIVE ||
           code == ERROR_BAD_NETPATH || code == ERROR_BAD_PATHNAME ||
           code == ERROR_DIRECTORY;
}

// Sets the attributes of the open file, leaving its times alone (zero in
// FILE_BASIC_INFO means unchanged).
bool set_attributes(HANDLE h, DWORD attrs) {
    FILE_BASIC_INFO info;
    std::memset(&info, 0, sizeof info);
    info.FileAttributes = attrs ? attrs : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(h, FileBasicInfo, &info, sizeof info) != 0;
}

HANDLE handle_of(FILE *fp) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fp))); }

bool handle_identity(HANDLE h, FileId *id, bool *folder) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info))
        return false;
    id->volume = info.dwVolumeSerialNumber;
    id->index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    if (folder)
        *folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

// The temporary files to remove on an interrupt. The console's handler
// runs on a thread of its own, so the lock keeps it from reading a name
// half written, and from running in the middle of a held step.
constexpr size_t TEMP_NAME_LEN = 320;
char temp_names[TEMP_SLOTS][TEMP_NAME_LEN];
bool temp_used[TEMP_SLOTS];
CRITICAL_SECTION temp_lock;
bool temp_lock_ready = false;

// A temporary file may carry the read-only attribute of the output it
// replaces, which would keep DeleteFile from removing it.
void delete_tracked() {
    for (int i = 0; i < TEMP_SLOTS; i++) {
        if (temp_used[i]) {
            SetFileAttributesA(temp_names[i], FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(temp_names[i]);
        }
    }
}

BOOL WINAPI on_console_event(DWORD) {
    // The lock is never given back: the process ends here, and the run
    // must not go on to create or commit anything meanwhile. It ends with
    // the status that says it was interrupted, as the default handler
    // would on Windows (not every host's default handler does).
    EnterCriticalSection(&temp_lock);
    delete_tracked();
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

}  // namespace

const char *path_tail(const char *path) {
    const char *tail = path;
    for (const char *p = path; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':')
            tail = p + 1;
    return tail;
}

PathKind path_identity(const char *path, FileId *id) {
    // Opening for attributes only works on folders too (with backup
    // semantics) and follows links to the file they name.
    HANDLE h = CreateFileA(path, FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        errno = errno_of(code);
        return is_missing(code) ? PATH_MISSING : PATH_UNKNOWN;
    }
    bool folder = false;
    bool known = handle_identity(h, id, &folder);
    errno = errno_of(GetLastError());
    CloseHandle(h);
    if (!known)
        return PATH_UNKNOWN;
    return folder ? PATH_FOLDER : PATH_FILE;
}

bool stream_identity(FILE *fp, FileId *id) {
    HANDLE h = handle_of(fp);
    if (h == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    if (handle_identity(h, id, nullptr))
        return true;
    errno = errno_of(GetLastError());
    return false;
}

FILE *create_new(const char *path) {
    // Shared for deletion, so that the console handler can remove the file
    // while it is still open here.
    HANDLE h = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = errno_of(GetLastError());
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_TEXT);
    if (fd < 0) {
        CloseHandle(h);
        DeleteFileA(path);
        errno = EMFILE;
        return nullptr;
    }
    FILE *fp = _fdopen(fd, "w");
    if (!fp) {
        int e = errno;
        _close(fd);
        DeleteFileA(path);
        errno = e;
    }
    return fp;
}

bool copy_permissions(FILE *fp, const char *like) {
    const DWORD attrs = GetFileAttributesA(like);
    if (attrs == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        errno = errno_of(code);
        return is_missing(code);
    }
    if ((attrs & FILE_ATTRIBUTE_DIRECTORY) || !(attrs & FILE_ATTRIBUTE_READONLY))
        return true;
    // Read-only, as version control tools check files out. The handle
    // open for writing goes on writing; the attribute only refuses opens
    // for writing from now on.
    HANDLE h = handle_of(fp);
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info) ||
        !set_attributes(h, info.dwFileAttributes | FILE_ATTRIBUTE_READONLY)) {
        errno = h == INVALID_HANDLE_VALUE ? EBADF : errno_of(GetLastError());
        return false;
    }
    return true;
}

bool copy_file(const char *from, const char *to, bool *made) {
    *made = false;
    HANDLE in = CreateFileA(from, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        errno = errno_of(GetLastError());
        return false;
    }
    HANDLE out = CreateFileA(to, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        errno = errno_of(GetLastError());
        CloseHandle(in);
        return false;
    }
    *made = true;
    bool ok = true;
    char chunk[8192];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(in, chunk, sizeof chunk, &n, nullptr)) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        DWORD written = 0;
        if (!WriteFile(out, chunk, n, &written, nullptr) || written != n) {
            ok = false;
            break;
        }
    }
    // Its times and attributes (read-only among them) last, once the bytes
    // are on the disk.
    FILE_BASIC_INFO basic;
    ok = ok && FlushFileBuffers(out) &&
         GetFileInformationByHandleEx(in, FileBasicInfo, &basic, sizeof basic) &&
         SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic);
    const DWORD code = GetLastError();
    CloseHandle(out);
    CloseHandle(in);
    if (!ok)
        errno = errno_of(code);
    return ok;
}

bool replace_file(const char *from, const char *to) {
    // rename() will not replace an existing file here.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING))
        return true;
    DWORD code = GetLastError();
    // Windows refuses to replace a read-only file; its read-only attribute
    // has been given to the new one already.
    const DWORD attrs = GetFileAttributesA(to);
    if (code == ERROR_ACCESS_DENIED && attrs != INVALID_FILE_ATTRIBUTES &&
        (attrs & FILE_ATTRIBUTE_READONLY) && !(attrs & FILE_ATTRIBUTE_DIRECTORY) &&
        SetFileAttributesA(to, attrs & ~FILE_ATTRIBUTE_READONLY)) {
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING))
            return true;
        code = GetLastError();
        SetFileAttributesA(to, attrs);
    }
    errno = errno_of(code);
    return false;
}

bool link_file(const char *from, const char *to) {
    if (CreateHardLinkA(to, from, nullptr))
        return true;
    errno = errno_of(GetLastError());
    return false;
}

bool remove_file(const char *path) {
    if (DeleteFileA(path))
        return true;
    DWORD code = GetLastError();
    const DWORD attrs = GetFileAttributesA(path);
    if (code == ERROR_ACCESS_DENIED && attrs != INVALID_FILE_ATTRIBUTES &&
        (attrs & FILE_ATTRIBUTE_READONLY) && !(attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        // Read-only: cleared to remove it. The attribute belongs to the
        // file, not to this name, so where another name (a hard link)
        // still holds the file, it gets the attribute back through the
        // handle.
        HANDLE h = CreateFileA(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION info;
        if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info) &&
            set_attributes(h, attrs & ~FILE_ATTRIBUTE_READONLY)) {
            const bool gone = DeleteFileA(path) != 0;
            code = GetLastError();
            if (!gone || info.nNumberOfLinks > 1)
                set_attributes(h, attrs);
            CloseHandle(h);
            if (gone)
                return true;
        } else if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
        }
    }
    errno = errno_of(code);
    return false;
}

bool sync_file(FILE *fp) {
    HANDLE h = handle_of(fp);
    if (h != INVALID_HANDLE_VALUE && FlushFileBuffers(h))
        return true;
    errno = h == INVALID_HANDLE_VALUE ? EBADF : errno_of(GetLastError());
    return false;
}

// NTFS journals its folders itself; a folder cannot be flushed by name.
bool sync_folder(const char *) { return true; }

int process_id() { return _getpid(); }

void remove_tracked_temps() { delete_tracked(); }

void write_error(const char *text) {
    const size_t len = std::strlen(text);
    if (len > 0)
        (void)_write(2, text, static_cast<unsigned>(len));
}

void remove_temps_on_interrupt() {
    InitializeCriticalSection(&temp_lock);
    temp_lock_ready = true;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

int track_temp(const char *path) {
    if (std::strlen(path) >= TEMP_NAME_LEN)
        return -1;
    for (int i = 0; i < TEMP_SLOTS; i++) {
        if (!temp_used[i]) {
            std::strcpy(temp_names[i], path);
            temp_used[i] = true;
            return i;
        }
    }
    return -1;
}

void untrack_temp(int slot) {
    if (slot < 0 || slot >= TEMP_SLOTS)
        return;
    InterruptHold hold;
    temp_used[slot] = false;
}

InterruptHold::InterruptHold() {
    if (temp_lock_ready)
        EnterCriticalSection(&temp_lock);
}

InterruptHold::~InterruptHold() {
    if (temp_lock_ready)
        LeaveCriticalSection(&temp_lock);
}
