#include "outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fail.h"

namespace {

// The folder part of path, with its trailing slash ("" for the current one).
std::string folder_of(const char *path) {
    const char *slash = std::strrchr(path, '/');
    return slash ? std::string(path, slash + 1) : std::string();
}

}  // namespace

bool out_open(OutFile *out, const char *path, std::string *err) {
    out->path = path;
    // The temporary name is kept short so that it fits wherever the final
    // name does; the process id and a counter make it unique.
    const std::string dir = folder_of(path);
    static unsigned serial = 0;  // both outputs of a run share the process id
    int fd = -1;
    for (unsigned tries = 0; fd < 0 && tries < 100; tries++) {
        out->tmp = dir + ".tilecut-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
        fd = open(out->tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        out->tmp.clear();
        return fail_errno(err, "cannot create", path);
    }
    struct stat st;
    if (stat(path, &st) == 0 && S_ISREG(st.st_mode) && fchmod(fd, st.st_mode & 07777) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        out_discard(out);
        return fail_errno(err, "cannot create", path);
    }
    out->fp = fdopen(fd, "w");
    if (!out->fp) {
        int e = errno;
        close(fd);
        errno = e;
        out_discard(out);
        return fail_errno(err, "cannot create", path);
    }
    return true;
}

bool out_close(OutFile *out, std::string *err) {
    FILE *fp = out->fp;
    out->fp = nullptr;
    errno = 0;
    bool ok = std::fflush(fp) == 0 && !std::ferror(fp);
    int e = errno;
    if (std::fclose(fp) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        errno = e ? e : EIO;
        return fail_errno(err, "cannot write", out->path);
    }
    return true;
}

bool out_commit(OutFile *out, std::string *err) {
    if (std::rename(out->tmp.c_str(), out->path) != 0)
        return fail_errno(err, "cannot write", out->path);
    out->tmp.clear();
    return true;
}

void out_discard(OutFile *out) {
    if (out->fp) {
        std::fclose(out->fp);
        out->fp = nullptr;
    }
    if (!out->tmp.empty()) {
        unlink(out->tmp.c_str());
        out->tmp.clear();
    }
}
