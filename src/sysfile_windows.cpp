// The file-system operations and console interrupts on Windows.
#include "sysfile.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "names.h"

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
    case ERROR_CALL_NOT_IMPLEMENTED:
        return ENOSYS;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_INVALID_PARAMETER:
    case ERROR_BAD_PATHNAME:
        return EINVAL;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_BUSY:
    case ERROR_PATH_BUSY:
    case ERROR_BUSY_DRIVE:
        return EBUSY;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return ENXIO;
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

// Sets the attributes of the open file to those it has with the bits of
// want that a program can set, unless it has them already: a file system
// that keeps no attributes (FAT under wine, which turns this into an
// fchmod) may refuse any change, and then attributes that match are no
// reason to fail.
bool match_attributes(HANDLE h, DWORD want) {
    const DWORD settable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                           FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info))
        return false;
    if ((info.dwFileAttributes & settable) == (want & settable))
        return true;
    // FILE_ATTRIBUTE_NORMAL is only valid alone; set_attributes gives it
    // where nothing else is left.
    return set_attributes(h, (info.dwFileAttributes & ~(settable | FILE_ATTRIBUTE_NORMAL)) |
                                 (want & settable));
}

bool set_write_time(HANDLE h, const LARGE_INTEGER &when) {
    FILETIME ft;
    ft.dwLowDateTime = when.LowPart;
    ft.dwHighDateTime = static_cast<DWORD>(when.HighPart);
    return SetFileTime(h, nullptr, nullptr, &ft) != 0;
}

HANDLE handle_of(FILE *fp) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fp))); }

// The path of the open file as the system resolves it (absolute, links
// followed), in UTF-8. False with the Windows error set.
bool final_path(HANDLE h, std::string *out) {
    wchar_t small[MAX_PATH + 8];
    std::wstring big;
    const wchar_t *text = small;
    DWORD len = GetFinalPathNameByHandleW(h, small, MAX_PATH + 8, FILE_NAME_NORMALIZED);
    if (len >= MAX_PATH + 8) {
        big.resize(len);
        len = GetFinalPathNameByHandleW(h, &big[0], len, FILE_NAME_NORMALIZED);
        text = big.c_str();
    }
    if (len == 0)
        return false;
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(len), nullptr, 0,
                                      nullptr, nullptr);
    if (n <= 0)
        return false;
    out->assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(len), &(*out)[0], n, nullptr, nullptr);
    return true;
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

CaseMatch case_blind_match(FILE *fp, const char *, const char *path) {
    // Windows paths ignore case: two whose resolved spellings fold alike
    // name one file, whatever identities a file system without stable
    // ones (FAT through FUSE, under wine) hands out.
    HANDLE map = handle_of(fp);
    if (map == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return CASE_UNKNOWN;
    }
    HANDLE h = CreateFileA(path, FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = errno_of(GetLastError());
        return CASE_UNKNOWN;
    }
    std::string a;
    std::string b;
    const bool known = final_path(map, &a) && final_path(h, &b);
    errno = errno_of(GetLastError());
    CloseHandle(h);
    if (!known)
        return CASE_UNKNOWN;
    return may_fold_equal(a, b) ? CASE_SAME_FILE : CASE_OTHER_FILE;
}

bool path_present(const char *path, bool *present) {
    *present = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    if (*present)
        return true;
    const DWORD code = GetLastError();
    errno = errno_of(code);
    return is_missing(code);
}

size_t device_name_length(const char *path) {
    // The name up to its first dot, without the spaces Windows drops:
    // CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9 (and with the
    // superscript digits 1, 2 and 3 of the ANSI code page, 0xB9, 0xB2 and
    // 0xB3), CONIN$, CONOUT$.
    const char *name = path_tail(path);
    size_t len = std::strcspn(name, ".");
    while (len > 0 && name[len - 1] == ' ')
        len--;
    char upper[8] = {0};
    if (len < 3 || len > 7)
        return 0;
    for (size_t i = 0; i < len; i++)
        upper[i] = static_cast<char>(name[i] >= 'a' && name[i] <= 'z' ? name[i] - 'a' + 'A' : name[i]);
    static const char *const NAMES[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char *n : NAMES)
        if (std::strcmp(upper, n) == 0)
            return len;
    const unsigned char last = static_cast<unsigned char>(upper[3]);
    const bool port = len == 4 && (std::strncmp(upper, "COM", 3) == 0 || std::strncmp(upper, "LPT", 3) == 0) &&
                      ((last >= '0' && last <= '9') || last == 0xB9 || last == 0xB2 || last == 0xB3);
    return port ? len : 0;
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
    // are on the disk; the attributes only where they differ.
    FILE_BASIC_INFO basic;
    ok = ok && FlushFileBuffers(out) &&
         GetFileInformationByHandleEx(in, FileBasicInfo, &basic, sizeof basic) &&
         set_write_time(out, basic.LastWriteTime) &&
         match_attributes(out, basic.FileAttributes);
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
    // has been given to the new one already. The attribute belongs to the
    // file, not to this name: where another name (the hard link that keeps
    // the earlier output for a put-back) still holds the file, it gets the
    // attribute back through the handle once the name is replaced.
    const DWORD attrs = GetFileAttributesA(to);
    if (code == ERROR_ACCESS_DENIED && attrs != INVALID_FILE_ATTRIBUTES &&
        (attrs & FILE_ATTRIBUTE_READONLY) && !(attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        HANDLE h = CreateFileA(to, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        BY_HANDLE_FILE_INFORMATION info;
        if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info) &&
            set_attributes(h, attrs & ~FILE_ATTRIBUTE_READONLY)) {
            const bool moved = MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
            code = GetLastError();
            if (!moved || info.nNumberOfLinks > 1)
                set_attributes(h, attrs);
            CloseHandle(h);
            if (moved)
                return true;
        } else if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
        }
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
