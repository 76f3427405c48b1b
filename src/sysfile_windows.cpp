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

BOOL WINAPI on_console_event(DWORD) {
    // The lock is never given back: the process ends once this returns,
    // and the run must not go on to create or commit anything meanwhile.
    EnterCriticalSection(&temp_lock);
    for (int i = 0; i < TEMP_SLOTS; i++)
        if (temp_used[i])
            DeleteFileA(temp_names[i]);
    return FALSE;  // on to the default handler, which ends the process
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
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fp)));
    return h != INVALID_HANDLE_VALUE && handle_identity(h, id, nullptr);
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

bool copy_permissions(FILE *, const char *) { return true; }

bool replace_file(const char *from, const char *to) {
    // rename() will not replace an existing file here.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING))
        return true;
    errno = errno_of(GetLastError());
    return false;
}

bool link_file(const char *from, const char *to) {
    if (CreateHardLinkA(to, from, nullptr))
        return true;
    errno = errno_of(GetLastError());
    return false;
}

bool move_file(const char *from, const char *to) {
    // Without MOVEFILE_REPLACE_EXISTING, an existing to is refused.
    if (MoveFileExA(from, to, 0))
        return true;
    errno = errno_of(GetLastError());
    return false;
}

bool remove_file(const char *path) {
    if (DeleteFileA(path))
        return true;
    errno = errno_of(GetLastError());
    return false;
}

bool sync_file(FILE *fp) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fp)));
    if (h != INVALID_HANDLE_VALUE && FlushFileBuffers(h))
        return true;
    errno = h == INVALID_HANDLE_VALUE ? EBADF : errno_of(GetLastError());
    return false;
}

// NTFS journals its folders itself; a folder cannot be flushed by name.
bool sync_folder(const char *) { return true; }

int process_id() { return _getpid(); }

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
